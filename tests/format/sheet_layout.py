#!/usr/bin/python3
"""Prints a workbook as openpyxl reads it: the sheet names in order; for each sheet named, its
merged ranges in file order and its auto filter; then one line per non-empty cell:
SHEET!ADDRESS VALUE [bold] [fill=RRGGBB], texts in double quotes, numbers bare.
Usage: sheet_layout.py FILE.xlsx [SHEET ...]"""
import json
import sys

import openpyxl


def shown(v):
    if isinstance(v, str):
        return json.dumps(v, ensure_ascii=False)
    if isinstance(v, float) and v.is_integer():
        return str(int(v))
    return str(v)


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    wb = openpyxl.load_workbook(sys.argv[1])
    print("sheets: " + ", ".join(wb.sheetnames))
    for name in sys.argv[2:]:
        ws = wb[name]
        print("%s merges: %s" % (name, " ".join(str(r) for r in ws.merged_cells.ranges)))
        print("%s filter: %s" % (name, ws.auto_filter.ref))
        for row in ws.iter_rows():
            for c in row:
                if c.value is None:
                    continue
                line = "%s!%s %s" % (name, c.coordinate, shown(c.value))
                if c.font is not None and c.font.b:
                    line += " bold"
                if c.fill is not None and c.fill.fill_type == "solid":
                    line += " fill=" + str(c.fill.fgColor.rgb)[-6:]
                print(line)


main()
