#!/usr/bin/python3
"""Prints the sheets of a diff's workbook as openpyxl reads them: the sheet names, then for each
sheet its setup (filter, print titles, header) and one line a row: the fill of its cells (one
colour, or "mixed"), then the cells, texts in double quotes, numbers bare with a "#" (an int or
float), empty cells as nothing. Usage: diff_rows.py FILE.xlsx"""
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import xlsx_well_formed  # noqa: E402

import openpyxl


def shown(v):
    if v is None:
        return ""
    if isinstance(v, str):
        return json.dumps(v, ensure_ascii=False)
    if isinstance(v, bool):
        return "bool " + str(v)
    if isinstance(v, (int, float)):
        return "#" + ("%d" % v if float(v).is_integer() else repr(v))
    return type(v).__name__ + " " + str(v)


def fill(c):
    if c.fill is None or c.fill.fill_type != "solid":
        return "-"
    return str(c.fill.fgColor.rgb)[-6:]


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    xlsx_well_formed.check(sys.argv[1])
    wb = openpyxl.load_workbook(sys.argv[1])
    print("sheets: " + ", ".join(wb.sheetnames))
    for ws in wb.worksheets:
        print("%s: filter %s, titles %s, header %s" % (ws.title, ws.auto_filter.ref, ws.print_title_rows,
                                                       ws.oddHeader.left.text))
        for row in ws.iter_rows():
            fills = {fill(c) for c in row}
            cells = "|".join(shown(c.value) for c in row)
            bold = " bold" if row[0].font is not None and row[0].font.b else ""
            print("%s %d %s%s: %s" % (ws.title, row[0].row, fills.pop() if len(fills) == 1 else "mixed", bold, cells))


main()
