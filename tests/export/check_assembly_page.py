"""Opens saved assembly views in headless Chromium and checks them as a user would use them.

    check_assembly_page.py PAGES.json

PAGES lists them: [{"page": "board.html", "bom": "board-bom.xlsx"}, ...], the workbook being
Create BOM's for the same board; an entry's "heapPerPart" bounds the bytes the loaded page holds
in script memory (typed arrays' storage included) per part of the board. For each page: its lines are the BOM Report's groups; clicking a
line highlights exactly its parts; clicking a part selects its line; the wheel zooms around the
cursor; the arrow key moves on; a search filters the lines; ticks and the scheme are kept through
reloads and in a new tab, in localStorage where IndexedDB is refused; and the page logs no error
and asks the network for nothing. Exit 0 when all hold, 1 when one fails, 77 when Chromium cannot
run here.
"""

import asyncio
import json
import os
import sys
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))

import openpyxl  # noqa: E402

import chromium  # noqa: E402

SKIP = 77


def text(v):
    if v is None:
        return ""
    if isinstance(v, float) and v.is_integer():
        return str(int(v))
    return str(v)


def is_number(v):
    if isinstance(v, (int, float)) and not isinstance(v, bool):
        return True
    try:
        float(str(v))
        return True
    except ValueError:
        return False


def report_groups(path):
    """The group rows of the BOM Report, as (no, value, decal, qty, designators)."""
    ws = openpyxl.load_workbook(path, read_only=True)["BOM Report"]
    groups = []
    for a, b, c, d, e in ws.iter_rows(min_row=2, max_col=5, values_only=True):
        if a is None or not is_number(a):
            if a == "Total:":
                break
            continue
        if groups and d is None and (text(a), text(b), text(c)) == groups[-1][:3]:
            groups[-1][4].extend(text(e).split(","))
            continue
        groups.append((text(a), text(b), text(c), text(d), text(e).split(",") if e is not None else []))
    return [(g[0], g[1], g[2], g[3], g[4]) for g in groups]


def rows(lines, ticked=None):
    """The rows, counted from 1, of the lines ticked; with ticked, of the lines it holds."""
    return [i + 1 for i, l in enumerate(lines) if (i in ticked if ticked is not None else l["placed"])]


async def kept(page, name, fail):
    """Waits for the page to have read its kept ticks and written every change; it must not note
    that it cannot keep them."""
    await page.eval("assemblyView.kept()")
    notes = await page.eval("document.getElementById('notes').textContent")
    fail.check("ticks" not in notes, "%s: the page notes %r" % (name, notes))


async def click_line(page, line, part):
    """Scrolls the table to the line, as a user would (only the rows in view are in the page),
    and clicks the part of its row."""
    await page.eval("assemblyView.scrollToLine && assemblyView.scrollToLine(%d)" % line)
    await page.click_element('tbody tr.line[data-line="%d"] %s' % (line, part))


class Failures:
    def __init__(self):
        self.items = []

    def check(self, ok, what):
        if not ok:
            self.items.append(what)
        return ok


async def held_per_part(page, parts):
    """The script memory the page holds once loaded, after a collection, per part."""
    await page.send("HeapProfiler.enable")
    await page.send("HeapProfiler.collectGarbage")
    usage = await page.send("Runtime.getHeapUsage")
    await page.send("HeapProfiler.disable")
    return (usage["usedSize"] + usage.get("backingStorageSize", 0)) / max(parts, 1)


