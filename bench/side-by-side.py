#!/usr/bin/env python3
"""Times two builds of quorvel_bench side by side on one core.

    bench/side-by-side.py BASE_BENCH NEW_BENCH [--core N] [--pairs N] [--filter REGEX] [--min-time S]

For each pair and each benchmark that both programs have, the two programs run that benchmark back to back (which runs
first alternates from pair to pair), so a drift in the machine's speed falls on both. Prints, per
benchmark, the median `realtime` counter of each build and the median of the per-pair ratios
new / base (above 1: the new build is faster).
"""

import argparse
import json
import statistics
import subprocess


def run (program, name, core, min_time):
    out = subprocess.run (["taskset", "-c", str (core), program, "--benchmark_filter=^" + name + "$",
                           "--benchmark_min_time=" + str (min_time), "--benchmark_format=json"],
                          capture_output=True, text=True, check=True).stdout
    return json.loads (out)["benchmarks"][0]["realtime"]


def main():
    parser = argparse.ArgumentParser (description="Times two quorvel_bench builds side by side.")
    parser.add_argument ("base")
    parser.add_argument ("new")
    parser.add_argument ("--core", type=int, default=0)
    parser.add_argument ("--pairs", type=int, default=9)
    parser.add_argument ("--filter", default=".")
    parser.add_argument ("--min-time", type=float, default=0.1)
    args = parser.parse_args()

    # The benchmarks both programs have, in the new one's order.
    listed = [subprocess.run ([program, "--benchmark_list_tests", "--benchmark_filter=" + args.filter],
                              capture_output=True, text=True, check=True).stdout.split()
              for program in (args.base, args.new)]
    names = [name for name in listed[1] if name in set (listed[0])]
    base, new, ratios = {}, {}, {}

    for pair in range (args.pairs):
        for name in names:
            order = [("base", args.base), ("new", args.new)]

            if pair % 2 == 1:
                order.reverse()

            result = {tag: run (program, name, args.core, args.min_time) for tag, program in order}
            base.setdefault (name, []).append (result["base"])
            new.setdefault (name, []).append (result["new"])
            ratios.setdefault (name, []).append (result["new"] / result["base"])

    print (f"{'benchmark':34s} {'base':>8s} {'new':>8s} {'new/base':>9s}  ({args.pairs} pairs, core {args.core})")

    for name in names:
        print (f"{name:34s} {statistics.median (base[name]):8.1f} {statistics.median (new[name]):8.1f} "
               f"{statistics.median (ratios[name]):9.3f}")


if __name__ == "__main__":
    main()
