#!/usr/bin/env python3
"""Runs quelmor_surface (every routine, precision and form beside the peer)
and prints the cases where the peer is faster: sorted by peer time / our
time, below a threshold, from the fastest call over all passes. One thread
pinned to one core unless --all-threads; the OpenBLAS variables some
machines set for old builds are unset for these runs alone.
  bench/surface.py [--build build] [--levels 123] [--threshold 0.9]
                   [--passes 2] [--cpu 2] [--n3 600 --n2 2000 --n1 100000]
  bench/surface.py --from a.json b.json     (compares earlier runs)"""

import argparse
import json
import os
import subprocess
import sys


def run(args):
    out = os.path.join(args.build, "bench-results")
    os.makedirs(out, exist_ok=True)
    cmd = ["env", "-u", "OPENBLAS_CORETYPE", "-u", "OPENBLAS_L2_SIZE"]
    if not args.all_threads:
        cmd += ["QUELMOR_MAXIMUM_THREADS=1", "OPENBLAS_NUM_THREADS=1", "taskset", "-c", str(args.cpu)]
    cmd += [os.path.join(args.build, "bench", "quelmor_surface"), f"--levels={args.levels}",
            f"--n3={args.n3}", f"--n2={args.n2}", f"--n1={args.n1}",
            f"--benchmark_min_time={args.min_time}", "--benchmark_out_format=json"]
    if args.peer:
        cmd.append(f"--peer={args.peer}")
    paths = []
    for i in range(args.passes):
        path = os.path.join(out, f"surface-{i + 1}.json")
        print(f"pass {i + 1} of {args.passes} ...", file=sys.stderr)
        done = subprocess.run(cmd + [f"--benchmark_out={path}"], stdout=subprocess.DEVNULL,
                              stderr=subprocess.PIPE, text=True)
        # Google Benchmark's context goes to stderr too; only the missing
        # routines and failures are news.
        for line in done.stderr.splitlines():
            if " lacks " in line or done.returncode:
                print(line, file=sys.stderr)
        if done.returncode:
            sys.exit(done.returncode)
        paths.append(path)
    return paths


def best_times(paths):
    """{case: {who: fastest ms}}, a case being the name after who/, and the
    first run's context."""
    best, context = {}, None
    for path in paths:
        with open(path) as f:
            data = json.load(f)
            context = context or data.get("context", {})
            for b in data.get("benchmarks", []):
                if "best_ms" not in b:
                    continue
                who, case = b["name"].split("/", 1)
                case = case.removesuffix("/manual_time")
                slot = best.setdefault(case, {})
                slot[who] = min(slot.get(who, float("inf")), b["best_ms"])
    return best, context or {}


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--build", default="build")
    ap.add_argument("--levels", default="123")
    ap.add_argument("--threshold", type=float, default=0.9)
    ap.add_argument("--passes", type=int, default=2)
    ap.add_argument("--cpu", type=int, default=2)
    ap.add_argument("--all-threads", action="store_true")
    ap.add_argument("--peer")
    ap.add_argument("--n3", type=int, default=600)
    ap.add_argument("--n2", type=int, default=2000)
    ap.add_argument("--n1", type=int, default=100000)
    ap.add_argument("--min-time", default="0.1", help="seconds per case and library")
    ap.add_argument("--from", dest="inputs", nargs="+", help="JSON files of earlier runs")
    args = ap.parse_args()
    best, context = best_times(args.inputs or run(args))
    rows = sorted((t["peer"] / t["quelmor"], case, t["quelmor"], t["peer"])
                  for case, t in best.items() if "peer" in t and "quelmor" in t and t["quelmor"] > 0)
    if not rows:
        sys.exit("no case ran for both libraries")
    print(f"{'case':40s} {'ours ms':>10s} {'peer ms':>10s}  peer/ours")
    slow = [r for r in rows if r[0] < args.threshold]
    for ratio, case, ours, peer in slow:
        print(f"{case:40s} {ours:10.4f} {peer:10.4f}  {ratio:9.2f}")
    load = context.get("load_avg") or [float("nan")]
    print(f"{len(slow)} of {len(rows)} cases below {args.threshold}; peer: {context.get('peer', '?')};"
          f" load average {load[0]:.1f} at the start")


if __name__ == "__main__":
    main()