async def check_page(browser, page_path, bom_path, fail, heap_per_part=None):
    name = os.path.basename(page_path)
    page = await browser.page()
    url = "file://" + os.path.abspath(page_path)
    await page.open(url)
    if heap_per_part:
        # A large board is held as columns, not an object per part and per pad: those took most
        # of a million-part page's load.
        parts = await page.eval("Object.keys(assemblyView.partBoxes()).length")
        held = await held_per_part(page, parts)
        fail.check(held <= heap_per_part, "%s: the page holds %.0f bytes a part (at most %d)"
                   % (name, held, heap_per_part))
    lines = await page.eval("assemblyView.lines()")
    expected = report_groups(bom_path)
    got = [(l["no"], l["value"], l["decal"], l["qty"], l["refs"]) for l in lines]
    if not fail.check(got == expected, "%s: the lines differ from the BOM Report" % name):
        for a, b in zip(got, expected):
            if a != b:
                print("  first difference: page %r, report %r" % (a, b))
                break
        print("  page %d lines, report %d groups" % (len(got), len(expected)))

    # A click on the line of the largest group highlights exactly its parts.
    big = max(range(len(lines)), key=lambda i: len(lines[i]["refs"]))
    await click_line(page, big, "td.value")
    lit = await page.eval("assemblyView.highlighted()")
    fail.check(sorted(lit) == sorted(lines[big]["refs"]),
               "%s: line %s highlights %s, not its parts %s" % (name, lines[big]["no"], lit, lines[big]["refs"]))

    # The designators of a line copied from the table are the list itself: no zero-width space
    # from the wrapping comes along.
    if len(lines[big]["refs"]) > 1:
        copied = await page.eval("""(function () {
            var cell = document.querySelector('tr.line[data-line="%d"] td.refs');
            var range = document.createRange();
            range.selectNodeContents(cell);
            var sel = window.getSelection();
            sel.removeAllRanges();
            sel.addRange(range);
            var data = new DataTransfer();
            document.dispatchEvent(new ClipboardEvent('copy', {clipboardData: data, bubbles: true}));
            sel.removeAllRanges();
            return data.getData('text/plain');
        })()""" % big)
        fail.check(copied == ",".join(lines[big]["refs"]),
                   "%s: line %s copies as %r, not its designators" % (name, lines[big]["no"], copied))

    # A click on a part of another line selects that line, on the part's side; the part is one
    # whose middle no other part of its side covers.
    boxes = await page.eval("assemblyView.partBoxes()")

    def alone(ref):
        b = boxes[ref]
        x, y = (b[0] + b[2]) / 2, (b[1] + b[3]) / 2
        return not any(o != ref and c[4] == b[4] and c[0] <= x <= c[2] and c[1] <= y <= c[3]
                       for o, c in boxes.items())

    order = [i for i in range(len(lines)) if i != big] + [big]
    pick = next(((i, r) for i in order for r in lines[i]["refs"] if alone(r)), None)
    if fail.check(pick is not None, "%s: no part stands clear of the others to click" % name):
        other, ref = pick
        b = boxes[ref]
        x, y, side = (b[0] + b[2]) / 2, (b[1] + b[3]) / 2, b[4]
        await page.click_element('#sides button[data-side="%s"]' % ("front" if side == 0 else "back"))
        at = await page.eval("assemblyView.pageCoordinates(%r, %r, %d)" % (x, y, side))
        await page.click(at[0], at[1])
        picked = await page.eval("assemblyView.selectedLine()")
        fail.check(ref in lines[picked]["refs"] if picked >= 0 else False,
                   "%s: a click on %s selects line %s" % (name, ref, picked))
        # The wheel zooms around the cursor: the part stays under it, the board's corner moves.
        corner = "assemblyView.pageCoordinates(%r, %r, %d)" % (b[0], b[1], side)
        before = await page.eval(corner)
        await page.send("Input.dispatchMouseEvent", type="mouseWheel", x=at[0], y=at[1], deltaX=0, deltaY=-240)
        await page.eval("new Promise(function (r) { requestAnimationFrame(function () { r(); }); })")
        still = await page.eval("assemblyView.pageCoordinates(%r, %r, %d)" % (x, y, side))
        moved = await page.eval(corner)
        fail.check(abs(still[0] - at[0]) < 1.5 and abs(still[1] - at[1]) < 1.5 and moved != before,
                   "%s: the wheel at %s moved the point under it to %s" % (name, at, still))
        # The arrow key moves to the next line of the table.
        await page.key("ArrowDown", vk=40)
        moved = await page.eval("assemblyView.selectedLine()")
        fail.check(moved == min(picked + 1, len(lines) - 1),
                   "%s: ArrowDown from line %d went to %d" % (name, picked, moved))

    # A search keeps only the lines that have it in a designator, the value or the decal.
    query = lines[big]["refs"][0]
    await page.click_element("#search")
    await page.type_text(query)
    found = await page.eval("assemblyView.lines()")
    q = query.lower()
    fail.check(found and all(q in " ".join(l["refs"] + [l["value"], l["decal"]]).lower() for l in found),
               "%s: the search for %s keeps lines without it" % (name, query))
    fail.check(len(found) < len(lines) or len(lines) == 1, "%s: the search for %s filters nothing" % (name, query))
    await page.eval("(function(){var s=document.getElementById('search');s.value='';"
                    "s.dispatchEvent(new Event('input'));})()")

    # A tick is kept through a reload at once after it, the count saying so; a tick made in the
    # reloaded page through another; and both show in a new tab of the page. After a load the
    # page reads the kept ticks in the background: the wait is for its word that it has.
    await click_line(page, big, "input")
    await page.reload()
    await kept(page, name, fail)
    after = await page.eval("assemblyView.lines()")
    fail.check(after[big]["placed"] and sum(l["placed"] for l in after) == 1,
               "%s: the tick of line %s is lost on reload" % (name, lines[big]["no"]))
    count = await page.eval("document.getElementById('placed').textContent")
    total = sum(len(l["refs"]) for l in lines)
    fail.check(count == "Placed %d of %d parts" % (len(lines[big]["refs"]), total),
               "%s: the count reads %r" % (name, count))
    ticked = {big}
    if len(lines) > 1:
        second = 0 if big else 1
        await click_line(page, second, "input")
        ticked.add(second)
    # The scheme chosen is kept as the ticks are.
    scheme = "document.getElementById('scheme').textContent"
    was = await page.eval(scheme)
    await page.click_element("#scheme")
    chosen = await page.eval(scheme)
    await page.reload()
    await kept(page, name, fail)
    after = await page.eval("assemblyView.lines()")
    fail.check(rows(after) == rows(lines, ticked),
               "%s: after a tick in the reloaded page rows %s are ticked, not %s"
               % (name, rows(after), rows(lines, ticked)))
    now = await page.eval(scheme)
    fail.check(chosen != was and now == chosen, "%s: %r chosen, %r after a reload" % (name, chosen, now))
    tab = await browser.page()
    await tab.open(url)
    await kept(tab, name + " in a new tab", fail)
    seen = await tab.eval("assemblyView.lines()")
    fail.check(rows(seen) == rows(lines, ticked),
               "%s: a new tab shows rows %s ticked, not %s" % (name, rows(seen), rows(lines, ticked)))
    fail.check(await tab.eval(scheme) == chosen, "%s: a new tab shows %r" % (name, await tab.eval(scheme)))
    fail.check(not tab.errors, "%s: the new tab logged errors: %s" % (name, tab.errors))
    await tab.close()

    fail.check(not page.errors, "%s: the page logged errors: %s" % (name, page.errors))
    outside = [u for u in page.requests if not u.startswith(("file:", "data:", "about:"))]
    fail.check(not outside, "%s: the page asked the network for %s" % (name, outside))


