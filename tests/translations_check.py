#!/usr/bin/env python3
"""The English translation is complete: every shown text lupdate finds in src/ is in the .ts,
finished, and keeps the source's places (%1, %2...)."""
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

lupdate, src, ts = sys.argv[1:4]


def messages(path):
    out = {}
    for c in ET.parse(path).getroot().iter("context"):
        for m in c.iter("message"):
            out[(c.find("name").text, m.find("source").text)] = m.find("translation")
    return out


with tempfile.TemporaryDirectory() as tmp:
    fresh = tmp + "/fresh.ts"
    subprocess.run([lupdate, "-silent", "-locations", "none", src, "-ts", fresh], check=True)
    found = messages(fresh)
committed = messages(ts)
faults = []
for key in found:
    t = committed.get(key)
    if t is None:
        faults.append(f"not in {ts}: {key}")
    elif t.get("type") in ("unfinished", "obsolete", "vanished") or not (t.text or "").strip():
        faults.append(f"untranslated: {key}")
    elif sorted(re.findall(r"%\d", key[1])) != sorted(re.findall(r"%\d", t.text)):
        faults.append(f"places differ: {key} -> {t.text!r}")
print("\n".join(faults))
sys.exit(1 if faults else 0)
