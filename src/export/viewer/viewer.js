// The assembly view: the board on a canvas beside its BOM lines. Plain script, no framework; the
// board data is the JSON the generator put in #board-data (src/export/assembly_page.cpp).
(function () {
  'use strict';

  var data = JSON.parse(document.getElementById('board-data').textContent);
  var SHAPE_ROUND = 0, SHAPE_SQUARE = 1, SHAPE_ANNULUS = 2, SHAPE_OVAL = 3, SHAPE_RECT = 4;
  var TOP = 0, BOTTOM = 1;
  var STORE = 'tallowin-assembly:';

  var canvas = document.getElementById('canvas');
  var ctx = canvas.getContext('2d');
  var tbody = document.querySelector('#lines tbody');
  var search = document.getElementById('search');

  // ---- The board: parts with their pads placed, boxes for hit tests --------------------------

  // A part's placement as a matrix from decal to board: top parts are turned by the angle;
  // bottom parts are mirrored in X, then turned the other way.
  function placement(x, y, angle, side) {
    var a = angle * Math.PI / 180, c = Math.cos(a), s = Math.sin(a);
    return side === TOP ? [c, s, -s, c, x, y] : [-c, s, s, c, x, y];
  }

  function apply(m, u, v) {
    return [m[0] * u + m[2] * v + m[4], m[1] * u + m[3] * v + m[5]];
  }

  // The corners of a pad in decal units, or a circle: {c: [x, y], r} or {poly: [[x, y], ...]}.
  function padOutline(p) {
    var shape = p[0], x = p[1], y = p[2], w = p[3], len = p[4], ang = p[5] * Math.PI / 180, off = p[6];
    if (!(w > 0)) return { c: [x, y], r: data.defaultPad / 2 };
    if (shape === SHAPE_ROUND || shape === SHAPE_ANNULUS) return { c: [x, y], r: w / 2 };
    if (shape === SHAPE_SQUARE) len = w, ang = 0, off = 0;
    var ux = Math.cos(ang), uy = Math.sin(ang);
    var cx = x + ux * off, cy = y + uy * off, hl = len / 2, hw = w / 2;
    if (shape === SHAPE_OVAL) {
      // A stadium: the straight part between two half circles of the width's diameter.
      var pts = [], straight = Math.max(0, hl - hw), steps = 8, k, t;
      for (k = 0; k <= steps; k++) {
        t = -Math.PI / 2 + Math.PI * k / steps;
        pts.push([cx + ux * (straight + hw * Math.cos(t)) - uy * hw * Math.sin(t),
          cy + uy * (straight + hw * Math.cos(t)) + ux * hw * Math.sin(t)]);
      }
      for (k = 0; k <= steps; k++) {
        t = Math.PI / 2 + Math.PI * k / steps;
        pts.push([cx + ux * (-straight + hw * Math.cos(t)) - uy * hw * Math.sin(t),
          cy + uy * (-straight + hw * Math.cos(t)) + ux * hw * Math.sin(t)]);
      }
      return { poly: pts };
    }
    return { poly: [[cx + ux * hl - uy * hw, cy + uy * hl + ux * hw], [cx - ux * hl - uy * hw, cy - uy * hl + ux * hw],
      [cx - ux * hl + uy * hw, cy - uy * hl - ux * hw], [cx + ux * hl + uy * hw, cy + uy * hl - ux * hw]] };
  }

  // Each decal's pads once, in its own units: their outlines, the drilled ones' holes, and the
  // points a placed part's box is grown from ([u, v, r] each, r the reach around the point).
  var decals = data.decals.map(function (pads) {
    var shapes = [], holes = [], pts = [];
    pads.forEach(function (pad) {
      var o = padOutline(pad), drilled = pad[8] > 0;
      if (o.c) {
        shapes.push({ c: o.c, r: o.r, drilled: drilled });
        pts.push(o.c[0], o.c[1], o.r);
      } else {
        shapes.push({ poly: o.poly, drilled: drilled });
        o.poly.forEach(function (q) { pts.push(q[0], q[1], 0); });
      }
      if (drilled) holes.push({ c: [pad[1], pad[2]], r: pad[8] / 2 });
    });
    return shapes.length ? { shapes: shapes, holes: holes, pts: pts } : null;
  });

  // The parts as columns: names, decals, and where each sits in the reading shown (its matrix,
  // anchor, box and side), so a million of them load without a million objects. A part whose
  // decal the file lacks still shows where it sits.
  var names = data.names, place = data.place, count = names.length;
  var lineOf = new Int32Array(count).fill(-1);

  function placedGeometry(at) {
    var g = { m: new Float64Array(6 * count), anchor: new Float64Array(2 * count), box: new Float64Array(4 * count),
      side: new Uint8Array(count) };
    for (var k = 0; k < count; k++) {
      var p = at(k), m = p.m;
      g.m.set(m, 6 * k);
      g.anchor[2 * k] = p.x; g.anchor[2 * k + 1] = p.y;
      g.side[k] = p.side;
      var d = decals[place[5 * k]], x0 = Infinity, y0 = Infinity, x1 = -Infinity, y1 = -Infinity;
      if (d) {
        var pts = d.pts;
        for (var i = 0; i < pts.length; i += 3) {
          var u = pts[i], v = pts[i + 1], r = pts[i + 2];
          var x = m[0] * u + m[2] * v + m[4], y = m[1] * u + m[3] * v + m[5];
          if (x - r < x0) x0 = x - r;
          if (y - r < y0) y0 = y - r;
          if (x + r > x1) x1 = x + r;
          if (y + r > y1) y1 = y + r;
        }
      } else {
        var h = data.defaultPad / 2;
        x0 = p.x - h; y0 = p.y - h; x1 = p.x + h; y1 = p.y + h;
      }
      g.box[4 * k] = x0; g.box[4 * k + 1] = y0; g.box[4 * k + 2] = x1; g.box[4 * k + 3] = y1;
    }
    return g;
  }
  var designed = placedGeometry(function (k) {
    var q = 5 * k;
    return { m: placement(place[q + 1], place[q + 2], place[q + 3], place[q + 4]), x: place[q + 1], y: place[q + 2],
      side: place[q + 4] };
  });
  var geo = designed;

  // A part's shapes placed, each as padOutline gives them; holes alike.
  function eachShape(k, fn) {
    var d = decals[place[5 * k]], m = geo.m.subarray(6 * k, 6 * k + 6);
    if (!d) { fn({ c: [geo.anchor[2 * k], geo.anchor[2 * k + 1]], r: data.defaultPad / 2, drilled: false }); return; }
    d.shapes.forEach(function (s) {
      if (s.c) fn({ c: apply(m, s.c[0], s.c[1]), r: s.r, drilled: s.drilled });
      else fn({ poly: s.poly.map(function (q) { return apply(m, q[0], q[1]); }), drilled: s.drilled });
    });
  }
  function eachHole(k, fn) {
    var d = decals[place[5 * k]], m = geo.m.subarray(6 * k, 6 * k + 6);
    if (d) d.holes.forEach(function (h) { fn(apply(m, h.c[0], h.c[1]), h.r); });
  }
  function boxOf(k) { return Array.prototype.slice.call(geo.box, 4 * k, 4 * k + 4); }

  // A name's part, the last of that name as the lines take it; the index made when first asked.
  var byName = null;
  function partNamed(name) {
    if (!byName) {
      byName = new Map();
      for (var k = 0; k < count; k++) byName.set(names[k], k);
    }
    return byName.get(name);
  }

  var boardBox = [Infinity, Infinity, -Infinity, -Infinity];
  function growBoard(x0, y0, x1, y1) {
    boardBox = [Math.min(boardBox[0], x0), Math.min(boardBox[1], y0), Math.max(boardBox[2], x1), Math.max(boardBox[3], y1)];
  }
  data.outline.forEach(function (run) {
    for (var i = 0; i + 1 < run.length; i += 2) growBoard(run[i], run[i + 1], run[i], run[i + 1]);
  });
  // Without outline lines the pads' bounding box stands for the board.
  var outline = data.outline;
  function growParts() {
    var b = geo.box, x0 = boardBox[0], y0 = boardBox[1], x1 = boardBox[2], y1 = boardBox[3];
    for (var i = 0; i < b.length; i += 4) {
      if (b[i] < x0) x0 = b[i];
      if (b[i + 1] < y0) y0 = b[i + 1];
      if (b[i + 2] > x1) x1 = b[i + 2];
      if (b[i + 3] > y1) y1 = b[i + 3];
    }
    boardBox = [x0, y0, x1, y1];
  }
  if (!outline.length) {
    growParts();
    var m = Math.max(boardBox[2] - boardBox[0], boardBox[3] - boardBox[1]) * 0.03 + data.defaultPad;
    boardBox = [boardBox[0] - m, boardBox[1] - m, boardBox[2] + m, boardBox[3] + m];
    outline = [[boardBox[0], boardBox[1], boardBox[2], boardBox[1], boardBox[2], boardBox[3], boardBox[0], boardBox[3], boardBox[0], boardBox[1]]];
  } else {
    growParts();
  }
  var outlinePath = new Path2D();
  outline.forEach(function (run) {
    for (var i = 0; i + 1 < run.length; i += 2) {
      if (i === 0) outlinePath.moveTo(run[i], run[i + 1]); else outlinePath.lineTo(run[i], run[i + 1]);
    }
  });

  // ---- The lines ----------------------------------------------------------------------------

  // A line's designators name its parts by their place in the columns, those not on the board by
  // their text. The texts a search and the kept ticks need are made when first asked for.
  var lines = data.groups.map(function (g, i) {
    var onBoard = [], missing = [], refs = new Array(g.refs.length), length = 0;
    for (var j = 0; j < refs.length; j++) {
      var r = g.refs[j];
      if (typeof r === 'number') {
        onBoard.push(r);
        if (lineOf[r] < 0) lineOf[r] = i;
        r = names[r];
      } else {
        missing.push(r);
      }
      refs[j] = r;
      length += r.length + 1;
    }
    return {
      index: i, cls: g.cls, no: g.no, value: g.value, decal: g.decal, qty: g.qty, refs: refs, at: g.refs,
      parts: onBoard, missing: missing, idText: null, searchText: null, placed: false, row: null, refsLength: length
    };
  });
  function idOf(l) {
    if (l.idText === null) l.idText = l.refs.length ? l.refs.join(',') : 'No.' + l.no;
    return l.idText;
  }
  function searchOf(l) {
    if (l.searchText === null) l.searchText = (l.refs.join(' ') + ' ' + l.value + ' ' + l.decal).toLowerCase();
    return l.searchText;
  }

  // ---- State ---------------------------------------------------------------------------------

  var view = { side: 'front', scale: 1, cx: 0, cy: 0 };
  var selected = -1;          // the selected line
  var sortKey = null, sortDir = 1;
  var colours = {};

  // ---- Kept: each board's ticks and the scheme chosen ---------------------------------------

  // Each as a record {value, at}, at the time of its change; of two records the later counts.
  // Kept in two places: the page's entry in the session history, written at once, so a reload
  // however soon after a tick has it; and IndexedDB, whose completed writes are on disk, for the
  // next time the file is opened. Not localStorage: to a page reloaded while its previous
  // document is still going (as on a busy machine), Chromium now and then gives a localStorage
  // that reads empty and drops every write; it serves only where IndexedDB is refused. A write
  // never replaces a later record: that of a document already gone may land late.
  var DB = 'tallowin-assembly', AREA = 'state';

  function isRecord(r) { return !!r && typeof r === 'object' && typeof r.at === 'number'; }

  function valid(name, r) {
    return isRecord(r) && (name === 'scheme' ? schemes.indexOf(r.value) >= 0 : Array.isArray(r.value));
  }

  // A store is {get(name), put(name, record)}, both giving promises.
  function indexedStore(db) {
    function run(mode, work) {
      return new Promise(function (resolve, reject) {
        var t = db.transaction(AREA, mode, { durability: 'strict' }), q = work(t.objectStore(AREA), t);
        t.oncomplete = function () { resolve(q.result); };
        t.onabort = function () { reject(t.error || new Error('the browser dropped the write')); };
      });
    }
    return {
      get: function (name) { return run('readonly', function (s) { return s.get(name); }); },
      put: function (name, record) {
        return run('readwrite', function (s, t) {
          var q = s.get(name);
          q.onsuccess = function () {
            if (!isRecord(q.result) || !(q.result.at > record.at)) s.put(record, name);
            // Committed with the put, not once its answer is back.
            if (t.commit) t.commit();
          };
          return q;
        });
      }
    };
  }

  function localStore() {
    var ls;
    try { ls = window.localStorage; ls.getItem(STORE); } catch (e) { return null; }
    function get(name) {
      try { return JSON.parse(ls.getItem(STORE + name)); } catch (e) { return undefined; }
    }
    return {
      get: function (name) { return Promise.resolve(get(name)); },
      put: function (name, record) {
        return new Promise(function (resolve) {
          var had = get(name);
          if (!isRecord(had) || !(had.at > record.at)) ls.setItem(STORE + name, JSON.stringify(record));
          resolve();
        });
      }
    };
  }

  function openStore() {
    return new Promise(function (resolve) {
      var r;
      try { r = window.indexedDB.open(DB, 1); } catch (e) { resolve(localStore()); return; }
      r.onupgradeneeded = function () { r.result.createObjectStore(AREA); };
      r.onsuccess = function () { resolve(indexedStore(r.result)); };
      r.onerror = function (e) { e.preventDefault(); resolve(localStore()); };
    });
  }

  var kept = {};              // the records the page shows, by name
  var keptNote = '';
  var opened = openStore();

  function adopt(name, record) {
    kept[name] = record;
    if (name === 'scheme') { applyScheme(record.value); return; }
    var set = {};
    record.value.forEach(function (id) { set[id] = true; });
    lines.forEach(function (l) { showPlaced(l, !!set[idOf(l)]); });
    afterPlaced();
  }

  function trouble(e) {
    keptNote = 'the ticks cannot be kept here: ' + (e && e.message || e);
    showNotes();
  }

  function toHistory() {
    try { history.replaceState({ kept: kept }, ''); } catch (e) { /* refused or throttled: the store has it */ }
  }

  // The history's records at once; then the store's where later, and the history's written to
  // the store where it has none as late.
  function readKept() {
    var past = history.state && history.state.kept;
    [data.key, 'scheme'].forEach(function (name) { if (past && valid(name, past[name])) adopt(name, past[name]); });
    return opened.then(function (store) {
      if (!store) { keptNote = 'this browser keeps no ticks for a page opened from a file'; return; }
      return Promise.all([data.key, 'scheme'].map(function (name) {
        return store.get(name).then(function (stored) {
          var mine = kept[name];
          if (valid(name, stored) && !(mine && mine.at >= stored.at)) adopt(name, stored);
          else if (mine && !(valid(name, stored) && stored.at >= mine.at)) return store.put(name, mine);
        });
      }));
    }).then(showNotes).catch(trouble);
  }

  var settled = null;
  function keep(name, value) {
    // Later than the record it follows even where the clock has gone back.
    var had = kept[name], record = { value: value, at: Math.max(Date.now(), had ? had.at + 1 : 0) };
    kept[name] = record;
    toHistory();
    var write = opened.then(function (store) { return store && store.put(name, record); }).catch(trouble);
    settled = Promise.all([settled, write]);
  }

  function placedIds() {
    return lines.filter(function (l) { return l.placed; }).map(idOf);
  }

  // ---- Drawing -------------------------------------------------------------------------------

  function readColours() {
    var cs = getComputedStyle(document.documentElement);
    ['board', 'board-edge', 'pad-top', 'pad-bottom', 'pad-other', 'pad-placed', 'pad-selected', 'part-box',
      'drill', 'label', 'bg', 'font'].forEach(function (k) { colours[k] = cs.getPropertyValue('--' + k).trim(); });
  }

  // Paths in board units per side: every pad, the drilled ones, the holes and the part boxes made
  // once; the pads of the placed and the selected parts, drawn over them, made again when the
  // ticks or the selection change. A frame is a handful of fills whatever the size of the board.
  var paths = null, marks = null;
  function addShape(path, s) {
    if (s.c) { path.moveTo(s.c[0] + s.r, s.c[1]); path.arc(s.c[0], s.c[1], s.r, 0, 2 * Math.PI); return; }
    path.moveTo(s.poly[0][0], s.poly[0][1]);
    // No closePath: a fill closes every run itself, and Chromium's closePath costs time that
    // grows with the runs already in the path.
    for (var i = 1; i < s.poly.length; i++) path.lineTo(s.poly[i][0], s.poly[i][1]);
  }
  // The boxes at once; the pads, holes and drilled pads only once a view is near enough to show
  // them, as a large board at its fitted view shows each part as its box.
  function buildPaths() {
    paths = [0, 1].map(function () { return { boxes: new Path2D(), pads: null }; });
    var b = geo.box, side = geo.side, own = [paths[0].boxes, paths[1].boxes];
    for (var k = 0; k < count; k++) {
      var q = 4 * k;
      own[side[k]].rect(b[q], b[q + 1], b[q + 2] - b[q], b[q + 3] - b[q + 1]);
    }
  }
  // The pads of the parts whose boxes meet a region of the board, placed straight into the paths
  // without making a shape per pad: at a million parts this was the whole of the wait on the
  // first zoom in.
  function buildPads(region) {
    paths.forEach(function (set) { set.pads = new Path2D(); set.through = new Path2D(); set.holes = new Path2D(); });
    paths.padsRegion = region;
    var M = geo.m, A = geo.anchor, B = geo.box, side = geo.side, hr = data.defaultPad / 2;
    for (var k = 0; k < count; k++) {
      if (B[4 * k] > region[2] || B[4 * k + 2] < region[0] || B[4 * k + 1] > region[3] || B[4 * k + 3] < region[1]) continue;
      var set = paths[side[k]], d = decals[place[5 * k]], o = 6 * k;
      if (!d) {
        set.pads.moveTo(A[2 * k] + hr, A[2 * k + 1]);
        set.pads.arc(A[2 * k], A[2 * k + 1], hr, 0, 2 * Math.PI);
        continue;
      }
      var a = M[o], b = M[o + 1], c = M[o + 2], e = M[o + 3], f = M[o + 4], g = M[o + 5];
      for (var i = 0; i < d.shapes.length; i++) {
        var sh = d.shapes[i], u, v;
        for (var t = 0; t < (sh.drilled ? 2 : 1); t++) {
          // Drilled pads go through the board: the other side sees them too.
          var path = t ? set.through : set.pads;
          if (sh.c) {
            u = sh.c[0]; v = sh.c[1];
            var x = a * u + c * v + f, y = b * u + e * v + g;
            path.moveTo(x + sh.r, y);
            path.arc(x, y, sh.r, 0, 2 * Math.PI);
            continue;
          }
          for (var j = 0; j < sh.poly.length; j++) {
            u = sh.poly[j][0]; v = sh.poly[j][1];
            if (j) path.lineTo(a * u + c * v + f, b * u + e * v + g); else path.moveTo(a * u + c * v + f, b * u + e * v + g);
          }
        }
      }
      for (i = 0; i < d.holes.length; i++) {
        var h = d.holes[i], hx = a * h.c[0] + c * h.c[1] + f, hy = b * h.c[0] + e * h.c[1] + g;
        set.holes.moveTo(hx + h.r, hy);
        set.holes.arc(hx, hy, h.r, 0, 2 * Math.PI);
      }
    }
  }
  function buildMarks() {
    marks = [0, 1].map(function () { return { placed: new Path2D(), selected: new Path2D() }; });
    lines.forEach(function (l) {
      if (!l.placed && l.index !== selected) return;
      l.parts.forEach(function (k) {
        var side = marks[geo.side[k]], path = l.index === selected ? side.selected : side.placed;
        eachShape(k, function (s) { addShape(path, s); });
      });
    });
  }

  // The canvas's size in CSS pixels, read once and then from the resize observer: reading it at
  // every frame would force a layout of the whole page, table and all.
  var canvasSize = null;
  function size() {
    if (!canvasSize) canvasSize = { w: canvas.clientWidth, h: canvas.clientHeight };
    return canvasSize;
  }

  // The viewports of the canvas: one per side shown, each {x, y, w, h, side, flip}.
  function viewports() {
    var w = size().w, h = size().h;
    if (view.side === 'both') {
      return [{ x: 0, y: 0, w: w / 2, h: h, side: TOP, flip: 1 }, { x: w / 2, y: 0, w: w / 2, h: h, side: BOTTOM, flip: -1 }];
    }
    return [{ x: 0, y: 0, w: w, h: h, side: view.side === 'front' ? TOP : BOTTOM, flip: view.side === 'front' ? 1 : -1 }];
  }

  // Board to pixels of the canvas in a viewport: seen from below, the board turns over in X.
  function toScreen(vp, x, y) {
    return [vp.x + vp.w / 2 + vp.flip * view.scale * (x - view.cx), vp.y + vp.h / 2 - view.scale * (y - view.cy)];
  }
  function toBoard(vp, sx, sy) {
    return [view.cx + (sx - vp.x - vp.w / 2) / (vp.flip * view.scale), view.cy - (sy - vp.y - vp.h / 2) / view.scale];
  }
  function viewportAt(sx) {
    var vps = viewports();
    return vps.length > 1 && sx >= vps[1].x ? vps[1] : vps[0];
  }

  var pending = false;
  function redraw() {
    if (pending) return;
    pending = true;
    requestAnimationFrame(function () { pending = false; draw(); });
  }

  // The board itself (outline, pads, holes, boxes) is drawn into a layer of its own at one view
  // and a frame only copies it, moved and scaled to the view shown: filling every pad of a large
  // board takes far longer than a frame. Once the view has been still a moment the layer is drawn
  // again at it, sharp. Marks, rings and names go over it at every frame.
  var layer = document.createElement('canvas'), layerCtx = layer.getContext('2d');
  var layerView = null, layerTimer = 0;

  // The size of a typical part, for drawing each part as its box where the pads would be specks.
  var typicalPart = (function () {
    var step = Math.max(1, Math.floor(count / 2000)), sizes = [], b = geo.box;
    for (var i = 0; i < count; i += step) sizes.push(Math.max(b[4 * i + 2] - b[4 * i], b[4 * i + 3] - b[4 * i + 1]));
    sizes.sort(function (a, b) { return a - b; });
    return sizes.length ? sizes[sizes.length >> 1] : 0;
  })();
  var largestPart = (function () {
    var most = 0, b = geo.box;
    for (var i = 0; i < b.length; i += 4) most = Math.max(most, b[i + 2] - b[i], b[i + 3] - b[i + 1]);
    return most;
  })();

  function layerKey(w, h, dpr) {
    return [view.side, w, h, dpr].join(' ');
  }

  function drawLayer(w, h, dpr) {
    if (layer.width !== Math.round(w * dpr) || layer.height !== Math.round(h * dpr)) {
      layer.width = Math.round(w * dpr);
      layer.height = Math.round(h * dpr);
    }
    var c = layerCtx, s = view.scale, coarse = typicalPart * s < 2.5;
    c.setTransform(1, 0, 0, 1, 0, 0);
    c.clearRect(0, 0, layer.width, layer.height);
    viewports().forEach(function (vp) {
      c.save();
      c.setTransform(dpr, 0, 0, dpr, 0, 0);
      c.beginPath();
      c.rect(vp.x, vp.y, vp.w, vp.h);
      c.clip();
      c.setTransform(dpr * vp.flip * s, 0, 0, -dpr * s, dpr * (vp.x + vp.w / 2 - vp.flip * s * view.cx),
        dpr * (vp.y + vp.h / 2 + s * view.cy));
      c.fillStyle = colours.board;
      c.fill(outlinePath, 'evenodd');
      c.lineWidth = 1.5 / s;
      c.strokeStyle = colours['board-edge'];
      c.stroke(outlinePath);
      var other = paths[1 - vp.side], own = paths[vp.side];
      if (coarse) {
        // Zoomed far out: a part is a dot of its side's colour, its pads too small to tell apart.
        c.fillStyle = vp.side === TOP ? colours['pad-top'] : colours['pad-bottom'];
        c.fill(own.boxes);
      } else {
        // The pads of the parts in and around the view: zoomed in on a large board, those are few.
        var hw = w / s, hh = h / s, r = paths.padsRegion;
        if (!own.pads || view.cx - hw / 2 < r[0] || view.cy - hh / 2 < r[1] || view.cx + hw / 2 > r[2] || view.cy + hh / 2 > r[3]) {
          buildPads([view.cx - 1.5 * hw, view.cy - 1.5 * hh, view.cx + 1.5 * hw, view.cy + 1.5 * hh]);
          own = paths[vp.side];
          other = paths[1 - vp.side];
        }
        c.fillStyle = colours['pad-other'];
        c.fill(other.through);
        c.lineWidth = 1 / s;
        c.strokeStyle = colours['part-box'];
        c.stroke(own.boxes);
        c.fillStyle = vp.side === TOP ? colours['pad-top'] : colours['pad-bottom'];
        c.fill(own.pads);
        c.fillStyle = colours.drill;
        c.fill(own.holes);
        c.fill(other.holes);
      }
      c.restore();
    });
    layerView = { key: layerKey(w, h, dpr), scale: s, cx: view.cx, cy: view.cy, coarse: coarse };
  }

  function layerLater() {
    clearTimeout(layerTimer);
    layerTimer = setTimeout(function () { layerView = null; redraw(); }, 120);
  }

  function draw() {
    var dpr = window.devicePixelRatio || 1;
    var w = size().w, h = size().h;
    if (canvas.width !== Math.round(w * dpr) || canvas.height !== Math.round(h * dpr)) {
      canvas.width = Math.round(w * dpr);
      canvas.height = Math.round(h * dpr);
    }
    if (!paths) { buildPaths(); layerView = null; }
    if (!marks) buildMarks();
    if (!layerView || layerView.key !== layerKey(w, h, dpr)) drawLayer(w, h, dpr);
    else if (layerView.scale !== view.scale || layerView.cx !== view.cx || layerView.cy !== view.cy) layerLater();
    var L = layerView;
    ctx.setTransform(dpr, 0, 0, dpr, 0, 0);
    ctx.fillStyle = colours.bg;
    ctx.fillRect(0, 0, w, h);
    viewports().forEach(function (vp) {
      ctx.save();
      ctx.beginPath();
      ctx.rect(vp.x, vp.y, vp.w, vp.h);
      ctx.clip();
      var s = view.scale, k = s / L.scale, mx = vp.x + vp.w / 2, my = vp.y + vp.h / 2;
      // The layer's pixels where the view shown puts them.
      ctx.setTransform(dpr * k, 0, 0, dpr * k, dpr * (mx * (1 - k) + vp.flip * s * (L.cx - view.cx)),
        dpr * (my * (1 - k) - s * (L.cy - view.cy)));
      ctx.imageSmoothingEnabled = k < 1;
      ctx.drawImage(layer, vp.x * dpr, vp.y * dpr, vp.w * dpr, vp.h * dpr, vp.x, vp.y, vp.w, vp.h);
      ctx.setTransform(dpr * vp.flip * s, 0, 0, -dpr * s, dpr * (vp.x + vp.w / 2 - vp.flip * s * view.cx),
        dpr * (vp.y + vp.h / 2 + s * view.cy));
      var mark = marks[vp.side];
      ctx.fillStyle = colours['pad-placed'];
      ctx.fill(mark.placed);
      ctx.fillStyle = colours['pad-selected'];
      ctx.fill(mark.selected);
      if (selected >= 0) {
        // A ring around each selected part, so a small one is found at any zoom.
        ctx.lineWidth = 2 / s;
        ctx.strokeStyle = colours['pad-selected'];
        ctx.beginPath();
        lines[selected].parts.forEach(function (k) {
          if (geo.side[k] !== vp.side) return;
          var b = boxOf(k), r = Math.hypot(b[2] - b[0], b[3] - b[1]) / 2 + 3 / s;
          var cx = (b[0] + b[2]) / 2, cy = (b[1] + b[3]) / 2;
          ctx.moveTo(cx + r, cy);
          ctx.arc(cx, cy, r, 0, 2 * Math.PI);
        });
        ctx.stroke();
      }
      ctx.setTransform(dpr, 0, 0, dpr, 0, 0);
      drawDesignators(vp);
      drawHouseMarks(vp, s, dpr);
      ctx.restore();
    });
    if (view.side === 'both') {
      ctx.setTransform(dpr, 0, 0, dpr, 0, 0);
      ctx.fillStyle = colours['board-edge'];
      ctx.fillRect(w / 2 - 0.5, 0, 1, h);
    }
  }

  // Each designator in the middle of its part, as large as the part's box lets it be; where that
  // is too small to read it is left out.
  function drawDesignators(vp) {
    var s = view.scale;
    // No part is large enough on the screen for a name: the loop over them all is spared.
    if (largestPart * s * 1.6 < 7) return;
    ctx.fillStyle = colours.label;
    ctx.textAlign = 'center';
    ctx.textBaseline = 'middle';
    var lastSize = 0;
    var b = geo.box, side = geo.side;
    for (var i = 0; i < count; i++) {
      if (side[i] !== vp.side) continue;
      var q = 4 * i, name = names[i], bw = (b[q + 2] - b[q]) * s, bh = (b[q + 3] - b[q + 1]) * s;
      var size = Math.min(bh * 0.7, bw * 1.6 / Math.max(name.length, 1), 22);
      if (size < 7) continue;
      var c = toScreen(vp, (b[q] + b[q + 2]) / 2, (b[q + 1] + b[q + 3]) / 2);
      if (c[0] < vp.x - 50 || c[0] > vp.x + vp.w + 50 || c[1] < vp.y - 50 || c[1] > vp.y + vp.h + 50) continue;
      size = Math.floor(size);
      if (size !== lastSize) { ctx.font = '600 ' + size + 'px ' + colours.font; lastSize = size; }
      ctx.fillText(name, c[0], c[1]);
    }
  }

  // ---- Framing -------------------------------------------------------------------------------

  function frame(box, margin) {
    var vp = viewports()[0];
    var bw = Math.max(box[2] - box[0], data.defaultPad * 4), bh = Math.max(box[3] - box[1], data.defaultPad * 4);
    view.scale = Math.min(vp.w / (bw * margin), vp.h / (bh * margin));
    view.cx = (box[0] + box[2]) / 2;
    view.cy = (box[1] + box[3]) / 2;
  }

  function fit() { frame(boardBox, 1.08); redraw(); }

  function fitScale() {
    var vp = viewports()[0];
    return Math.min(vp.w / ((boardBox[2] - boardBox[0]) * 1.08), vp.h / ((boardBox[3] - boardBox[1]) * 1.08));
  }

  // Brings the selected parts into view: moves to them, and zooms out only when they do not fit.
  function reveal(line) {
    var box = [Infinity, Infinity, -Infinity, -Infinity], sides = [false, false];
    line.parts.forEach(function (k) {
      var b = boxOf(k);
      sides[geo.side[k]] = true;
      box = [Math.min(box[0], b[0]), Math.min(box[1], b[1]), Math.max(box[2], b[2]), Math.max(box[3], b[3])];
    });
    if (!line.parts.length) return;
    if (view.side === 'front' && !sides[TOP]) setSide('back');
    else if (view.side === 'back' && !sides[BOTTOM]) setSide('front');
    var vp = viewports()[0];
    var a = toScreen(vp, box[0], box[1]), b = toScreen(vp, box[2], box[3]);
    var inside = Math.min(a[0], b[0]) >= vp.x && Math.max(a[0], b[0]) <= vp.x + vp.w &&
      Math.min(a[1], b[1]) >= vp.y && Math.max(a[1], b[1]) <= vp.y + vp.h;
    if (inside) return;
    var scale = view.scale;
    frame(box, 1.3);
    view.scale = Math.min(scale, view.scale);
  }

  // ---- The table -----------------------------------------------------------------------------

  function cell(tr, text, cls) {
    var td = document.createElement('td');
    td.textContent = text;
    if (cls) td.className = cls;
    tr.appendChild(td);
    return td;
  }

  // A virtual list: only the rows in view (and a screen's worth either side) are in the document,
  // between two spacers as tall as the rows left out; a row is made when first shown. Laying out
  // every row of a large board, each with hundreds of designators, takes longer than the rest of
  // the page's start together.
  var wrap = document.getElementById('table-wrap');
  var classRows = {}, items = [], shownLines = [], wrapHeight = 0, heights = {}, charsPerLine = 0;
  var spacerTop = spacer(), spacerBottom = spacer();

  function spacer() {
    var tr = document.createElement('tr');
    tr.className = 'spacer';
    tr.setAttribute('aria-hidden', 'true');
    var td = document.createElement('td');
    td.colSpan = 6;
    tr.appendChild(td);
    return tr;
  }

  function lineRow(l) {
    if (l.row) return l.row;
    var tr = document.createElement('tr');
    tr.className = 'line';
    tr.dataset.line = l.index;
    cell(tr, l.no, 'no');
    cell(tr, l.value, 'value');
    cell(tr, l.decal, 'decal');
    cell(tr, l.qty, 'qty');
    var refs = cell(tr, '', 'refs'), run = '';
    // A long list wraps after a comma (a zero-width space there), never inside a designator. The
    // designators on the board are one text node between those that are not.
    l.refs.forEach(function (r, k) {
      if (k) run += ',\u200b';
      if (typeof l.at[k] === 'number') { run += r; return; }
      if (run) refs.appendChild(document.createTextNode(run));
      run = '';
      var span = document.createElement('span');
      span.className = 'missing';
      span.title = 'not on the board';
      span.textContent = r;
      refs.appendChild(span);
    });
    if (run) refs.appendChild(document.createTextNode(run));
    var tick = cell(tr, '', 'tick');
    var box = document.createElement('input');
    box.type = 'checkbox';
    box.title = 'Placed';
    box.checked = l.placed;
    tick.appendChild(box);
    l.row = tr;
    l.box = box;
    tr.classList.toggle('placed', l.placed);
    tr.classList.toggle('selected', l.index === selected);
    return tr;
  }

  function buildTable() {
    lines.forEach(function (l) {
      if (classRows[l.cls] || !l.cls) return;
      var tr = document.createElement('tr');
      tr.className = 'class';
      var td = cell(tr, l.cls);
      td.colSpan = 6;
      classRows[l.cls] = tr;
    });
    tbody.addEventListener('click', function (e) {
      var tr = e.target.closest && e.target.closest('tr.line');
      if (!tr) return;
      var l = lines[Number(tr.dataset.line)];
      if (e.target === l.box) setPlaced(l, l.box.checked); else select(l.index, true);
    });
    wrap.addEventListener('scroll', function () { renderRows(); }, { passive: true });
    new ResizeObserver(function (entries) {
      var r = entries[entries.length - 1].contentRect;
      if (r.height === wrapHeight && charsPerLine) return;
      wrapHeight = r.height;
      charsPerLine = 0;
      renderRows();
    }).observe(wrap);
    order();
  }

  // An item's height: as measured once shown, else guessed from the designators' length.
  function heightOf(item) {
    var h = heights[item.key];
    if (h) return h;
    if (!item.line) return 24;
    return 22 + 17 * Math.floor(item.line.refsLength / (charsPerLine || 40));
  }

  function renderRows() {
    // A row in view stays where it is on the screen while the guesses above it become measures.
    var anchor = null, anchorTop = 0, view0 = wrap.getBoundingClientRect().top;
    for (var n = tbody.firstChild; n; n = n.nextSibling) {
      if (n.className === 'spacer') continue;
      var r0 = n.getBoundingClientRect();
      if (r0.bottom > view0) { anchor = n; anchorTop = r0.top; break; }
    }
    var top = wrap.scrollTop, height = wrapHeight || wrap.clientHeight, margin = height;
    var at = 0, first = 0, i;
    for (i = 0; i < items.length && at + heightOf(items[i]) < top - margin; i++) at += heightOf(items[i]);
    first = i;
    var startAt = at, rows = [], want = [spacerTop];
    for (; i < items.length && at < top + height + margin; i++) {
      var item = items[i], tr = item.line ? lineRow(item.line) : classRows[item.cls];
      want.push(tr);
      rows.push([item, tr]);
      at += heightOf(item);
    }
    want.push(spacerBottom);
    var last = i, rest = 0;
    for (; i < items.length; i++) rest += heightOf(items[i]);
    spacerTop.firstChild.style.height = startAt + 'px';
    spacerTop.hidden = !startAt;
    // The rows that stay are left in place, never taken out and put back: a click whose press and
    // release straddle a scroll still lands on its row.
    var keep = new Set(want);
    Array.prototype.slice.call(tbody.childNodes).forEach(function (n) { if (!keep.has(n)) tbody.removeChild(n); });
    want.forEach(function (n, k) { if (tbody.childNodes[k] !== n) tbody.insertBefore(n, tbody.childNodes[k] || null); });
    // The rows shown measured; the guess for the others taken from them.
    rows.forEach(function (r) {
      var h = r[1].getBoundingClientRect().height;
      heights[r[0].key] = h;
      if (!charsPerLine && r[0].line && h > 30) charsPerLine = r[0].line.refsLength / ((h - 22) / 17 + 0.5);
    });
    spacerBottom.firstChild.style.height = rest + 'px';
    spacerBottom.hidden = !rest;
    if (anchor && anchor.parentNode === tbody) {
      var moved = anchor.getBoundingClientRect().top - anchorTop;
      if (Math.abs(moved) > 0.5) wrap.scrollTop += moved;
    }
    renderRows.range = [first, last];
  }

  // Scrolls the table so the line's row shows, as little as it takes.
  function scrollToLine(index) {
    var at = 0;
    for (var i = 0; i < items.length; i++) {
      if (items[i].line && items[i].line.index === index) break;
      at += heightOf(items[i]);
    }
    if (i === items.length) return;
    var h = heightOf(items[i]), height = wrapHeight || wrap.clientHeight, head = tbody.offsetTop;
    if (at < wrap.scrollTop) wrap.scrollTop = at;
    else if (at + h + head > wrap.scrollTop + height) wrap.scrollTop = at + h + head - height;
    renderRows();
  }

  var collator = new Intl.Collator(undefined, { numeric: true, sensitivity: 'base' });
  function sortValue(l) {
    if (sortKey === 'qty') return parseFloat(l.qty) || 0;
    if (sortKey === 'placed') return l.placed ? 1 : 0;
    if (sortKey === 'refs') return l.refs.join(',');
    return l[sortKey];
  }

  // The rows in the sort chosen, the class rows over their lines when no column sorts; lines the
  // search does not find hidden.
  function order() {
    var query = search.value.trim().toLowerCase();
    var shown = lines.slice();
    if (sortKey) {
      shown.sort(function (a, b) {
        var x = sortValue(a), y = sortValue(b);
        var d = typeof x === 'number' ? x - y : collator.compare(x, y);
        return d * sortDir || a.index - b.index;
      });
    }
    var lastClass = null;
    items = [];
    shownLines = [];
    shown.forEach(function (l) {
      if (query && searchOf(l).indexOf(query) < 0) return;
      if (!sortKey && l.cls !== lastClass && classRows[l.cls]) {
        items.push({ cls: l.cls, key: 'c' + l.cls });
        lastClass = l.cls;
      }
      items.push({ line: l, key: l.index });
      shownLines.push(l.index);
    });
    renderRows();
    document.querySelectorAll('#lines th').forEach(function (th) {
      th.setAttribute('aria-sort', th.dataset.key === sortKey ? (sortDir > 0 ? 'ascending' : 'descending') : 'none');
    });
  }

  function visibleLines() {
    return shownLines.slice();
  }

  function select(index, fromTable) {
    if (selected >= 0 && lines[selected].row) lines[selected].row.classList.remove('selected');
    selected = index;
    if (index >= 0) {
      var l = lines[index];
      if (!fromTable) scrollToLine(index);
      lineRow(l).classList.add('selected');
      reveal(l);
    }
    marks = null;
    redraw();
  }

  function showPlaced(l, on) {
    l.placed = on;
    if (!l.row) return;
    l.box.checked = on;
    l.row.classList.toggle('placed', on);
  }

  function afterPlaced() {
    showCount();
    if (sortKey === 'placed') order();
    marks = null;
    redraw();
  }

  function setPlaced(l, on) {
    showPlaced(l, on);
    keep(data.key, placedIds());
    afterPlaced();
  }

  function showCount() {
    var total = 0, done = 0;
    lines.forEach(function (l) { total += l.parts.length; if (l.placed) done += l.parts.length; });
    document.getElementById('placed').textContent = 'Placed ' + done + ' of ' + total + ' parts';
  }

  // ---- Side and scheme switches --------------------------------------------------------------

  function setSide(side) {
    view.side = side;
    document.querySelectorAll('#sides button').forEach(function (b) {
      b.setAttribute('aria-pressed', String(b.dataset.side === side));
    });
    redraw();
  }

  var schemes = ['auto', 'light', 'dark'], scheme = 'auto';
  function applyScheme(name) {
    var root = document.documentElement;
    scheme = name;
    if (name === 'auto') delete root.dataset.scheme; else root.dataset.scheme = name;
    document.getElementById('scheme').textContent = 'Scheme: ' + name;
    readColours();
    layerView = null;
    redraw();
  }

  // ---- Events --------------------------------------------------------------------------------

  function partAt(sx, sy) {
    var vp = viewportAt(sx), b = toBoard(vp, sx, sy), best = -1, bestArea = Infinity, near = -1, nearArea = Infinity;
    var slack = 3 / view.scale;
    // A part under the cursor before one only a few pixels off it: on a dense board zoomed out
    // the slack reaches the neighbours.
    var box = geo.box, side = geo.side;
    for (var i = 0; i < count; i++) {
      if (side[i] !== vp.side) continue;
      var x0 = box[4 * i], y0 = box[4 * i + 1], x1 = box[4 * i + 2], y1 = box[4 * i + 3];
      if (b[0] < x0 - slack || b[0] > x1 + slack || b[1] < y0 - slack || b[1] > y1 + slack) continue;
      var area = (x1 - x0) * (y1 - y0);
      var inside = b[0] >= x0 && b[0] <= x1 && b[1] >= y0 && b[1] <= y1;
      if (inside && area < bestArea) { best = i; bestArea = area; }
      if (!inside && area < nearArea) { near = i; nearArea = area; }
    }
    return best >= 0 ? best : near;
  }

  canvas.addEventListener('wheel', function (e) {
    e.preventDefault();
    var r = canvas.getBoundingClientRect(), sx = e.clientX - r.left, sy = e.clientY - r.top;
    var vp = viewportAt(sx), at = toBoard(vp, sx, sy);
    var step = e.deltaMode === 1 ? e.deltaY * 33 : e.deltaY;
    // From a tenth of the whole board up to a few pads across the window.
    var most = Math.min(vp.w, vp.h) / (data.defaultPad * 3);
    view.scale = Math.max(fitScale() / 10, Math.min(most, view.scale * Math.pow(1.0015, -step)));
    // The point under the cursor stays there.
    var now = toBoard(vp, sx, sy);
    view.cx += at[0] - now[0];
    view.cy += at[1] - now[1];
    redraw();
  }, { passive: false });

  var drag = null;
  canvas.addEventListener('pointerdown', function (e) {
    if (e.button !== 0 && e.button !== 1) return;
    drag = { x: e.clientX, y: e.clientY, moved: false, flip: viewportAt(e.clientX - canvas.getBoundingClientRect().left).flip };
    canvas.setPointerCapture(e.pointerId);
  });
  canvas.addEventListener('pointermove', function (e) {
    if (!drag) return;
    var dx = e.clientX - drag.x, dy = e.clientY - drag.y;
    if (!drag.moved && Math.abs(dx) + Math.abs(dy) < 4) return;
    drag.moved = true;
    canvas.classList.add('dragging');
    view.cx -= dx / (drag.flip * view.scale);
    view.cy += dy / view.scale;
    drag.x = e.clientX;
    drag.y = e.clientY;
    redraw();
  });
  canvas.addEventListener('pointerup', function (e) {
    if (!drag) return;
    var click = !drag.moved;
    drag = null;
    canvas.classList.remove('dragging');
    if (!click) return;
    var r = canvas.getBoundingClientRect();
    var k = partAt(e.clientX - r.left, e.clientY - r.top);
    if (k >= 0 && lineOf[k] >= 0) select(lineOf[k], false);
  });

  document.querySelectorAll('#lines th').forEach(function (th) {
    th.addEventListener('click', function () {
      var key = th.dataset.key;
      if (sortKey !== key) { sortKey = key; sortDir = 1; } else if (sortDir > 0) sortDir = -1; else sortKey = null;
      order();
    });
  });

  search.addEventListener('input', function () { order(); });

  // The zero-width spaces a designator list wraps at stay on the page: a copied list is the
  // designators and commas alone, as a spreadsheet or PADS takes them.
  document.addEventListener('copy', function (e) {
    var text = String(window.getSelection());
    if (text.indexOf('\u200b') < 0 || !e.clipboardData) return;
    e.clipboardData.setData('text/plain', text.replace(/\u200b/g, ''));
    e.preventDefault();
  });

  document.addEventListener('keydown', function (e) {
    if (e.key !== 'ArrowDown' && e.key !== 'ArrowUp' && !(e.key === ' ' && e.target === document.body)) return;
    var shown = visibleLines();
    if (!shown.length) return;
    e.preventDefault();
    if (e.key === ' ') { if (selected >= 0) setPlaced(lines[selected], !lines[selected].placed); return; }
    var at = shown.indexOf(selected);
    var next = at < 0 ? (e.key === 'ArrowDown' ? 0 : shown.length - 1)
      : Math.max(0, Math.min(shown.length - 1, at + (e.key === 'ArrowDown' ? 1 : -1)));
    select(shown[next], false);
  });

  document.querySelectorAll('#sides button').forEach(function (b) {
    b.addEventListener('click', function () { setSide(b.dataset.side); });
  });
  document.getElementById('fit').addEventListener('click', fit);
  document.getElementById('scheme').addEventListener('click', function () {
    applyScheme(schemes[(schemes.indexOf(scheme) + 1) % schemes.length]);
    keep('scheme', scheme);
  });
  if (window.matchMedia) {
    window.matchMedia('(prefers-color-scheme: dark)').addEventListener('change', function () { readColours(); layerView = null; redraw(); });
  }
  new ResizeObserver(function (entries) {
    var r = entries[entries.length - 1].contentRect;
    canvasSize = { w: r.width, h: r.height };
    redraw();
  }).observe(canvas);

  // ---- The house's reading -------------------------------------------------------------------
  // With a profile, each part as the assembly house reads its placement file: the figures as
  // written there, the profile's conventions undone, the decal placed by the middle of its pads.
  // A centre cross, the pin 1 mark and an arrow along the part's own X show the placement in
  // either reading; the parts a correction turned or moved are outlined.

  var house = data.house || null;
  var mode = 'design';
  var houseParts = [];

  // A length of the file: the profile's suffix taken off, in design units.
  function fileLength(text) {
    var t = String(text);
    if (house.suffix && t.slice(-house.suffix.length) === house.suffix) t = t.slice(0, -house.suffix.length);
    return parseFloat(t) * house.unit;
  }

  // The angle PADS would turn the part by, from the rotation the house reads.
  function padsAngle(rotation, side) {
    if (side === TOP || house.bottomRotation === 0) return rotation;
    return house.bottomRotation === 1 ? 360 - rotation : 180 - rotation;
  }

  function reading(decal, m, side) {
    var own = data.decalCentres[decal], pads0 = (data.decals[decal] || [])[0];
    var o = apply(m, 0, 0), ux = apply(m, 1, 0);
    return {
      side: side, m: m, centre: apply(m, own[0], own[1]), axis: [ux[0] - o[0], ux[1] - o[1]],
      pinOne: pads0 ? apply(m, pads0[1], pads0[2]) : null
    };
  }

  var houseGeo = null;
  function buildHouse() {
    houseParts = [];
    for (var i = 0; i < count; i++) {
      var q = 5 * i, decal = place[q];
      var designedAt = reading(decal, placement(place[q + 1], place[q + 2], place[q + 3], place[q + 4]), place[q + 4]);
      var row = house.rows[i];
      if (!row) { houseParts.push({ designed: designedAt, house: null, correction: '' }); continue; }
      var side = row[2] === house.bottom ? BOTTOM : TOP;
      var x = fileLength(row[0]), y = fileLength(row[1]);
      if (side === BOTTOM && house.negateBottomX) x = -x;
      var angle = padsAngle(parseFloat(row[3]), side);
      var own = data.decalCentres[decal], off = apply(placement(0, 0, angle, side), own[0], own[1]);
      var read = reading(decal, placement(x - off[0], y - off[1], angle, side), side);
      read.x = x;
      read.y = y;
      houseParts.push({ designed: designedAt, house: read, correction: row[4] });
    }
    // The parts the file leaves out stay as designed.
    houseGeo = placedGeometry(function (k) {
      var r = houseParts[k].house;
      return r ? { m: r.m, x: r.x, y: r.y, side: r.side }
        : { m: designed.m.subarray(6 * k, 6 * k + 6), x: designed.anchor[2 * k], y: designed.anchor[2 * k + 1],
          side: designed.side[k] };
    });
  }

  function shown(hp) {
    return mode === 'house' && hp.house ? hp.house : hp.designed;
  }

  function setMode(next) {
    if (!house) return;
    mode = next === 'house' ? 'house' : 'design';
    geo = mode === 'house' ? houseGeo : designed;
    document.querySelectorAll('#modes button').forEach(function (b) {
      b.setAttribute('aria-pressed', String(b.dataset.mode === mode));
    });
    paths = null;
    marks = null;
    redraw();
  }

  // Over the designators, so a mark is never hidden under a name.
  function drawHouseMarks(vp, s, dpr) {
    if (!house) return;
    ctx.setTransform(dpr * vp.flip * s, 0, 0, -dpr * s, dpr * (vp.x + vp.w / 2 - vp.flip * s * view.cx),
      dpr * (vp.y + vp.h / 2 + s * view.cy));
    var cs = getComputedStyle(document.documentElement);
    var markColour = cs.getPropertyValue('--mark').trim(), pinColour = cs.getPropertyValue('--pin-one').trim();
    var cross = new Path2D(), arrows = new Path2D(), pins = new Path2D(), outlines = new Path2D();
    houseParts.forEach(function (hp, i) {
      if (!hp.house) return;
      var r = shown(hp);
      if (r.side !== vp.side) return;
      var b = boxOf(i), size = Math.max(b[2] - b[0], b[3] - b[1]), c = r.centre;
      var arm = Math.max(4 / s, size * 0.15), len = Math.max(10 / s, size * 0.45);
      cross.moveTo(c[0] - arm, c[1]); cross.lineTo(c[0] + arm, c[1]);
      cross.moveTo(c[0], c[1] - arm); cross.lineTo(c[0], c[1] + arm);
      var n = Math.hypot(r.axis[0], r.axis[1]) || 1, ux = r.axis[0] / n, uy = r.axis[1] / n;
      var tip = [c[0] + ux * len, c[1] + uy * len], head = len * 0.3;
      arrows.moveTo(c[0], c[1]); arrows.lineTo(tip[0], tip[1]);
      arrows.moveTo(tip[0] - ux * head - uy * head * 0.6, tip[1] - uy * head + ux * head * 0.6);
      arrows.lineTo(tip[0], tip[1]);
      arrows.lineTo(tip[0] - ux * head + uy * head * 0.6, tip[1] - uy * head - ux * head * 0.6);
      if (r.pinOne) {
        var pr = Math.max(2.5 / s, size * 0.06);
        pins.moveTo(r.pinOne[0] + pr, r.pinOne[1]);
        pins.arc(r.pinOne[0], r.pinOne[1], pr, 0, 2 * Math.PI);
      }
      if (hp.correction) {
        var m = 3 / s;
        outlines.rect(b[0] - m, b[1] - m, b[2] - b[0] + 2 * m, b[3] - b[1] + 2 * m);
      }
    });
    ctx.lineWidth = 1.5 / s;
    ctx.strokeStyle = markColour;
    ctx.stroke(cross);
    ctx.stroke(arrows);
    ctx.fillStyle = pinColour;
    ctx.fill(pins);
    ctx.lineWidth = 2 / s;
    ctx.strokeStyle = pinColour;
    ctx.stroke(outlines);
  }

  // ---- Start ---------------------------------------------------------------------------------

  var top = 0, unlisted = 0;
  for (var k = 0; k < count; k++) {
    if (designed.side[k] === TOP) top++;
    if (lineOf[k] < 0) unlisted++;
  }
  document.getElementById('title').textContent = data.board;
  document.getElementById('subtitle').textContent = 'Made ' + data.made + ' \u00b7 ' + count + ' parts: ' +
    top + ' top, ' + (count - top) + ' bottom';
  var missing = lines.reduce(function (n, l) { return n + l.missing.length; }, 0);
  function showNotes() {
    var notes = [];
    if (unlisted) notes.push(unlisted + ' parts of the board are on no line');
    if (missing) notes.push(missing + ' designators of the BOM are not on the board');
    if (keptNote) notes.push(keptNote);
    document.getElementById('notes').textContent = notes.join('; ');
  }
  showNotes();
  applyScheme(scheme);
  buildTable();
  settled = readKept();
  showCount();
  setSide(top || !count ? 'front' : 'back');
  frame(boardBox, 1.08);
  draw();

  // For scripts and the tests: what the page shows, and a way to time its drawing.
  window.assemblyView = {
    lines: function () {
      return visibleLines().map(function (i) {
        var l = lines[i];
        return { no: l.no, value: l.value, decal: l.decal, qty: l.qty, refs: l.refs, placed: l.placed };
      });
    },
    highlighted: function () {
      return selected < 0 ? [] : lines[selected].parts.map(function (k) { return names[k]; });
    },
    selectedLine: function () { return selected; },
    // Where a board point shows, in the page's coordinates, in the first viewport of its side.
    pageCoordinates: function (x, y, side) {
      var vp = viewports().filter(function (v) { return v.side === side; })[0];
      if (!vp) return null;
      var r = canvas.getBoundingClientRect(), s = toScreen(vp, x, y);
      return [r.left + s[0], r.top + s[1]];
    },
    // Each part's box on the board and its side: {name: [left, bottom, right, top, side]}.
    partBoxes: function () {
      var out = {};
      for (var k = 0; k < count; k++) out[names[k]] = boxOf(k).concat([geo.side[k]]);
      return out;
    },
    setSide: setSide,
    fit: fit,
    // Scrolls the table to a line, as a user would to reach its row.
    scrollToLine: scrollToLine,
    // The lines whose rows are in the document.
    rowsInDocument: function () {
      return Array.prototype.map.call(tbody.querySelectorAll('tr.line'), function (tr) { return Number(tr.dataset.line); });
    },
    // Settles once the kept ticks are read and every change since is written.
    kept: function () { return settled.then(function () { return true; }); },
    // Draws n frames, each after a small zoom, and gives the milliseconds of each with the canvas
    // flushed to its pixels.
    timeFrames: function (n) {
      var times = [];
      for (var i = 0; i < n; i++) {
        view.scale *= i % 2 ? 1 / 1.1 : 1.1;
        marks = i % 5 === 0 ? null : marks;
        var t0 = performance.now();
        draw();
        ctx.getImageData(0, 0, 1, 1);
        times.push(performance.now() - t0);
      }
      return times;
    },
    // The board's layer drawn anew, as once the view is still, at the view shown zoomed by a
    // factor (the pads' paths made first where this view is the first to show them): the
    // milliseconds.
    timeLayer: function (zoom) {
      view.scale *= zoom || 1;
      var t0 = performance.now();
      layerView = null;
      draw();
      ctx.getImageData(0, 0, 1, 1);
      return performance.now() - t0;
    },
    // The same for pan steps of a tenth of the canvas, to and fro.
    timePans: function (n) {
      var times = [];
      for (var i = 0; i < n; i++) {
        view.cx += (i % 2 ? -1 : 1) * size().w / 10 / view.scale;
        var t0 = performance.now();
        draw();
        ctx.getImageData(0, 0, 1, 1);
        times.push(performance.now() - t0);
      }
      return times;
    }
  };

  // The preview for scripts and the tests: the reading shown, and each part's marks in it.
  if (house) {
    buildHouse();
    var modes = document.getElementById('modes');
    modes.hidden = false;
    modes.title = 'Placement as the profile ' + house.profile + ' reads the file';
    document.querySelectorAll('#modes button').forEach(function (b) {
      b.addEventListener('click', function () { setMode(b.dataset.mode); });
    });
    setMode('design');
    window.assemblyView.house = {
      profile: house.profile,
      mode: function () { return mode; },
      // The part's centre, pin 1 mark, arrow direction and side in the reading shown, in board units.
      marks: function (name) {
        var i = partNamed(name);
        if (i === undefined) return null;
        var hp = houseParts[i], r = shown(hp);
        return { centre: r.centre, pinOne: r.pinOne, axis: r.axis, side: r.side, inFile: !!hp.house,
          corrected: hp.correction };
      },
      // The part's terminals as designed, in the decal's order.
      designedPads: function (name) {
        var i = partNamed(name);
        if (i === undefined) return null;
        var m = houseParts[i].designed.m;
        return (data.decals[place[5 * i]] || []).map(function (pad) { return apply(m, pad[1], pad[2]); });
      }
    };
  }
})();
