#!/usr/bin/python3
"""Prints the Compare sheet of a workbook as openpyxl reads it: the sheet names, the header row,
then each cell filled with the mismatch colour as COLUMN:DESIGNATOR (the designator of its block
on that row), sorted, and the rows whose two designators are both filled but differ.
Usage: compare_marks.py FILE.xlsx"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import xlsx_well_formed  # noqa: E402

import openpyxl

MISMATCH = "FF6464"
HEADER = "DCDCDC"


def fill(c):
    if c.fill is None or c.fill.fill_type != "solid":
        return ""
    return str(c.fill.fgColor.rgb)[-6:]


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    xlsx_well_formed.check(sys.argv[1])
    wb = openpyxl.load_workbook(sys.argv[1])
    print("sheets: " + ", ".join(wb.sheetnames))
    ws = wb["Compare"]
    head = [ws.cell(1, c) for c in range(1, 9)]
    print("header: " + "|".join(c.value or "" for c in head))
    print("header look: " + " ".join(
        "%s%s%s" % (fill(c), " bold" if c.font.b else "", " %g" % c.font.sz) for c in head[:1]))
    marks, misaligned = [], []
    for r in range(2, ws.max_row + 1):
        bom, design = ws.cell(r, 2).value, ws.cell(r, 6).value
        if bom and design and bom != design:
            misaligned.append(str(r))
        for c in range(1, 9):
            if fill(ws.cell(r, c)) == MISMATCH:
                who = bom if c < 5 else design
                marks.append("%s:%s" % ("ABCDEFGH"[c - 1], who or ""))
    print("marked: " + " ".join(sorted(marks)))
    print("misaligned rows: " + " ".join(misaligned))
    print("filter: " + str(ws.auto_filter.ref))


main()
