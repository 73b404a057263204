#!/usr/bin/python3
"""Frame times of an assembly view in headless Chromium:

    bench/assembly_frames.py PAGE.html [FRAMES]

Draws the board FRAMES times (default 40) at the fitted view and zoomed in, each frame after a
zoom step and with the canvas flushed to its pixels, every fifth with its paths made anew (as
after a click on a line), and prints the median and the slowest frame in milliseconds.
"""

import asyncio
import os
import statistics
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "support"))

import chromium  # noqa: E402


async def main(path, frames):
    browser = await chromium.start()
    try:
        page = await browser.page(1400, 900)
        await page.open("file://" + os.path.abspath(path))
        parts = await page.eval("JSON.parse(document.getElementById('board-data').textContent).parts.length")
        for side in ("front", "both"):
            await page.eval("assemblyView.setSide(%r); assemblyView.fit()" % side)
            times = await page.eval("assemblyView.timeFrames(%d)" % frames)
            print("%s: %d parts, %s view: median %.1f ms, slowest %.1f ms a frame (%d frames)" % (
                os.path.basename(path), parts, side, statistics.median(times), max(times), frames))
        if page.errors:
            print("errors: %s" % page.errors)
    finally:
        await browser.close()


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    asyncio.run(main(sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 40))
