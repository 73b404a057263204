// The preview of the placement as an assembly house reads its file.
// Joined after viewer_board.js and the others before it into one function (embed.cmake).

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
