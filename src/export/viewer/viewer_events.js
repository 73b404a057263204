// The user's input: clicks and drags on the board, the wheel, the table's headings, keys.
// Joined after viewer_board.js and the others before it into one function (embed.cmake).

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
