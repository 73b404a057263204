#!/usr/bin/env python3
"""Finishes the texts of tallowin_en.ts that are English already (their translation is their
source); a translation already given is kept, and a Chinese text still without its English is
left unfinished for the translator, in the .ts itself, where the test names it.
Run after `ninja -C build update_translations` when a shown text is added."""
import sys
import xml.etree.ElementTree as ET

path = sys.argv[1]
tree = ET.parse(path)
for m in tree.getroot().iter("message"):
    source = m.find("source").text or ""
    t = m.find("translation")
    if t.get("type") in ("obsolete", "vanished"):
        continue  # gone from the sources; lupdate -no-obsolete drops them
    if t.get("type") != "unfinished" and (t.text or "").strip():
        continue
    if any(ord(ch) > 0x2E80 for ch in source):
        continue
    t.text = source
    t.attrib.pop("type", None)
tree.write(path, encoding="utf-8", xml_declaration=True)
