#!/usr/bin/python3
"""What openpyxl, a user's tool, sees in an .xlsx, one fact a line, for the xlsx tests.

  xlsx_openpyxl.py dump FILE   prints sheets, active sheet, merges, filter, widths (in Excel's
                               characters), column and row styles, and every stored cell
  xlsx_openpyxl.py make FILE   writes a workbook the way openpyxl does, for the reader
Exit status 3 when openpyxl is missing."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../.."))
import xlsx_well_formed  # noqa: E402

try:
    import openpyxl
    from openpyxl.styles import Alignment, Border, Font, PatternFill, Side
except ImportError:
    print("openpyxl is missing")
    sys.exit(3)


def rgb(color):
    if color is None or not isinstance(color.rgb, str):
        return None
    return color.rgb[-6:].upper()


def style(obj):
    out = []
    font = obj.font
    if font is not None:
        if font.b:
            out.append("bold")
        if font.sz is not None and float(font.sz) != 11:
            out.append("size=%g" % float(font.sz))
        c = rgb(font.color)
        if c and c != "000000":
            out.append("font=" + c)
    fill = obj.fill
    if fill is not None and fill.fill_type == "solid":
        out.append("fill=" + str(rgb(fill.fgColor)))
    if obj.number_format and obj.number_format != "General":
        out.append("fmt=" + obj.number_format)
    if obj.alignment is not None and obj.alignment.wrap_text:
        out.append("wrap")
    b = obj.border
    if b is not None:
        for side in ("left", "right", "top", "bottom"):
            s = getattr(b, side)
            if s is not None and s.style:
                out.append("%s=%s" % (side, s.style))
    return " ".join(out)


def chars(width):
    # The width Excel shows for a stored width, with Calibri 11's 7-pixel digits.
    pixels = math.floor((256 * width + math.floor(128 / 7)) / 256 * 7)
    return math.floor((pixels - 5) / 7 * 100 + 0.5) / 100


def dump(path):
    xlsx_well_formed.check(path)
    wb = openpyxl.load_workbook(path)
    print("sheets " + "|".join(wb.sheetnames))
    print("active " + wb.active.title)
    for ws in wb.worksheets:
        print("sheet " + ws.title)
        for m in sorted(str(r) for r in ws.merged_cells.ranges):
            print("merge " + m)
        if ws.auto_filter.ref:
            print("filter " + ws.auto_filter.ref)
        for key, dim in sorted(ws.column_dimensions.items()):
            span = "%s:%s" % (openpyxl.utils.get_column_letter(dim.min), openpyxl.utils.get_column_letter(dim.max))
            if dim.customWidth and chars(dim.width) != 8.43:
                print("width %s %g" % (span, chars(dim.width)))
            s = style(dim)
            if s:
                print("colstyle %s %s" % (span, s))
        for r, dim in sorted(ws.row_dimensions.items()):
            s = style(dim) if dim.s else ""
            if s:
                print("rowstyle %d %s" % (r, s))
        for row in ws.iter_rows():
            for c in row:
                s = style(c)
                if c.value is None and not s:
                    continue
                v = c.value
                kind = type(v).__name__
                text = repr(v) if isinstance(v, str) else ("" if v is None else str(v))
                print(" ".join(p for p in ("cell", c.coordinate, kind, text, s) if p))


def make(path):
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "Parts"
    ws["A1"] = "Designator"
    ws["A1"].font = Font(bold=True, size=14, color="FF0000FF")
    ws["A1"].fill = PatternFill("solid", fgColor="FFFF6464")
    ws["B1"] = "0603"
    ws["B1"].number_format = "@"
    ws["C1"] = 2.5
    ws["C1"].number_format = "0.00"
    ws["D1"] = True
    ws["A2"] = "R1,R2"
    ws["A2"].alignment = Alignment(wrap_text=True)
    ws["A2"].border = Border(left=Side(style="thin"), top=Side(style="medium"))
    ws["B2"] = 7
    ws.merge_cells("A4:C5")
    ws["A4"] = "merged"
    ws.column_dimensions["A"].width = 20
    ws.auto_filter.ref = "A1:D2"
    second = wb.create_sheet("电阻")
    second["A1"] = "中文"
    wb.active = 1
    wb.save(path)


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ("dump", "make"):
        sys.exit(__doc__)
    (dump if sys.argv[1] == "dump" else make)(sys.argv[2])


main()
