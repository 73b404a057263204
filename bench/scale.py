#!/usr/bin/env python3
"""Whole commands at scale: time and peak memory of create-bom (Protel netlist and PADS board),
format-bom, compare and modify on generated designs, each paired in the same run against three
floors and, with --base, another build's tallowin-cli.

    bench/scale.py [--build DIR] [--base CLI] [--runs N] [--sizes N ...] [--million] [--million-runs N]

The floors, for a command that writes a workbook (bench/floor_main.cpp): libxlsxwriter writing
the same cells at zlib level 1, as ours does, in its default mode (/lxw) and in its constant-memory
mode (/cmem); and reading the command's input, deflating the workbook's parts at level 1 on one
core and writing them (/zlib). Each floor's own preparation (reading its cell list, unpacking the
workbook) is timed by the floor and taken off its time.

Runs alternate (command, floors, base, command, ...) so a ratio holds while the machine drifts;
each ratio is the median of the pair-by-pair ratios. Peak memory is the child's own maxrss as
/usr/bin/time reports it (a process forked from this one would count Python's pages).
--million adds create-bom on a 1,048,575-part netlist, paired the same way, --million-runs times.
"""

import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time


def run(argv, cwd, prepared=False):
    """Wall seconds (less what a floor spent preparing, which it prints first) and peak MB."""
    rss = os.path.join(cwd, "maxrss.txt")
    start = time.perf_counter()
    proc = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", rss] + argv, cwd=cwd,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    wall = time.perf_counter() - start
    if proc.returncode != 0:
        sys.exit(f"{' '.join(argv)}: exit {proc.returncode}\n{proc.stderr.decode(errors='replace')}")
    if prepared:
        wall -= float(proc.stdout.split(b"\n", 1)[0])
    with open(rss) as f:
        return wall, int(f.read().split()[-1]) / 1024.0


def commands(cli, d, n):
    """(name, workbook written or None, the input read, argv less the workbook)."""
    net, board = f"{d}/n{n}.net", f"{d}/b{n}.asc"
    bom = f"{d}/n{n}-bom.xlsx"
    return [
        ("create-bom netlist", f"{d}/a-{n}.xlsx", net,
         [cli, "create-bom", "--software", "Protel99se", "--netlist", net, "--prefix-mode", "0", "-o"]),
        ("create-bom board", f"{d}/b-{n}.xlsx", board,
         [cli, "create-bom", "--software", "Layout", "--layout", board, "--prefix-mode", "0",
          "--placement-report", "no", "-o"]),
        ("format-bom", f"{d}/f-{n}.xlsx", bom,
         [cli, "format-bom", "--software", "", "--workbook", bom, "--refdes-columns", "10", "-o"]),
        ("compare", f"{d}/c-{n}.xlsx", bom,
         [cli, "compare", "--software", "Protel99se", "--workbook", bom, "--netlist", net, "-o"]),
        ("modify", None, bom,
         [cli, "modify", "--software", "Protel99se", "--workbook", bom, "--netlist", net,
          "--design-out", f"{d}/m-{n}.net"]),
    ]


COLUMNS = ("lxw", "cmem", "zlib", "base")


def paired(a, d, floor, name, n, out, source, argv, runs):
    """One line: the command's median time and peak, and its ratio to each floor and the base."""
    mine = argv + ([out] if out else [])
    others = {}
    if out:
        cells = f"{d}/cells.txt"
        run(mine, d)
        run([floor, "--cells", out, cells], d)
        others["lxw"] = [floor, cells, f"{d}/floor.xlsx"]
        others["cmem"] = [floor, "--constant-memory", cells, f"{d}/floor.xlsx"]
        others["zlib"] = [floor, "--deflate", source, out, f"{d}/floor.bin"]
    if a.base:
        base = [a.base] + argv[1:] + ([f"{d}/base.xlsx"] if out else [])
        if not out:
            base[-1] = f"{d}/base.net"
        others["base"] = base
    got = {"mine": []} | {k: [] for k in others}
    for i in range(runs + 1):
        for k, v in [("mine", mine)] + list(others.items()):
            r = run(v, d, prepared=k in ("lxw", "cmem", "zlib"))
            if i:
                got[k].append(r)
    t = [w for w, _ in got["mine"]]
    row = f"{name:<20}{n:>8}{statistics.median(t):>9.3f}{max(m for _, m in got['mine']):>9.1f}"
    for k in COLUMNS:
        if k in got:
            ratio = statistics.median(x[0] / y[0] for x, y in zip(got["mine"], got[k]))
            row += f"{ratio:>7.2f}{max(m for _, m in got[k]):>7.0f}"
        else:
            row += f"{'-':>7}{'-':>7}"
    print(row, flush=True)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--build", default=os.path.join(here, "..", "build"))
    ap.add_argument("--base", help="another build's tallowin-cli, timed beside this one")
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--sizes", type=int, nargs="+", default=[5000, 100000])
    ap.add_argument("--million", action="store_true")
    ap.add_argument("--million-runs", type=int, default=3)
    a = ap.parse_args()
    if a.base:
        a.base = os.path.abspath(a.base)
    cli = os.path.abspath(os.path.join(a.build, "tallowin-cli"))
    gen = os.path.abspath(os.path.join(a.build, "bench", "tallowin-gen-netlist"))
    floor = os.path.abspath(os.path.join(a.build, "bench", "tallowin-floor"))
    print(f"{os.cpu_count()} cores; {a.runs} runs each after one warm-up ({a.million_runs} at 1M); "
          "times are medians, ratios the median of paired runs, MB the child's peak")
    print(f"{'command':<20}{'parts':>8}{'time s':>9}{'peak MB':>9}"
          + "".join(f"{'/' + k:>7}{'MB':>7}" for k in COLUMNS))
    with tempfile.TemporaryDirectory() as d:
        sizes = [(n, a.runs, None) for n in a.sizes]
        if a.million:
            sizes.append((1048575, a.million_runs, 1))
        for n, runs, only in sizes:
            run([gen, str(n), f"{d}/n{n}.net"], d)
            if not only:
                run([gen, str(n), f"{d}/b{n}.asc"], d)
                run([cli, "create-bom", "--software", "Protel99se", "--netlist", f"{d}/n{n}.net",
                     "--prefix-mode", "0", "-o", f"{d}/n{n}-bom.xlsx"], d)
            for name, out, source, argv in commands(cli, d, n)[:only]:
                paired(a, d, floor, name, n, out, source, argv, runs)
        if 5000 in a.sizes:
            n = 5000
            _, out, _, argv = commands(cli, d, n)[0]
            t = [run(argv + [out], d)[0] for _ in range(11)][1:]
            print(f"create-bom netlist 5,000 parts end to end: median of 10 runs {statistics.median(t) * 1000:.0f} ms")


if __name__ == "__main__":
    main()
