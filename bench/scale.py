#!/usr/bin/env python3
"""Whole commands at scale: time and peak memory of create-bom (Protel netlist and PADS board),
format-bom, compare and modify on generated designs, each paired in the same run against the
libxlsxwriter floor writing the same workbook and, with --base, another build's tallowin-cli.

    bench/scale.py [--build DIR] [--base CLI] [--runs N] [--sizes N ...] [--million]

Runs alternate (command, floor, base, command, ...) so a ratio holds while the machine drifts;
each ratio is the median of the pair-by-pair ratios. Peak memory is the kernel's maxrss of the
one process. --million adds one create-bom run on a 1,048,575-part netlist.
"""

import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time


def run(argv, cwd):
    start = time.perf_counter()
    proc = subprocess.Popen(argv, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(proc.pid, 0)
    wall = time.perf_counter() - start
    err = proc.stderr.read().decode(errors="replace")
    proc.stderr.close()
    code = os.waitstatus_to_exitcode(status)
    if code != 0:
        sys.exit(f"{' '.join(argv)}: exit {code}\n{err}")
    return wall, usage.ru_maxrss / 1024.0


def commands(cli, d, n):
    net, board = f"{d}/n{n}.net", f"{d}/b{n}.asc"
    bom = f"{d}/n{n}-bom.xlsx"
    return [
        ("create-bom netlist", f"{d}/a-{n}.xlsx",
         [cli, "create-bom", "--software", "Protel99se", "--netlist", net, "--prefix-mode", "0", "-o"]),
        ("create-bom board", f"{d}/b-{n}.xlsx",
         [cli, "create-bom", "--software", "Layout", "--layout", board, "--prefix-mode", "0",
          "--placement-report", "no", "-o"]),
        ("format-bom", f"{d}/f-{n}.xlsx",
         [cli, "format-bom", "--software", "", "--workbook", bom, "--refdes-columns", "10", "-o"]),
        ("compare", f"{d}/c-{n}.xlsx",
         [cli, "compare", "--software", "Protel99se", "--workbook", bom, "--netlist", net, "-o"]),
        ("modify", None,
         [cli, "modify", "--software", "Protel99se", "--workbook", bom, "--netlist", net,
          "--design-out", f"{d}/m-{n}.net"]),
    ]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--build", default=os.path.join(here, "..", "build"))
    ap.add_argument("--base", help="another build's tallowin-cli, timed beside this one")
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--sizes", type=int, nargs="+", default=[5000, 100000])
    ap.add_argument("--million", action="store_true")
    a = ap.parse_args()
    cli = os.path.abspath(os.path.join(a.build, "tallowin-cli"))
    gen = os.path.abspath(os.path.join(a.build, "bench", "tallowin-gen-netlist"))
    floor = os.path.abspath(os.path.join(a.build, "bench", "tallowin-floor"))
    print(f"{os.cpu_count()} cores; {a.runs} runs each after one warm-up; times are medians")
    print(f"{'command':<20}{'parts':>8}{'time s':>9}{'peak MB':>9}{'/floor':>8}{'floor MB':>9}"
          f"{'/base':>7}{'base MB':>9}")
    with tempfile.TemporaryDirectory() as d:
        for n in a.sizes:
            run([gen, str(n), f"{d}/n{n}.net"], d)
            run([gen, str(n), f"{d}/b{n}.asc"], d)
            run([cli, "create-bom", "--software", "Protel99se", "--netlist", f"{d}/n{n}.net",
                 "--prefix-mode", "0", "-o", f"{d}/n{n}-bom.xlsx"], d)
            for name, out, argv in commands(cli, d, n):
                mine = argv + ([out] if out else [])
                others = {}
                if out:
                    cells = f"{d}/cells.txt"
                    run(mine, d)
                    run([floor, "--cells", out, cells], d)
                    others["floor"] = [floor, cells, f"{d}/floor.xlsx"]
                if a.base:
                    base = [a.base] + argv[1:] + ([f"{d}/base.xlsx"] if out else [])
                    if not out:
                        base[-1] = f"{d}/base.net"
                    others["base"] = base
                got = {"mine": []} | {k: [] for k in others}
                for i in range(a.runs + 1):
                    for k, v in [("mine", mine)] + list(others.items()):
                        r = run(v, d)
                        if i:
                            got[k].append(r)
                t = [w for w, _ in got["mine"]]
                row = f"{name:<20}{n:>8}{statistics.median(t):>9.3f}{max(m for _, m in got['mine']):>9.1f}"
                for k in ("floor", "base"):
                    if k in got:
                        ratio = statistics.median(x[0] / y[0] for x, y in zip(got["mine"], got[k]))
                        row += f"{ratio:>{8 if k == 'floor' else 7}.2f}{max(m for _, m in got[k]):>9.1f}"
                    else:
                        row += f"{'-':>{8 if k == 'floor' else 7}}{'-':>9}"
                print(row, flush=True)
        if 5000 in a.sizes:
            n = 5000
            argv = commands(cli, d, n)[0][2] + [f"{d}/a-{n}.xlsx"]
            t = [run(argv, d)[0] for _ in range(11)][1:]
            print(f"create-bom netlist 5,000 parts end to end: median of 10 runs {statistics.median(t) * 1000:.0f} ms")
        if a.million:
            n = 1048575
            run([gen, str(n), f"{d}/n{n}.net"], d)
            w, m = run(commands(cli, d, n)[0][2] + [f"{d}/a-{n}.xlsx"], d)
            print(f"create-bom netlist {n:,} parts: {w:.1f} s, peak {m:.0f} MB")


if __name__ == "__main__":
    main()