async def check_without_indexeddb(browser, page_path, fail):
    """Where the browser refuses IndexedDB to a page opened from a file, localStorage keeps the
    ticks: one made in a tab shows in the next one opened."""
    name = os.path.basename(page_path) + " without IndexedDB"
    url = "file://" + os.path.abspath(page_path)
    tabs = []
    for _ in range(2):
        tab = await browser.page()
        await tab.send("Page.addScriptToEvaluateOnNewDocument",
                       source="Object.defineProperty(window, 'indexedDB', {value: undefined})")
        await tab.open(url)
        await kept(tab, name, fail)
        tabs.append(tab)
        if len(tabs) == 1:
            await click_line(tab, 0, "input")
            await kept(tab, name, fail)
    seen = await tabs[1].eval("assemblyView.lines()")
    fail.check(rows(seen) == [1], "%s: the next tab shows rows %s ticked, not [1]" % (name, rows(seen)))
    for tab in tabs:
        fail.check(not tab.errors, "%s: the page logged errors: %s" % (name, tab.errors))
        await tab.close()


async def main(pages_path):
    with open(pages_path) as f:
        pages = json.load(f)
    started = time.time()
    try:
        browser = await chromium.start()
    except chromium.NoBrowser as e:
        print("skipped: %s" % e)
        return SKIP
    fail = Failures()
    try:
        for entry in pages:
            await check_page(browser, entry["page"], entry["bom"], fail, entry.get("heapPerPart"))
        await check_without_indexeddb(browser, pages[0]["page"], fail)
    finally:
        await browser.close()
    for f in fail.items:
        print("FAIL " + f)
    print("%d pages checked in Chromium in %.1f s" % (len(pages), time.time() - started))
    return 1 if fail.items else 0


if __name__ == "__main__":
    sys.exit(asyncio.run(main(sys.argv[1])))
