#!/usr/bin/python3
"""Reads a CSV file the two ways its users do and prints each record as a JSON list, one a line.

  spreadsheet_cells.py csv FILE ENCODING
      Python's csv module in strict mode (RFC 4180: a quote inside a field must be doubled), a
      byte-order mark dropped; each record's fields.
  spreadsheet_cells.py calc FILE...
      LibreOffice opens each as a user would (comma, double quote, UTF-8, formulas evaluated) and
      saves it as xlsx, which openpyxl reads: a line "file NAME", then each row's cells as
      [type, value], type "f" for a formula. Exits 3 with a note when LibreOffice or openpyxl is
      not there or cannot start."""
import csv
import json
import os
import shutil
import subprocess
import sys
import tempfile


def read_csv(path, encoding):
    with open(path, encoding=encoding, newline="") as f:
        text = f.read()
    if text.startswith("\ufeff"):
        text = text[1:]
    for record in csv.reader(text.splitlines(keepends=True), strict=True):
        print(json.dumps(record))


def read_in_calc(paths):
    try:
        import openpyxl
    except ImportError:
        print("no openpyxl (python3-openpyxl)", file=sys.stderr)
        sys.exit(3)
    soffice = shutil.which("soffice")
    if not soffice:
        print("no soffice (libreoffice-calc-nogui)", file=sys.stderr)
        sys.exit(3)
    with tempfile.TemporaryDirectory() as scratch:
        # A profile of its own, so that runs side by side do not share one.
        profile = "file://" + os.path.join(scratch, "profile")
        try:
            run = subprocess.run(
                [soffice, "-env:UserInstallation=" + profile, "--headless", "--norestore",
                 "--infilter=CSV:44,34,76,1", "--convert-to", "xlsx", "--outdir", scratch] + paths,
                capture_output=True, text=True, timeout=180)
        except (OSError, subprocess.TimeoutExpired) as e:
            print("LibreOffice cannot start: %s" % e, file=sys.stderr)
            sys.exit(3)
        for path in paths:
            converted = os.path.join(scratch, os.path.splitext(os.path.basename(path))[0] + ".xlsx")
            if not os.path.exists(converted):
                print("LibreOffice made no xlsx of %s: %s %s" % (path, run.stdout, run.stderr),
                      file=sys.stderr)
                sys.exit(3)
            print("file", os.path.basename(path))
            for row in openpyxl.load_workbook(converted).active.iter_rows():
                print(json.dumps([[c.data_type, c.value] for c in row]))


if len(sys.argv) == 4 and sys.argv[1] == "csv":
    read_csv(sys.argv[2], sys.argv[3])
elif len(sys.argv) >= 3 and sys.argv[1] == "calc":
    read_in_calc(sys.argv[2:])
else:
    sys.exit(__doc__)
