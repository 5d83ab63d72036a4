#!/usr/bin/env python3
"""Reads Google Benchmark JSON files of quelmor_bench runs and prints one
side-by-side table (routine, size, threads, ours, peer, ratio) from the
fastest repetition of each benchmark; writes it as table.md, a plot of
GF/s against n for the main Level 3 routines (ours beside the peer, when
matplotlib is there) and, with --readme, puts the table into the README
between its bench-table markers."""

import argparse
import json
import os
import re
import sys
from collections import defaultdict

BEGIN, END = "<!-- bench-table:begin -->", "<!-- bench-table:end -->"
PLOTTED = ("dgemm", "sgemm", "dsyrk")


def parse(name):
    """(who, routine, size, threads) of a benchmark name, or None."""
    parts = name.split("/")
    who = parts[0]
    if who == "ceiling":
        return who, parts[1], 0, 1
    if who not in ("quelmor", "peer"):
        return None
    threads = 1
    for p in parts:
        if p.startswith("threads:"):
            threads = int(p[8:])
    if parts[1] == "small":  # quelmor/small/cblas_dgemm/N/48: one thread
        return who, parts[2].replace("cblas_", "") + " (cblas)", int(parts[4]), 1
    routine = parts[1].replace("cblas_", "")
    dims = parts[2].split("x")
    if not all(d.isdigit() for d in dims):
        return None
    size = int(dims[0]) if len(set(dims)) == 1 else parts[2]
    return who, routine, size, threads


def best_rates(paths):
    """The highest GF/s of the repetitions of every benchmark."""
    best, context = {}, {}
    for path in paths:
        with open(path) as f:
            data = json.load(f)
        context = data.get("context", context)
        for b in data.get("benchmarks", []):
            if b.get("run_type") == "aggregate" or "GFlops" not in b:
                continue
            key = parse(b["run_name"] if "run_name" in b else b["name"])
            if key:
                best[key] = max(best.get(key, 0.0), b["GFlops"])
    return best, context


def size_key(s):
    return (0, s) if isinstance(s, int) else (1, str(s))


def table(best):
    rows = defaultdict(dict)
    for (who, routine, size, threads), rate in best.items():
        if who != "ceiling":
            rows[(routine, size, threads)][who] = rate
    lines = ["| routine | size | threads | ours GF/s | peer GF/s | ours / peer |",
             "|---|---|---:|---:|---:|---:|"]
    order = sorted(rows, key=lambda k: (k[0], k[2], size_key(k[1])))
    for routine, size, threads in order:
        r = rows[(routine, size, threads)]
        ours, peer = r.get("quelmor"), r.get("peer")
        ratio = f"{ours / peer:.2f}" if ours and peer else "-"
        fmt = lambda v: f"{v:.1f}" if v else "-"
        lines.append(f"| {routine} | {size} | {threads} | {fmt(ours)} | {fmt(peer)} | {ratio} |")
    ceilings = {r: v for (who, r, _, _), v in best.items() if who == "ceiling"}
    for name, rate in sorted(ceilings.items()):
        lines.append(f"| FMA peak ({name}, one core) | - | 1 | {rate:.1f} | - | - |")
    return "\n".join(lines)


def plot(best, out):
    try:
        import matplotlib
        matplotlib.use("Agg")
        import matplotlib.pyplot as plt
    except ImportError:
        print("no plot: matplotlib is missing (Debian: python3-matplotlib)")
        return None
    fig, axes = plt.subplots(1, len(PLOTTED), figsize=(5 * len(PLOTTED), 4))
    for ax, routine in zip(axes, PLOTTED):
        series = defaultdict(list)
        for (who, r, size, threads), rate in best.items():
            if r == routine and isinstance(size, int):
                series[(who, threads)].append((size, rate))
        # One colour per thread count; ours solid, the peer dashed.
        counts = sorted({t for _, t in series})
        for (who, threads), pts in sorted(series.items(), key=lambda kv: (kv[0][1], kv[0][0] != "quelmor")):
            pts.sort()
            label = f"{'ours' if who == 'quelmor' else 'peer'}, {threads} thread{'s' if threads > 1 else ''}"
            ax.plot([p[0] for p in pts], [p[1] for p in pts], marker="o" if who == "quelmor" else "s",
                    color=f"C{counts.index(threads)}", linestyle="-" if who == "quelmor" else "--",
                    label=label)
        ax.set_xscale("log", base=2)
        ax.set_title(routine)
        ax.set_xlabel("n")
        ax.set_ylabel("GF/s")
        ax.grid(True, alpha=0.3)
        ax.legend(fontsize=8)
    fig.tight_layout()
    path = os.path.join(out, "level3.png")
    fig.savefig(path, dpi=100)
    return path


def put_in_readme(readme, text):
    with open(readme) as f:
        body = f.read()
    if BEGIN not in body or END not in body:
        print(f"{readme} has no bench-table markers: left as it was")
        return
    head, rest = body.split(BEGIN, 1)
    _, tail = rest.split(END, 1)
    with open(readme, "w") as f:
        f.write(head + BEGIN + "\n" + text + "\n" + END + tail)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default=".")
    ap.add_argument("--readme")
    ap.add_argument("json", nargs="+")
    args = ap.parse_args()
    best, context = best_rates(args.json)
    if not best:
        sys.exit("no benchmark figures found")
    peer = next((c for c in [context.get("peer")] if c), "none")
    when = context.get("date", "")[:10]
    text = table(best)
    load = context.get("load_avg") or []
    busy = f" (load average {load[0]:.1f} at the start)" if load else ""
    note = (f"Measured {when} on {context.get('num_cpus', '?')} processors{busy}; peer: {peer}; "
            "the fastest of the repetitions, ours and the peer in one run.")
    peaks = [v for (who, _, _, _), v in best.items() if who == "ceiling" and v]
    one = best.get(("quelmor", "dgemm", 1024, 1))
    if peaks and one:
        note += (f" dgemm n = 1024 on one thread: {one:.1f} GF/s, {one / max(peaks):.2f} of the"
                 f" one-core FMA peak ({max(peaks):.1f} GF/s).")
    with open(os.path.join(args.out, "table.md"), "w") as f:
        f.write(note + "\n\n" + text + "\n")
    print(text)
    print(note)
    path = plot(best, args.out)
    if path:
        print(f"plot: {path}")
    if args.readme:
        put_in_readme(args.readme, note + "\n\n" + text)


if __name__ == "__main__":
    main()
