#!/usr/bin/python3
"""Checks an export's two files against the board they came from, as an assembly house's tools
read them (Python's csv module), with what this script works out from the board file itself.

    check_assembly_files.py BOARD.asc WORKBOOK.xlsx BOM PLACEMENT PROFILE [options]

  --rotations FILE   rules pattern,rotation,dx,dy applied (a part's "Rotation Offset" first)
  --virtual P,Q      designators no machine places; parts without pads are not placed either
  --dnp V,W          values not fitted besides NC, DNP, DNI, NF, NP

From the board: each part's decal, its pads' box (terminals and mounting-side pad stacks) and
the middle of that box turned and mirrored as the part is placed; its own Value attribute (or its
part type's) and fit attributes. From the workbook: the BOM Report's value of each designator.
Prints one line per check and exits 1 when one fails.
"""

import argparse
import csv
import fnmatch
import math
import re
import sys

import openpyxl

# The profiles' forms, written here from what each house documents, not from the program.
PROFILES = {
    "generic": dict(bom=["Comment", "Designator", "Footprint", "Quantity"],
                    pos=["Designator", "Mid X", "Mid Y", "Layer", "Rotation"], sep=",", mark=(True, True),
                    unit="mm", suffix="mm", sides=("Top", "Bottom"), below=lambda r: r, upper=False,
                    dnp_bom=True, dnp_pos=False, x="Mid X", y="Mid Y", side="Layer", rot="Rotation",
                    ref="Designator", comment=None),
    "jlcpcb": dict(bom=["Comment", "Designator", "Footprint", "LCSC Part #"],
                   pos=["Designator", "Mid X", "Mid Y", "Layer", "Rotation"], sep=",", mark=(True, True),
                   unit="mm", suffix="mm", sides=("Top", "Bottom"), below=lambda r: -r, upper=True,
                   dnp_bom=False, dnp_pos=False, x="Mid X", y="Mid Y", side="Layer", rot="Rotation",
                   ref="Designator", comment=None),
    "macrofab": dict(bom=["Designator", "Quantity", "Value", "Footprint", "MPN"],
                     pos=["Designator", "X-Loc", "Y-Loc", "Rotation", "Side", "Type", "X-Size", "Y-Size", "Value",
                          "Footprint", "Populate", "MPN"], sep="\t", mark=(True, False),
                     unit="mil", suffix="", sides=("1", "2"), below=lambda r: -r, upper=False,
                     dnp_bom=False, dnp_pos=True, x="X-Loc", y="Y-Loc", side="Side", rot="Rotation",
                     ref="Designator", comment="Value"),
    "kicad": dict(bom=["Comment", "Designator", "Footprint", "Quantity"],
                  pos=["Ref", "Val", "Package", "PosX", "PosY", "Rot", "Side"], sep=",", mark=(True, False),
                  unit="mm", suffix="", sides=("top", "bottom"), below=lambda r: 180 - r, upper=False,
                  dnp_bom=True, dnp_pos=False, x="PosX", y="PosY", side="Side", rot="Rot", ref="Ref",
                  comment="Val"),
}
BOM_COMMENT = {"generic": "Comment", "jlcpcb": "Comment", "macrofab": "Value", "kicad": "Comment"}
DNP_VALUES = {"NC", "DNP", "DNI", "NF", "NP"}

failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
    return ok


# ---- The board, read here ----------------------------------------------------------------------

