#!/usr/bin/python3
"""Checks a workbook printed to PDF by LibreOffice, page by page, against the workbook:
every page is headed by the design's name and its sheet's name, starts with the sheet's title
row and ends with "page N of M" counting the PDF's pages; on the sheets named after --whole, every
title of the row is on every page (the sheet is one page wide), and on "BOM Report" pages each
group's value, decal and quantity stand on one line with its designators.
On the sheets named after --rows, each row prints as a band of its own: every cell's text lies
whole inside its column and its row (none cut by the next column, none running into the row above
or below), and every cell of a row starts on the row's first line.
Prints "ok" and the pages of each sheet, or what is wrong.
Usage: printed_pages.py FILE.pdf FILE.xlsx DESIGN [--whole SHEET ...] [--rows SHEET ...]"""
import html
import math
import re
import subprocess
import sys

import openpyxl
from openpyxl.utils import get_column_letter

if len(sys.argv) < 4:
    sys.exit(__doc__)
pdf, xlsx, design = sys.argv[1:4]
named = {"--whole": [], "--rows": []}
option = None
for arg in sys.argv[4:]:
    if arg in named:
        option = arg
    elif option:
        named[option].append(arg)
    else:
        sys.exit(__doc__)
whole, banded = named["--whole"], named["--rows"]
wb = openpyxl.load_workbook(xlsx)
count = int(re.search(r"Pages:\s+(\d+)", subprocess.run(["pdfinfo", pdf], capture_output=True, text=True,
                                                          check=True).stdout).group(1))
boxes = subprocess.run(["pdftotext", "-bbox", pdf, "-"], capture_output=True, text=True, check=True).stdout
# Each page's words as (x, top, text, bottom), those on the paper only: a merged cell that a page break cuts
# is drawn on the next page too, above its top edge.
words_of_page = []
for height, page in re.findall(r'<page width="[\d.]+" height="([\d.]+)">(.*?)</page>', boxes, re.S):
    words_of_page.append([(float(x0), float(y0), html.unescape(w), float(y1)) for x0, y0, y1, w in
                          re.findall(r'<word xMin="([\d.]+)" yMin="(-?[\d.]+)"[^>]*yMax="(-?[\d.]+)">([^<]*)</word>',
                                     page) if float(y0) >= 0 and float(y1) <= float(height)])


def line_groups(words):
    """The words in lines, top to bottom, each left to right: a word starting above the middle of
    a line's first word stands on it (the CJK fallback font sits a little lower)."""
    lines = []
    for word in sorted(words, key=lambda w: (w[1], w[0])):
        if lines and word[1] < (lines[-1][0][1] + lines[-1][0][3]) / 2:
            lines[-1].append(word)
        else:
            lines.append([word])
    return [sorted(line) for line in lines]


def lines_of(words):
    return [" ".join(w[2] for w in line) for line in line_groups(words)]


faults = []
if len(words_of_page) != count:
    faults.append("pdftotext gives %d pages, pdfinfo %d" % (len(words_of_page), count))


def shown(v):
    if v is None:
        return ""
    if isinstance(v, float) and v.is_integer():
        return str(int(v))
    return str(v)


def squeezed(s):
    return re.sub(r"\s+", "", s)


