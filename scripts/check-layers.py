#!/usr/bin/python3
"""Fails when an include in src/ points up or sideways across the layers.

The layers are the `layers:` line of docs/architecture.md, lowest first, separated by `<`; the
folders of one layer are separated by spaces and do not include each other. A file belongs to the
longest folder of that line its path starts with; a folder of src/ the line does not name is an
error too, so a new folder is one edit of that line.
"""

import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
LAYER_LINE = re.compile(r"^`?layers: ([^`]+)`?\s*$")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SOURCES = {".h", ".cpp", ".in"}


def read_layers():
    doc = ROOT / "docs" / "architecture.md"
    for line in doc.read_text(encoding="utf-8").splitlines():
        m = LAYER_LINE.match(line)
        if m:
            return {folder: level
                    for level, layer in enumerate(m.group(1).split("<"))
                    for folder in layer.split()}
    sys.exit(f"{doc}: no `layers:` line")


def folder_of(path, levels):
    """The longest folder of the layer line that `path` (relative to src/) lies in."""
    parts = path.split("/")
    for n in range(len(parts) - 1, 0, -1):
        candidate = "/".join(parts[:n])
        if candidate in levels:
            return candidate
    return None


def main():
    levels = read_layers()
    src = ROOT / "src"
    faults = []
    for file in sorted(p for p in src.rglob("*") if p.suffix in SOURCES and p.is_file()):
        rel = file.relative_to(src).as_posix()
        mine = folder_of(rel, levels)
        if mine is None:
            faults.append(f"src/{rel}: its folder is not on the layers line of docs/architecture.md")
            continue
        for number, line in enumerate(file.read_text(encoding="utf-8").splitlines(), 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            target = m.group(1)
            where = f"src/{rel}:{number}: #include \"{target}\""
            if "/" not in target:
                continue  # beside the file itself
            if target.startswith("..") or "/../" in target:
                faults.append(f"{where}: include from src/, not through ..")
                continue
            theirs = folder_of(target, levels)
            if theirs is None:
                faults.append(f"{where}: not a folder on the layers line")
            elif theirs != mine and levels[theirs] >= levels[mine]:
                way = "sideways" if levels[theirs] == levels[mine] else "up"
                faults.append(f"{where}: {mine} reaches {way} into {theirs}")
    for fault in faults:
        print(fault, file=sys.stderr)
    if faults:
        print("layers: the order is the `layers:` line of docs/architecture.md", file=sys.stderr)
        return 1
    print(f"layers: {len(levels)} folders, every include of src/ points down")
    return 0


if __name__ == "__main__":
    sys.exit(main())
