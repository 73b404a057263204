// The board's data and the parts placed from it; the lines of the BOM and their parts.
// Plain script, no framework; the board data is the JSON the generator put in #board-data
// (src/export/assembly_page.cpp). The view's scripts are joined in order into one function by
// embed.cmake: each sees the names the others declare.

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
