#!/usr/bin/python3
"""Frame times of an assembly view in headless Chromium:

    bench/assembly_frames.py PAGE.html [FRAMES] [BOM.xlsx]

Prints the load (navigation to the end of the load event, the page's own timing, and the wall
time around it), then draws the board FRAMES times (default 40) at the fitted view and zoomed in,
each frame after a zoom step and with the canvas flushed to its pixels, every fifth with its paths
made anew (as after a click on a line), and prints the median and the slowest frame in
milliseconds; the same for pan steps where the page offers them, how many of the table's rows
are in the document, and the time of drawing the board's layer anew as a view settles, fitted and
zoomed in to its pads. With BOM.xlsx (Create BOM's workbook of the same board) it then runs the
browser test's checks on the page, as the suite does on the small boards.
"""

import asyncio
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "support"))

import chromium  # noqa: E402


async def main(path, frames):
    browser = await chromium.start()
    try:
        page = await browser.page(1400, 900)
        started = time.perf_counter()
        await page.open("file://" + os.path.abspath(path))
        wall = time.perf_counter() - started
        load = await page.eval("(function(){var t=performance.getEntriesByType('navigation')[0];"
                               "return t.loadEventEnd;})()")
        parts = await page.eval("(function(){var d=JSON.parse(document.getElementById('board-data').textContent);return (d.names||d.parts).length;})()")
        print("%s: %d parts, load %.3f s (%.3f s wall)" % (os.path.basename(path), parts, load / 1000, wall))
        if await page.eval("typeof assemblyView.rowsInDocument === 'function'"):
            print("%s: %d of %d rows in the document" % (os.path.basename(path),
                  await page.eval("assemblyView.rowsInDocument().length"), await page.eval("assemblyView.lines().length")))
        for side in ("front", "both"):
            await page.eval("assemblyView.setSide(%r); assemblyView.fit()" % side)
            times = await page.eval("assemblyView.timeFrames(%d)" % frames)
            print("%s: %d parts, %s view: median %.1f ms, slowest %.1f ms a frame (%d frames)" % (
                os.path.basename(path), parts, side, statistics.median(times), max(times), frames))
            if await page.eval("typeof assemblyView.timePans === 'function'"):
                times = await page.eval("assemblyView.timePans(%d)" % frames)
                print("%s: %d parts, %s view, pan: median %.1f ms, slowest %.1f ms a frame (%d frames)" % (
                    os.path.basename(path), parts, side, statistics.median(times), max(times), frames))
        if await page.eval("typeof assemblyView.timeLayer === 'function'"):
            # The layer as the view settles: fitted, then zoomed in 300 times, where parts show
            # their pads (the first time with their paths made), then again.
            await page.eval("assemblyView.setSide('front'); assemblyView.fit()")
            times = [await page.eval("assemblyView.timeLayer(%s)" % z) for z in (1, 300, 1)]
            print("%s: %d parts, the layer drawn anew: %.1f ms fitted, %.1f ms zoomed in with the pads' paths made, "
                  "%.1f ms again" % (os.path.basename(path), parts, times[0], times[1], times[2]))
        if page.errors:
            print("errors: %s" % page.errors)
    finally:
        await browser.close()


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    asyncio.run(main(sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 40))
    if len(sys.argv) > 3:
        import json
        import subprocess
        import tempfile
        with tempfile.NamedTemporaryFile("w", suffix=".json", delete=False) as f:
            json.dump([{"page": os.path.abspath(sys.argv[1]), "bom": os.path.abspath(sys.argv[3])}], f)
        check = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "export", "check_assembly_page.py")
        code = subprocess.call([sys.executable, check, f.name])
        os.unlink(f.name)
        sys.exit(code)