class Bands:
    """A sheet's rows as they should print: a band starts at each row whose column A holds a text
    (a row below a merged or empty A cell belongs to the band above it)."""

    def __init__(self, ws):
        self.ws = ws
        self.cols = max((c.column for c in ws[1] if c.value not in (None, "")), default=1)
        rows = ws.max_row
        self.bands = []  # [first row, last row]
        for r in range(1, rows + 1):
            if shown(ws.cell(r, 1).value) or not self.bands:
                self.bands.append([r, r])
            else:
                self.bands[-1][1] = r
        self.next = 1  # the band the next page goes on with, after its title row
        self.carry = {}  # what a band cut by a page break prints on the next page, by column
        # Column edges in widths' units: LibreOffice prints a column as wide as its width in
        # digits of the default font.
        widths = {c: d.width for d in ws.column_dimensions.values() if d.width and d.min
                  for c in range(d.min, min(d.max, self.cols + 1) + 1)}
        edges = [0.0]
        for c in range(1, self.cols + 2):
            edges.append(edges[-1] + widths.get(c, 8.43))
        self.edges = edges

    def expected(self, band, col):
        first, last = self.bands[band]
        return squeezed("".join(shown(self.ws.cell(r, col).value) for r in range(first, last + 1)))

    def check_page(self, n, words):
        """The faults of one printed page of the sheet."""
        out = []
        name = self.ws.title
        # The page's own header and footer are its first and last lines.
        groups = line_groups(words)
        words = [w for line in groups[1:-1] for w in line]
        # Where the columns print: the titles' starts fitted to the columns' edges (the page may be
        # shrunk to its width).
        title = groups[1] if len(groups) > 2 else []
        pairs, k = [], 0
        for c in range(1, self.cols + 1):
            t = squeezed(shown(self.ws.cell(1, c).value))
            # Its first word, or the whole title, in order along the row; a cut title matches none.
            at = next((i for i in range(k, len(title)) if t and (t.startswith(title[i][2]) or
                                                                title[i][2].startswith(t))), None)
            if at is not None:
                pairs.append((self.edges[c - 1], title[at][0]))
                k = at + 1
        if len(pairs) < 2:
            return ["page %d (%s): the title row is not printed" % (n, name)]
        mx = sum(p for p, _ in pairs) / len(pairs)
        my = sum(q for _, q in pairs) / len(pairs)
        scale = sum((p - mx) * (q - my) for p, q in pairs) / sum((p - mx) ** 2 for p, _ in pairs)
        left = [my + (e - mx) * scale - 1.5 for e in self.edges]

        def column(x):
            return next((c for c in range(1, self.cols + 1) if left[c - 1] <= x < left[c]), None)

        # Rows start where column A's texts do, one band after another.
        starts = []
        firsts = sorted((w for w in words if column(w[0]) == 1), key=lambda w: w[1])
        band, pending = 0, ""
        for _, y, w, y1 in firsts:
            if not pending:
                if band >= len(self.bands):
                    out.append("page %d (%s): %r below the last row" % (n, name, w))
                    break
                starts.append((band, y, (y1 - y) * 0.4))
                pending = self.expected(band, 1)
            if not pending.startswith(squeezed(w)):
                out.append("page %d (%s): row %d's A prints %r, the cell holds %r" %
                           (n, name, self.bands[band][0], w, self.expected(band, 1)))
                return out
            pending = pending[len(squeezed(w)):]
            if not pending:
                band = self.next if band == 0 else band + 1
        if starts and starts[-1][0] != 0:
            self.next = starts[-1][0] + 1
        carry, self.carry = self.carry, {}
        for i, (b, y, slack) in enumerate(starts):
            last = i + 1 == len(starts)
            end = math.inf if last else starts[i + 1][1] - starts[i + 1][2]
            inside = [w for line in line_groups(w for w in words if y - slack <= w[1] < end) for w in line]
            row = self.bands[b][0]
            for c in range(2, self.cols + 1):
                mine = [w for w in inside if column(w[0]) == c]
                got, want = squeezed("".join(w[2] for w in mine)), self.expected(b, c)
                if b == 0:
                    # Below the titles, the rest of a band the last page broke off.
                    want += carry.get(c, "")
                if last and b != 0 and got != want and want.startswith(got):
                    self.carry[c] = want[len(got):]
                elif got != want:
                    out.append("page %d (%s): row %d column %s prints %r, the cell holds %r" %
                               (n, name, row, get_column_letter(c), got, want))
                if mine and got and abs(mine[0][1] - y) > slack:
                    out.append("page %d (%s): row %d column %s starts %.1f points below the row's first line" %
                               (n, name, row, get_column_letter(c), mine[0][1] - y))
        return out


bands = {name: Bands(wb[name]) for name in banded}
by_sheet = {}
bom_lines = []
for n, words in enumerate(words_of_page, 1):
    lines = lines_of(words)
    if len(lines) < 3:
        faults.append("page %d: %d lines" % (n, len(lines)))
        continue
    # Compared without spaces: pdftotext parts CJK text into words of their own.
    head, first = squeezed(lines[0]), squeezed(lines[1])
    sheet = next((ws for ws in wb if head.startswith(squeezed(design)) and head.endswith(squeezed(ws.title))),
                 None)
    if sheet is None:
        faults.append("page %d: header %r names no sheet of %s" % (n, lines[0], design))
        continue
    by_sheet[sheet.title] = by_sheet.get(sheet.title, 0) + 1
    if not re.search(r"page %d of %d$" % (n, count), lines[-1]):
        faults.append("page %d: footer %r" % (n, lines[-1]))
    titles = [str(c.value) for c in sheet[1] if c.value not in (None, "")]
    if not first.startswith(squeezed(titles[0])):
        faults.append("page %d (%s): starts with %r, not the title row" % (n, sheet.title, lines[1]))
    if sheet.title in whole:
        at = 0
        for t in titles:
            at = first.find(squeezed(t), at)
            if at < 0:
                faults.append("page %d (%s): title %r is not on the page" % (n, sheet.title, t))
                break
    if sheet.title in bands:
        faults += bands[sheet.title].check_page(n, words)
    if sheet.title == "BOM Report":
        bom_lines += lines[2:-1]
for name, b in bands.items():
    if name in by_sheet and b.next < len(b.bands):
        faults.append("%s: rows from %d on are not printed" % (name, b.bands[b.next][0]))
    for c, rest in b.carry.items():
        faults.append("%s: %r of the last row's column %s is not printed" % (name, rest, get_column_letter(c)))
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
