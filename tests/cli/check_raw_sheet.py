"""Checks the raw component sheet of a workbook as openpyxl sees it.

usage: check_raw_sheet.py BOOK.xlsx EXPECTED_ROWS FIRST_DESIGNATOR FIRST_FOOTPRINT
Exits 0 when every check holds, else prints what failed and exits 1.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import xlsx_well_formed  # noqa: E402

import openpyxl

path, rows, first_des, first_fp = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
failures = []


def check(cond, what):
    if not cond:
        failures.append(what)


xlsx_well_formed.check(path)
wb = openpyxl.load_workbook(path)
check(len(wb.worksheets) >= 3, f"{len(wb.worksheets)} sheets")
ws = wb.worksheets[1]
titles = ["No.", "Comment", "Footprint", "Qty", "Designator"]
for col, title in enumerate(titles, 1):
    c = ws.cell(1, col)
    check(c.value == title, f"title {col}: {c.value!r}")
    check(c.font.b, f"title {col} not bold")
    check(c.fill.fgColor.rgb in ("FFFF6464", "00FF6464"), f"title {col} fill {c.fill.fgColor.rgb}")
check(ws.max_row >= rows + 1, f"max_row {ws.max_row}")
for r in range(2, rows + 2):
    check(ws.cell(r, 1).value in (str(r - 1), r - 1), f"row {r} number {ws.cell(r, 1).value!r}")
    check(ws.cell(r, 5).value not in (None, ""), f"row {r} has no designator")
for r in range(1, rows + 2):
    for col in range(1, 6):
        b = ws.cell(r, col).border
        for side in (b.left, b.right, b.top, b.bottom):
            check(side is not None and side.style is not None, f"cell {ws.cell(r, col).coordinate} lacks a border")
check(ws.cell(2, 5).value == first_des, f"first designator {ws.cell(2, 5).value!r}")
fp = ws.cell(2, 3)
check(fp.value == first_fp and isinstance(fp.value, str), f"first footprint {fp.value!r} ({type(fp.value).__name__})")
check(ws.cell(2, 3).number_format == "@", f"footprint format {ws.cell(2, 3).number_format!r}")

if failures:
    print("\n".join(failures[:20]))
    sys.exit(1)
print("ok")