def board_of(path):
    lines = open(path, encoding="latin-1").read().splitlines()
    head = lines[0]
    m = re.match(r"!PADS-\w+-V([\d.]+)-(\w+)", head)
    version, units = float(m.group(1)), m.group(2)
    label_lines = 2 if version < 6 else 3
    sections = {}
    name = None
    for line in lines[1:]:
        s = re.match(r"\*([A-Z]+)\*", line)
        if s and s.group(1) != "REMARK":
            name = s.group(1)
            sections.setdefault(name, [])
            continue
        if name and not line.startswith("*REMARK*") and line.strip():
            sections[name].append(line)

    def mm(v, metric_decal=None):
        if units == "BASIC":
            return v / 1500000.0
        if units == "MILS":
            return v if metric_decal else v * 0.0254
        if units == "METRIC":
            return v * 0.0254 if metric_decal is False else v
        return v * 25.4  # INCHES

    decals = {}
    it = iter(sections.get("PARTDECAL", []))
    for line in it:
        t = line.split()
        name, metric = t[0], t[1] == "M"
        pieces, terms, stacks, texts, labels = (int(x) for x in t[4:9])
        for _ in range(pieces):
            corners = int(next(it).split()[1])
            for _ in range(corners):
                next(it)
        for _ in range((texts + labels) * label_lines):
            next(it)
        terminals = []
        for _ in range(terms):
            tt = next(it).split()
            first = tt[0][1:]
            xy = [first, tt[1]] if first else tt[1:3]
            terminals.append((float(xy[0]), float(xy[1])))
        pads = {}
        for _ in range(stacks):
            st = next(it).split()
            pin, n = int(st[1]), int(st[2])
            got = None
            for _ in range(n):
                lt = next(it).split()
                if got is None and lt[0] == "-2" and lt[2] in ("R", "S", "A", "OF", "RF"):
                    got = lt
            pads[pin] = got
        scale = (lambda v: mm(v, metric))
        decals[name] = dict(terminals=[(scale(x), scale(y)) for x, y in terminals],
                            pads={k: v for k, v in pads.items()}, scale=scale)

    # A part type's line: NAME DECALS ... with no pin entry ("1.0.U.AN") on it.
    types = {}
    for line in sections.get("PARTTYPE", []):
        t = line.split()
        if len(t) >= 5 and t[0] not in ("G", "SIGPIN", "TIMESTAMP") and not any("." in v for v in t[2:]):
            types.setdefault(t[0], t[1].split(":"))

    parts = []
    for line in sections.get("PART", []):
        t = line.split()
        if len(t) < 12 or not re.match(r"^-?[\d.]+$", t[2]) or t[5] not in ("U", "G") or t[6] not in ("N", "M"):
            continue
        ptype, _, decal = t[1].partition("@")
        if not decal:
            alts = types.get(ptype, [""])
            decal = alts[min(int(t[7]), len(alts) - 1)]
        parts.append(dict(ref=t[0], type=ptype, decal=decal, x=mm(float(t[2])), y=mm(float(t[3])),
                          ori=float(t[4]), bottom=t[6] == "M", attrs={}))

    # ATTRIBUTE VALUES { PART ref { name value } PARTTYPE name { ... } }
    own, typed = {}, {}
    values, depth, target, owner = False, 0, None, None
    for line in sections.get("MISC", []):
        s = line.strip()
        if s == "ATTRIBUTE VALUES":
            values, depth = True, 0
        elif not values:
            continue
        elif s == "{":
            depth += 1
        elif s == "}":
            depth -= 1
            if depth <= 1:
                target = None
            if depth == 0:
                values = False
        elif depth == 1:
            kind, _, name = s.partition(" ")
            target = own if kind == "PART" else typed if kind == "PARTTYPE" else None
            owner = name
            if target is not None:
                target.setdefault(owner, {})
        elif depth == 2 and target is not None:
            q = re.match(r'^"([^"]*)" ?(.*)$', line) or re.match(r"^(\S+) ?(.*)$", line)
            target[owner][q.group(1).lower()] = q.group(2)
    for p in parts:
        p["attrs"] = dict(typed.get(p["type"], {}))
        p["attrs"].update(own.get(p["ref"], {}))
    return parts, decals


def pad_extent(pad, scale):
    """Half extents of a pad's copper in its own frame, turned by its angle: (cx, cy, hl, hw, r, a)."""
    shape, size = pad[2], scale(float(pad[1]))
    nums = [float(v) for v in pad[3:] if re.match(r"^-?[\d.]+$", v)]
    if shape in ("R", "A"):
        return 0, 0, 0, 0, size / 2, 0
    if shape == "S":
        corner = scale(nums[0]) if len(nums) >= 2 else 0
        return 0, 0, size / 2 - corner, size / 2 - corner, corner, 0
    angle, length, offset = nums[0], scale(nums[1]), scale(nums[2])
    a = math.radians(angle)
    cx, cy = math.cos(a) * offset, math.sin(a) * offset
    if shape == "OF":
        return cx, cy, max(0, length / 2 - size / 2), 0, size / 2, angle
    corner = scale(nums[3]) if len(nums) >= 5 else 0
    return cx, cy, length / 2 - corner, size / 2 - corner, corner, angle


