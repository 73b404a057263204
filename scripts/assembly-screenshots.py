#!/usr/bin/python3
"""Screenshots of assembly views in headless Chromium, for the README:

    scripts/assembly-screenshots.py OUTDIR PAGE.html ...

For each page NAME.html: OUTDIR/NAME-top.png, NAME-bottom.png and NAME-group.png (the largest
group highlighted, both sides shown); for a page made with --profile also NAME-designed.png and
NAME-house.png, the top zoomed in on its corrected parts as designed and as the house reads them.
"""

import asyncio
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "support"))

import chromium  # noqa: E402


async def house_shots(page, stem):
    """The corrected parts of the top side, zoomed in, in either reading."""
    await page.reload()
    await page.click_element('#sides button[data-side="front"]')
    await page.eval("assemblyView.fit()")
    boxes = await page.eval("assemblyView.partBoxes()")
    turned = [n for n in boxes if boxes[n][4] == 0 and (await page.eval(
        "assemblyView.house.marks(%r).corrected" % n))]
    if not turned:
        return
    x = sum((boxes[n][0] + boxes[n][2]) / 2 for n in turned) / len(turned)
    y = sum((boxes[n][1] + boxes[n][3]) / 2 for n in turned) / len(turned)
    at = await page.eval("assemblyView.pageCoordinates(%f, %f, 0)" % (x, y))
    for _ in range(3):
        await page.send("Input.dispatchMouseEvent", type="mouseWheel", x=at[0], y=at[1], deltaX=0, deltaY=-200)
    for mode in ("design", "house"):
        await page.click_element('#modes button[data-mode="%s"]' % mode)
        await asyncio.sleep(0.2)
        await page.screenshot(stem + ("-designed.png" if mode == "design" else "-house.png"))


async def main(out, pages):
    browser = await chromium.start()
    try:
        for path in pages:
            name = os.path.splitext(os.path.basename(path))[0]
            page = await browser.page(1280, 760)
            await page.set_dark(False)
            await page.open("file://" + os.path.abspath(path))
            await page.click_element('#sides button[data-side="front"]')
            await page.eval("assemblyView.fit()")
            await asyncio.sleep(0.2)
            await page.screenshot(os.path.join(out, name + "-top.png"))
            await page.click_element('#sides button[data-side="back"]')
            await asyncio.sleep(0.2)
            await page.screenshot(os.path.join(out, name + "-bottom.png"))
            lines = await page.eval("assemblyView.lines()")
            big = max(range(len(lines)), key=lambda i: len(lines[i]["refs"]))
            await page.click_element('#sides button[data-side="both"]')
            await page.eval("assemblyView.fit()")
            await page.click_element('tbody tr.line[data-line="%d"] td.value' % big)
            await asyncio.sleep(0.2)
            await page.screenshot(os.path.join(out, name + "-group.png"))
            if await page.eval("!!assemblyView.house"):
                await house_shots(page, os.path.join(out, name))
            if page.errors:
                print("%s: %s" % (path, page.errors))
    finally:
        await browser.close()


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    asyncio.run(main(sys.argv[1], sys.argv[2:]))
