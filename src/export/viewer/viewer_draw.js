// Drawing the board: the cached layer, the marks over it, the designators; framing a view.
// Joined after viewer_board.js and the others before it into one function (embed.cmake).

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