def own_box(decal):
    box = None
    for k, (tx, ty) in enumerate(decal["terminals"]):
        pad = decal["pads"].get(k + 1) or decal["pads"].get(0)
        if pad is None:
            ext = (0, 0, 0, 0, 0, 0)
        else:
            ext = pad_extent(pad, decal["scale"])
        cx, cy, hl, hw, r, angle = ext
        a = math.radians(angle)
        ex = abs(math.cos(a)) * hl + abs(math.sin(a)) * hw + r
        ey = abs(math.sin(a)) * hl + abs(math.cos(a)) * hw + r
        x, y = tx + cx, ty + cy
        b = (x - ex, y - ey, x + ex, y + ey)
        box = b if box is None else (min(box[0], b[0]), min(box[1], b[1]), max(box[2], b[2]), max(box[3], b[3]))
    return box


def placed(p, dx, dy, extra=0.0):
    """A point of the part's own frame on the board: mirrored in X on the bottom, turned the other way."""
    theta = math.radians(-p["ori"] if p["bottom"] else p["ori"])
    u = -dx if p["bottom"] else dx
    return (p["x"] + u * math.cos(theta) - dy * math.sin(theta), p["y"] + u * math.sin(theta) + dy * math.cos(theta))


def correction(p, rules):
    if p["attrs"].get("rotation offset", "").strip():
        f = [v.strip() for v in p["attrs"]["rotation offset"].split(",")] + ["0", "0"]
        return float(f[0]), float(f[1] or 0), float(f[2] or 0)
    for pattern, rot, dx, dy in rules:
        for text in (p["decal"], p["type"]):
            if text and fnmatch.fnmatchcase(text.upper(), pattern.upper()):
                return rot, dx, dy
    return 0.0, 0.0, 0.0


def not_fitted(p, dnp):
    value = p["attrs"].get("value")
    if value is not None and value.strip().upper() in dnp:
        return True
    for name, v in p["attrs"].items():
        n, v = name.replace(" ", "").upper(), v.strip().upper()
        if n == "DNP" and v in ("YES", "Y", "TRUE", "1", "X", "DNP"):
            return True
        if n in ("FITTED", "POPULATE") and v in ("NO", "N", "FALSE", "0", "DNP", "NF"):
            return True
    return False


# ---- The files, as a house's tools read them ---------------------------------------------------

def records(path, sep, mark):
    raw = open(path, "rb").read()
    check(raw.startswith(b"\xef\xbb\xbf") == mark, "%s: byte-order mark %s" % (path, "expected" if mark else "not expected"))
    check(raw.count(b"\n") == raw.count(b"\r\n") and raw.endswith(b"\r\n"), "%s: every line ends in CR LF" % path)
    with open(path, encoding="utf-8-sig", newline="") as f:
        return list(csv.reader(f, delimiter=sep, strict=True))


def number(text, suffix, what):
    if suffix:
        check(text.endswith(suffix), "%s: %r ends in %r" % (what, text, suffix))
        text = text[: -len(suffix)] if text.endswith(suffix) else text
    else:
        check(re.match(r"^-?\d+(\.\d+)?$", text) is not None, "%s: %r is a bare number" % (what, text))
    decimals = len(text.split(".")[1]) if "." in text else 0
    return float(text), 0.5 * 10 ** -decimals + 1e-9


