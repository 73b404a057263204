#!/usr/bin/python3
"""Prints what tests/bom/workbook_cells.py leaves out: for each sheet named, its merged ranges in
file order, its auto filter, the widths of its table's columns, the cells with a value whose text does not
stand at the top of the cell, and the cells of its table (the title row down to the last filled
row of column A) without a line on every edge. Usage: sheet_layout.py FILE.xlsx SHEET ..."""
import sys

import openpyxl
from openpyxl.utils import get_column_letter

if len(sys.argv) < 3:
    sys.exit(__doc__)


def listed(cells):
    return " ".join(cells[:8]) + (" ..." if len(cells) > 8 else "") if cells else "none"


wb = openpyxl.load_workbook(sys.argv[1])
for name in sys.argv[2:]:
    ws = wb[name]
    print("%s merges: %s" % (name, " ".join(str(r) for r in ws.merged_cells.ranges)))
    print("%s filter: %s" % (name, ws.auto_filter.ref))
    cols = max((c.column for c in ws[1] if c.value not in (None, "")), default=0)
    cols = max([cols] + [m.max_col for m in ws.merged_cells.ranges if m.min_row == 1 and m.min_col <= cols])
    rows = max((c.row for c in ws["A"] if c.value not in (None, "")), default=0)
    # A run of columns of one width is one entry, keyed by its first column.
    widths = sorted((c, d.width) for d in ws.column_dimensions.values() if d.width and d.customWidth and d.min
                    for c in range(d.min, min(d.max, cols) + 1))
    print("%s widths: %s" % (name, " ".join("%s=%g" % (get_column_letter(c), w) for c, w in widths)))
    print("%s not at the top: %s" % (name, listed([c.coordinate for row in ws.iter_rows() for c in row
                                                    if c.value is not None and c.alignment.vertical != "top"])))
    # A merged cell is one cell: openpyxl gives its inner parts no edges.
    bare = [ws.cell(r, c).coordinate for r in range(1, rows + 1) for c in range(1, cols + 1)
            if not isinstance(ws.cell(r, c), openpyxl.cell.cell.MergedCell) and
            not all(getattr(ws.cell(r, c).border, side).style for side in ("left", "right", "top", "bottom"))]
    print("%s table %s:%s without borders: %s" % (name, "A1", ws.cell(max(rows, 1), max(cols, 1)).coordinate,
                                                  listed(bare)))
