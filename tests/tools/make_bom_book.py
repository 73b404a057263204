"""Writes a workbook as a user's spreadsheet tool would, for the write-back commands to read.

usage: make_bom_book.py BOOK.xlsx SHEET ROWS_JSON [first]
ROWS_JSON is a list of rows from row 1, each a list of cells (text, number or null). SHEET becomes
the second sheet and the active one, after a sheet "Other" holding a decoy row; with "first" it
is the first sheet, as Compare reads a BOM.
"""
import json
import sys

import openpyxl

path, name, rows = sys.argv[1], sys.argv[2], json.loads(sys.argv[3])
first = len(sys.argv) > 4 and sys.argv[4] == "first"
wb = openpyxl.Workbook()
wb.active.title = "Other"
wb.active.append(["1", "WRONG", "", "1", "R1"])
ws = wb.create_sheet(name, 0 if first else 1)
for row in rows:
    ws.append(row)
wb.active = wb.worksheets.index(ws)
wb.save(path)
