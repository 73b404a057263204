#!/usr/bin/python3
"""Prints each sheet's page setup as openpyxl reads it, one line a sheet:
NAME|paper|orientation|fit to page WxH|title rows|print area|header|footer|gridlines|tall rows
Usage: page_setup.py FILE.xlsx"""
import sys

import openpyxl

if len(sys.argv) != 2:
    sys.exit(__doc__)
wb = openpyxl.load_workbook(sys.argv[1])
for ws in wb:
    ps = ws.page_setup
    fit = ws.sheet_properties.pageSetUpPr
    fitted = "%s x %s" % (ps.fitToWidth or 1, ps.fitToHeight) if fit is not None and fit.fitToPage else "no"
    header = "%s|%s" % (ws.oddHeader.left.text, ws.oddHeader.right.text)
    footer = "%s|%s" % (ws.oddFooter.left.text, ws.oddFooter.right.text)
    tall = ",".join("%d=%g" % (r, d.height) for r, d in sorted(ws.row_dimensions.items()) if d.height)
    print("|".join(str(x) for x in (ws.title, ps.paperSize, ps.orientation, fitted, ws.print_title_rows,
                                    ",".join(ws.print_area or []), header, footer,
                                    "grid" if ws.print_options.gridLines else "nogrid", tall)))
