"""Opens assembly views made with a profile in headless Chromium and checks the preview of the
house's reading, as the user switches to it.

    check_house_preview.py PAGES.json

PAGES lists them: [{"page": "board-generic.html", "profile": "generic"}, ...], each a view of
tests/data/pads_layout_freepcb_style_values_in_part_types.asc with the rules SOD123 -> 180 and
XTAL* -> 180 (U1 carries its own "Rotation Offset" of -90). For each page: as designed, every
pin 1 mark is on the part's pad 1; after a click on "As the house reads it", a part the rules
turned has its pin 1 mark where the corrected rotation puts it (Y1's on pad 3, D1's and the
bottom D2's on pad 2), the others stay as designed, the turned ones are outlined, and the mark is
drawn where the page says. Exit 0 when all hold, 1 when one fails, 77 when Chromium cannot run.
"""

import asyncio
import json
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))

import chromium  # noqa: E402

SKIP = 77
NEAR = 0.05  # mil: the files' figures are rounded to a thousandth of a millimetre at worst

# The corrections of the test's rules, by part: degrees, turned in the part's own frame.
TURNED = {"D1": 180, "D2": 180, "Y1": 180, "U1": -90}
# The designed pad the pin 1 mark of a turned part lands on, counted from 1.
LANDS_ON = {"D1": 2, "D2": 2, "Y1": 3}
PIN_ONE_COLOUR = (0xFF, 0x3B, 0xD4)


def close(a, b, tol=NEAR):
    return a is not None and b is not None and math.hypot(a[0] - b[0], a[1] - b[1]) <= tol


def turned_about(point, centre, degrees, bottom):
    """A point of the part turned in the part's own frame: seen from the top, the other way below."""
    a = math.radians(-degrees if bottom else degrees)
    dx, dy = point[0] - centre[0], point[1] - centre[1]
    return (centre[0] + dx * math.cos(a) - dy * math.sin(a), centre[1] + dx * math.sin(a) + dy * math.cos(a))


async def check_page(browser, entry, failures):
    page = await browser.page(1280, 760)
    await page.set_dark(False)
    url = "file://" + os.path.abspath(entry["page"])
    await page.open(url)
    name = entry["profile"]

    def fail(what):
        failures.append("%s: %s" % (name, what))

    if await page.eval("document.getElementById('modes').hidden"):
        fail("the switch between the readings is hidden")
    if await page.eval("assemblyView.house.profile") != name:
        fail("the page names another profile")
    if await page.eval("assemblyView.house.mode()") != "design":
        fail("the page does not open as designed")

    async def marks(ref):
        return await page.eval("assemblyView.house.marks(%s)" % json.dumps(ref))

    pads = {}
    designed = {}
    for ref in ["R1", "R3", "D1", "D2", "Y1", "U1", "Q1", "J1"]:
        pads[ref] = await page.eval("assemblyView.house.designedPads(%s)" % json.dumps(ref))
        designed[ref] = await marks(ref)
        if not close(designed[ref]["pinOne"], pads[ref][0]):
            fail("%s: as designed, the pin 1 mark %s is not on pad 1 %s" % (ref, designed[ref]["pinOne"], pads[ref][0]))
        if bool(designed[ref]["corrected"]) != (ref in TURNED):
            fail("%s: outlined %r" % (ref, designed[ref]["corrected"]))
    if not close(designed["R1"]["centre"], (1000, 1000)):
        fail("R1's centre %s is not the middle of its pads" % designed["R1"]["centre"])
    if not close(designed["J1"]["centre"], (2450, 1000)):
        fail("J1's centre %s is not the middle of its pads, off its origin at pin 1" % designed["J1"]["centre"])

    await page.click_element('#modes button[data-mode="house"]')
    if await page.eval("assemblyView.house.mode()") != "house":
        fail("a click on \"As the house reads it\" did not switch")
    for ref, before in designed.items():
        now = await marks(ref)
        bottom = before["side"] == 1
        if now["side"] != before["side"]:
            fail("%s: on side %s as the house reads it, %s as designed" % (ref, now["side"], before["side"]))
        if not close(now["centre"], before["centre"]):
            fail("%s: the centre moved from %s to %s" % (ref, before["centre"], now["centre"]))
        want = turned_about(pads[ref][0], before["centre"], TURNED.get(ref, 0), bottom)
        if not close(now["pinOne"], want):
            fail("%s: the pin 1 mark is at %s, the corrected rotation puts it at %s" % (ref, now["pinOne"], want))
        if ref in LANDS_ON:
            nearest = min(range(len(pads[ref])), key=lambda k: math.hypot(pads[ref][k][0] - now["pinOne"][0],
                                                                         pads[ref][k][1] - now["pinOne"][1]))
            if nearest + 1 != LANDS_ON[ref]:
                fail("%s: the pin 1 mark lands on pad %d, not %d" % (ref, nearest + 1, LANDS_ON[ref]))
        axis = turned_about((before["axis"][0], before["axis"][1]), (0, 0), TURNED.get(ref, 0), bottom)
        if not close(now["axis"], axis, 1e-6):
            fail("%s: the arrow points along %s, not %s" % (ref, now["axis"], axis))

    # The mark is drawn where the page says it is: Y1's pin 1 on the top side.
    await page.click_element('#sides button[data-side="front"]')
    await page.eval("assemblyView.fit()")
    await page.eval("new Promise(function (r) { requestAnimationFrame(function () { requestAnimationFrame(r); }); })")
    y1 = await marks("Y1")
    at = await page.eval("assemblyView.pageCoordinates(%f, %f, 0)" % (y1["pinOne"][0], y1["pinOne"][1]))
    pixel = await page.eval(
        "(function(){var c=document.getElementById('canvas'),r=c.getBoundingClientRect(),"
        "d=window.devicePixelRatio||1;return Array.from(c.getContext('2d').getImageData("
        "Math.round((%f-r.left)*d),Math.round((%f-r.top)*d),1,1).data).slice(0,3);})()" % (at[0], at[1]))
    if any(abs(pixel[k] - PIN_ONE_COLOUR[k]) > 40 for k in range(3)):
        fail("Y1's pin 1 mark is not drawn at %s: the canvas shows %s there" % (at, pixel))

    await page.click_element('#modes button[data-mode="design"]')
    if not close((await marks("Y1"))["pinOne"], pads["Y1"][0]):
        fail("back as designed, Y1's pin 1 mark is not on pad 1")
    for e in page.errors:
        fail("the page logged: %s" % e)
    for r in page.requests:
        if not r.startswith("file://") and not r.startswith("data:"):
            fail("the page asked the network for %s" % r)


async def main(pages):
    try:
        browser = await chromium.start()
    except chromium.NoBrowser as e:
        print(e)
        return SKIP
    failures = []
    try:
        for entry in pages:
            await check_page(browser, entry, failures)
    finally:
        await browser.close()
    for f in failures:
        print("FAIL " + f)
    print("%d pages checked" % len(pages))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(asyncio.run(main(json.load(open(sys.argv[1])))))
