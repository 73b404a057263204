#!/usr/bin/python3
"""Checks the BOM sheets of a workbook as openpyxl reads them, on every row below the titles:
column A holds a serial number (a number) or a heading (a text that does not read as a number),
column D a quantity (a number), columns B, C and E onward texts. Prints one line per cell that breaks
this, then "SHEET: N rows" for each sheet named. Usage: bom_cell_kinds.py FILE.xlsx SHEET ..."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import xlsx_well_formed  # noqa: E402

import openpyxl


def is_number(v):
    return isinstance(v, (int, float)) and not isinstance(v, bool)


def reads_as_number(text):
    try:
        float(text)
        return True
    except ValueError:
        return False


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    xlsx_well_formed.check(sys.argv[1])
    wb = openpyxl.load_workbook(sys.argv[1])
    for name in sys.argv[2:]:
        ws = wb[name]
        rows = 0
        for row in ws.iter_rows(min_row=2):
            rows += 1
            for c in row:
                v = c.value
                if v is None:
                    continue
                where = "%s!%s %r" % (name, c.coordinate, v)
                if c.column == 1:
                    if not is_number(v) and not (isinstance(v, str) and not reads_as_number(v)):
                        print(where + ": neither a serial number nor a heading")
                elif c.column == 4:
                    if not is_number(v):
                        print(where + ": a quantity that is not a number")
                elif not isinstance(v, str):
                    print(where + ": a text cell that is not text")
        print("%s: %d rows" % (name, rows))


main()
