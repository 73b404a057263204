// The page's state, and the ticks and scheme kept through reloads and in new tabs.
// Joined after viewer_board.js and the others before it into one function (embed.cmake).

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
