"""Every XML part of an .xlsx must parse: a part that is not well-formed makes Excel repair the
file and LibreOffice drop every text after the fault, while openpyxl may still read it.

The scripts that read saved workbooks call check(path) before openpyxl does."""
import sys
import zipfile
import xml.parsers.expat


def check(path):
    with zipfile.ZipFile(path) as z:
        for name in z.namelist():
            if not (name.endswith(".xml") or name.endswith(".rels")):
                continue
            parser = xml.parsers.expat.ParserCreate()
            try:
                parser.Parse(z.read(name), True)
            except xml.parsers.expat.ExpatError as e:
                print("%s: part %s is not well-formed XML: %s" % (path, name, e))
                sys.exit(4)