def angle_diff(a, b):
    d = (a - b) % 360
    return min(d, 360 - d)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("board")
    ap.add_argument("workbook")
    ap.add_argument("bom")
    ap.add_argument("placement")
    ap.add_argument("profile")
    ap.add_argument("--rotations")
    ap.add_argument("--virtual", default="")
    ap.add_argument("--dnp", default="")
    a = ap.parse_args()
    prof = PROFILES[a.profile]
    dnp = DNP_VALUES | {v.strip().upper() for v in a.dnp.split(",") if v.strip()}
    virtual = [v.strip() for v in a.virtual.split(",") if v.strip()]
    rules = []
    if a.rotations:
        for row in csv.reader(open(a.rotations, encoding="utf-8")):
            if not row or row[0].startswith("#") or row[0].strip().lower() == "pattern":
                continue
            row = [c.strip() for c in row] + ["0", "0"]
            rules.append((row[0], float(row[1]), float(row[2] or 0), float(row[3] or 0)))

    parts, decals = board_of(a.board)
    case = (lambda d: d.upper()) if prof["upper"] else (lambda d: d)

    # The BOM Report's value of each designator.
    sheet = openpyxl.load_workbook(a.workbook)["BOM Report"]
    bom_value = {}
    for row in sheet.iter_rows(min_row=2, values_only=True):
        if row[4]:
            for d in str(row[4]).split(","):
                bom_value[d.strip()] = "" if row[1] is None else str(row[1])

    expect_fitted, expect_dnp = set(), set()
    for p in parts:
        d = decals.get(p["decal"])
        p["virtual"] = not d or not d["terminals"] or any(fnmatch.fnmatchcase(p["ref"].upper(), v.upper()) for v in virtual)
        if p["virtual"]:
            continue
        (expect_dnp if not_fitted(p, dnp) else expect_fitted).add(case(p["ref"]))

    # The BOM file.
    bom = records(a.bom, ",", True)
    check(bom[0] == prof["bom"], "BOM headings %r" % bom[0])
    ci, di = bom[0].index(BOM_COMMENT[a.profile]), bom[0].index("Designator")
    bom_fitted, bom_dnp = set(), set()
    by_ref = {case(p["ref"]): p for p in parts}
    for row in bom[1:]:
        refs = row[di].split(",")
        dnp_line = row[ci].startswith("DNP")
        check(not dnp_line or prof["dnp_bom"], "BOM: a DNP line %r where the profile leaves them out" % row)
        for r in refs:
            check(r not in bom_fitted and r not in bom_dnp, "BOM: %s twice" % r)
            (bom_dnp if dnp_line else bom_fitted).add(r)
            p = by_ref.get(r)
            if p is None or dnp_line:
                continue
            value = p["attrs"].get("value")
            want = bom_value.get(p["ref"], "") if value else p["type"]
            check(row[ci] == want, "BOM: %s's comment %r, expected %r" % (r, row[ci], want))
    check(bom_fitted == expect_fitted, "BOM fitted: %s" % sorted(bom_fitted ^ expect_fitted))
    if prof["dnp_bom"]:
        check(bom_dnp == expect_dnp, "BOM not fitted: %s" % sorted(bom_dnp ^ expect_dnp))

    # The placement file.
    pos = records(a.placement, prof["sep"], prof["mark"][1])
    check(pos[0] == prof["pos"], "placement headings %r" % pos[0])
    h = {name: k for k, name in enumerate(pos[0])}
    placed_refs, dnp_rows, checked = set(), set(), 0
    for row in pos[1:]:
        ref = row[h[prof["ref"]]]
        if "Populate" in h and row[h["Populate"]] == "0":
            dnp_rows.add(ref)
            continue
        check("Populate" not in h or row[h["Populate"]] == "1", "%s: Populate %r" % (ref, row))
        placed_refs.add(ref)
        p = by_ref[ref]
        side = row[h[prof["side"]]]
        check(side == prof["sides"][1 if p["bottom"] else 0], "%s: side %r" % (ref, side))
        box = own_box(decals[p["decal"]])
        rot, dx, dy = correction(p, rules)
        cx, cy = placed(p, (box[0] + box[2]) / 2 + dx, (box[1] + box[3]) / 2 + dy)
        scale = 1 / 0.0254 if prof["unit"] == "mil" else 1
        x, tx = number(row[h[prof["x"]]], prof["suffix"], ref + " X")
        y, ty = number(row[h[prof["y"]]], prof["suffix"], ref + " Y")
        check(abs(x - cx * scale) <= tx and abs(y - cy * scale) <= ty,
              "%s: at %s, %s; the pads' centre is %.4f, %.4f" % (ref, x, y, cx * scale, cy * scale))
        want = p["ori"] + rot
        if p["bottom"]:
            want = prof["below"](want)
        r, tr = number(row[h[prof["rot"]]], "", ref + " rotation")
        check(0 <= r < 360 and angle_diff(r, want) <= tr, "%s: rotation %s, expected %s" % (ref, r, want % 360))
        if prof["comment"]:
            check(row[h[prof["comment"]]] != "", "%s: an empty comment" % ref)
        checked += 1
    check(placed_refs == expect_fitted, "placed: %s" % sorted(placed_refs ^ expect_fitted))
    check(placed_refs == bom_fitted, "placed and BOM differ: %s" % sorted(placed_refs ^ bom_fitted))
    if prof["dnp_pos"]:
        check(dnp_rows == expect_dnp, "placement rows with Populate 0: %s" % sorted(dnp_rows ^ expect_dnp))
    for f in failures:
        print("FAIL " + f)
    print("%s: %d fitted, %d not fitted, %d placed and checked" % (a.profile, len(expect_fitted), len(expect_dnp), checked))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
