#!/usr/bin/python3
"""Screenshots of assembly views in headless Chromium, for the README:

    scripts/assembly-screenshots.py OUTDIR PAGE.html ...

For each page NAME.html: OUTDIR/NAME-top.png, NAME-bottom.png and NAME-group.png (the largest
group highlighted, both sides shown).
"""

import asyncio
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "support"))

import chromium  # noqa: E402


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
            if page.errors:
                print("%s: %s" % (path, page.errors))
    finally:
        await browser.close()


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    asyncio.run(main(sys.argv[1], sys.argv[2:]))
