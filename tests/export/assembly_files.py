#!/usr/bin/python3
"""Reads an assembly CSV file as an assembly house's tools would, with Python's csv module:
prints whether it starts with a UTF-8 byte-order mark and whether every line ends in CR LF, then
each record with its fields joined by "|". Usage: assembly_files.py FILE.csv"""
import csv
import sys

if len(sys.argv) != 2:
    sys.exit(__doc__)
raw = open(sys.argv[1], "rb").read()
mark = "bom" if raw.startswith(b"\xef\xbb\xbf") else "no-bom"
ends = "crlf" if raw.endswith(b"\r\n") and raw.count(b"\n") == raw.count(b"\r\n") else "not-crlf"
print(mark, ends)
with open(sys.argv[1], encoding="utf-8-sig", newline="") as f:
    for record in csv.reader(f):
        print("|".join(record))
