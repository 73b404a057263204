// The BOM table as a virtual list, its sort and search, the selection and the ticks; the side
// and scheme switches.
// Joined after viewer_board.js and the others before it into one function (embed.cmake).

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
