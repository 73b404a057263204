#!/usr/bin/python3
"""Prints what tests/bom/workbook_cells.py leaves out: for each sheet named, its merged ranges in
file order and its auto filter. Usage: sheet_layout.py FILE.xlsx SHEET ..."""
import sys

import openpyxl

if len(sys.argv) < 3:
    sys.exit(__doc__)
wb = openpyxl.load_workbook(sys.argv[1])
for name in sys.argv[2:]:
    ws = wb[name]
    print("%s merges: %s" % (name, " ".join(str(r) for r in ws.merged_cells.ranges)))
    print("%s filter: %s" % (name, ws.auto_filter.ref))
