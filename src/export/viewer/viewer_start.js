// The page's start, and what it offers scripts and the tests.
// Joined after viewer_board.js and the others before it into one function (embed.cmake).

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
