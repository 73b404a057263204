#!/usr/bin/python3
"""Runs every command of tallowin-cli on the shared samples and prints a digest of what it made.

One line per case and file: the exit code, a hash of what the command printed, and a hash of each
file it wrote (a workbook hashed part by part, its save time masked). Run it before and after a
change that must not change behaviour and compare the two outputs with diff:

    scripts/output-digest.py build/tallowin-cli > before.txt
    ... change, rebuild ...
    scripts/output-digest.py build/tallowin-cli > after.txt
    diff before.txt after.txt

The samples are read from ../shared/samples beside the tree (or the folder given with --samples),
copied into a temporary folder for each case, so commands that rewrite in place touch no sample.
"""

import argparse
import hashlib
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import zipfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
# save times: a workbook's properties, the dates and times in reports
STAMP = re.compile(rb"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ|\d\d/\d\d/\d\d \d\d:\d\d:\d\d")
NETLIST_SOFTWARE = {
    "protel_tango": "Protel99se",
    "protel2": "Protel2.dll",
    "allegro_telesis": "Allegro.dll",
    "pads": "Pads2k.dll",
}


def digest(data):
    return hashlib.sha256(data).hexdigest()[:16]


def file_digests(path):
    """(name, digest) of a file, or of each part of a workbook."""
    if path.suffix == ".xlsx":
        try:
            with zipfile.ZipFile(path) as z:
                return [(f"{path.name}:{i.filename}", digest(STAMP.sub(b"T", z.read(i))))
                        for i in z.infolist()]
        except zipfile.BadZipFile:
            pass
    return [(path.name, digest(STAMP.sub(b"T", path.read_bytes())))]


def cases(samples):
    """(case name, design file, software, kind) of every sample and the bundled example."""
    yield "example/board.net", ROOT / "examples" / "board.net", "Protel99se", "netlist"
    for folder, software in sorted(NETLIST_SOFTWARE.items()):
        for f in sorted((samples / "netlists" / folder).glob("*")):
            if f.is_file():
                yield f"netlists/{folder}/{f.name}", f, software, "netlist"
    for f in sorted((samples / "pads").glob("*.asc")):
        yield f"pads/{f.name}", f, "Layout", "board"
    for f in sorted((samples / "pads").glob("*.txt")):
        yield f"pads/{f.name}", f, "Logic", "schematic"


def calls(design, software, kind):
    """(label, arguments) of each command run on one design; {d} is the design, {w} its BOM."""
    open_design = {"netlist": ["--netlist", "{d}"], "board": ["--layout", "{d}"],
                   "schematic": ["--logic", "{d}"]}[kind]
    base = ["--software", software] + open_design
    yield "create-bom", ["create-bom"] + base + ["-o", "bom.xlsx", "--report-dir", "reports",
                                                 "--placement-report", "yes", "--mirror-bottom", "no"]
    yield "format-bom", ["format-bom", "--workbook", "bom.xlsx", "-o", "special.xlsx"]
    yield "compare", ["compare"] + base + ["--workbook", "bom.xlsx", "-o", "compare.xlsx"]
    yield "modify", ["modify"] + base + ["--workbook", "bom.xlsx", "--design-out", "modified"]
    yield "modify-dry", ["modify"] + base + ["--workbook", "bom.xlsx", "--dry-run"]
    if kind == "netlist":
        return
    yield "add-value", ["add-value"] + base + ["--design-out", "valued"]
    yield "find", ["find"] + base + ["--find", "R1"]
    if kind == "schematic":
        yield "rename", ["rename"] + base + ["--select", "R1,R2,C1,U1", "--renumber-prefix", "",
                                             "--renumber-start", "100", "--design-out", "renamed",
                                             "--report-dir", "reports"]
        return
    for split in ("yes", "no"):
        yield f"board-bom-{split}", ["format-bom"] + base + ["--split-by-layer", split,
                                                             "--keep-part-type", "yes",
                                                             "-o", f"board-{split}.xlsx"]
    yield "align", ["align"] + base + ["--select", "R1,R2,C1,U1", "--center-refdes", "yes",
                                       "--design-out", "aligned"]
    yield "assembly-view", ["assembly-view", "--layout", "{d}", "-o", "view.html"]
    yield "export", ["export", "--workbook", "bom.xlsx", "--layout", "{d}", "--out-dir", "out"]


def run_case(cli, name, design, software, kind):
    lines = []
    with tempfile.TemporaryDirectory(prefix="tw-digest-") as tmp:
        work = pathlib.Path(tmp)
        copy = work / design.name
        shutil.copyfile(design, copy)
        (work / "reports").mkdir()
        (work / "out").mkdir()
        env = dict(os.environ, LC_ALL="C.UTF-8", TZ="UTC")
        for label, args in calls(design, software, kind):
            before = {p: p.stat().st_mtime_ns for p in work.rglob("*") if p.is_file()}
            argv = [cli] + [a.replace("{d}", str(copy)) for a in args]
            r = subprocess.run(argv, cwd=work, env=env, capture_output=True, timeout=300)
            said = STAMP.sub(b"T", r.stdout + b"\0" + r.stderr).replace(tmp.encode(), b"TMP")
            lines.append(f"{name} {label} exit={r.returncode} said={digest(said)}")
            for p in sorted(p for p in work.rglob("*") if p.is_file()):
                if before.get(p) != p.stat().st_mtime_ns:
                    rel = p.relative_to(work).parent
                    for part, d in file_digests(p):
                        lines.append(f"{name} {label} {rel / part if str(rel) != '.' else part} {d}")
    return lines


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("cli", help="the tallowin-cli to run")
    ap.add_argument("--samples", default=str(ROOT.parent / "shared" / "samples"))
    args = ap.parse_args()
    samples = pathlib.Path(args.samples)
    if not samples.is_dir():
        sys.exit(f"no samples at {samples}")
    cli = str(pathlib.Path(args.cli).resolve())
    for name, design, software, kind in cases(samples):
        for line in run_case(cli, name, design, software, kind):
            print(line)


if __name__ == "__main__":
    main()
