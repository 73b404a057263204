#!/usr/bin/python3
"""Checks a workbook printed to PDF by LibreOffice, page by page, against the workbook:
every page is headed by the design's name and its sheet's name, starts with the sheet's title
row and ends with "page N of M" counting the PDF's pages; on the sheets named after --whole, every
title of the row is on every page (the sheet is one page wide), and on "BOM Report" pages each
group's value, decal and quantity stand on one line with its designators.
Prints "ok" and the pages of each sheet, or what is wrong.
Usage: printed_pages.py FILE.pdf FILE.xlsx DESIGN [--whole SHEET ...]"""
import re
import subprocess
import sys

import openpyxl

if len(sys.argv) < 4:
    sys.exit(__doc__)
pdf, xlsx, design = sys.argv[1:4]
whole = sys.argv[5:] if len(sys.argv) > 4 and sys.argv[4] == "--whole" else []
wb = openpyxl.load_workbook(xlsx)
count = int(re.search(r"Pages:\s+(\d+)", subprocess.run(["pdfinfo", pdf], capture_output=True, text=True,
                                                          check=True).stdout).group(1))
text = subprocess.run(["pdftotext", "-layout", pdf, "-"], capture_output=True, text=True, check=True).stdout
pages = text.split("\f")
if pages and not pages[-1].strip():
    pages.pop()
faults = []
if len(pages) != count:
    faults.append("pdftotext gives %d pages, pdfinfo %d" % (len(pages), count))
by_sheet = {}
bom_lines = []
for n, page in enumerate(pages, 1):
    lines = [l.strip() for l in page.splitlines() if l.strip()]
    if len(lines) < 3:
        faults.append("page %d: %d lines" % (n, len(lines)))
        continue
    sheet = next((ws for ws in wb if lines[0].startswith(design) and lines[0].endswith(ws.title)), None)
    if sheet is None:
        faults.append("page %d: header %r names no sheet of %s" % (n, lines[0], design))
        continue
    by_sheet[sheet.title] = by_sheet.get(sheet.title, 0) + 1
    if not re.search(r"page %d of %d$" % (n, count), lines[-1]):
        faults.append("page %d: footer %r" % (n, lines[-1]))
    titles = [str(c.value) for c in sheet[1] if c.value not in (None, "")]
    if not lines[1].startswith(titles[0]):
        faults.append("page %d (%s): starts with %r, not the title row" % (n, sheet.title, lines[1]))
    if sheet.title in whole:
        at = 0
        for t in titles:
            at = lines[1].find(t, at)
            if at < 0:
                faults.append("page %d (%s): title %r is not on the page" % (n, sheet.title, t))
                break
    if sheet.title == "BOM Report":
        bom_lines += lines[2:-1]
if "BOM Report" in wb.sheetnames:
    # The value, decal and quantity of a group and the start of a line of its designators, on
    # one line: a spreadsheet breaks a list without spaces where the column ends, so the line may
    # begin inside a designator.
    for row in wb["BOM Report"].iter_rows(min_row=2, values_only=True):
        value, decal, qty, names = (str(x) if x is not None else "" for x in row[1:5])
        if not names:
            continue
        beside = re.compile(r"(^|\s)%s\s+%s\s+%s\s+(\S+)" % (re.escape(value), re.escape(decal), re.escape(qty)))
        if not any((m := beside.search(l)) and m.group(2) in names for l in bom_lines):
            faults.append("BOM Report: no line holds %s %s %s with its designators %s..." % (value, decal, qty,
                                                                                          names[:30]))
for f in faults[:20]:
    print(f)
if not faults:
    print("ok " + " ".join("%s=%d" % (k, v) for k, v in by_sheet.items()))
