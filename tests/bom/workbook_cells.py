#!/usr/bin/python3
"""Prints a workbook as openpyxl reads it: the sheet names in order, then one line per non-empty
cell of each sheet named: SHEET!ADDRESS VALUE [bold] [fill=RRGGBB], texts in double quotes,
numbers bare. Usage: workbook_cells.py FILE.xlsx [SHEET ...]"""
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import xlsx_well_formed  # noqa: E402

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
    xlsx_well_formed.check(sys.argv[1])
    wb = openpyxl.load_workbook(sys.argv[1])
    print("sheets: " + ", ".join(wb.sheetnames))
    for name in sys.argv[2:]:
        for row in wb[name].iter_rows():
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
