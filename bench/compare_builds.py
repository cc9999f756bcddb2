#!/usr/bin/env python3
"""Compares BuildFromRect in two library_bench programs (for instance built
from two commits): runs them alternately, in random order each round, and
prints per benchmark the least and the median CPU time over the rounds and
the ratios second/first. CPU time, as the machine is shared: the time a
program waits for a core is not counted.

    compare_builds.py FIRST SECOND ROUNDS [FILTER]
"""

import json
import random
import statistics
import subprocess
import sys


def main():
    first, second, rounds = sys.argv[1], sys.argv[2], int(sys.argv[3])
    pattern = sys.argv[4] if len(sys.argv) > 4 else "BM_BuildFromRect/"
    times = {first: {}, second: {}}
    for _ in range(rounds):
        order = [first, second]
        random.shuffle(order)
        for program in order:
            out = subprocess.run([program, f"--benchmark_filter={pattern}", "--benchmark_min_time=0.05",
                                  "--benchmark_format=json"], capture_output=True, text=True, check=True).stdout
            for b in json.loads(out)["benchmarks"]:
                times[program].setdefault(b["name"], []).append(b["cpu_time"])
    print(f"{rounds} rounds")
    print(f"{'benchmark':42} {'first min':>10} {'second min':>10} {'ratio':>7} {'first med':>10} "
          f"{'second med':>10} {'ratio':>7}")
    for name, a in times[first].items():
        b = times[second][name]
        print(f"{name:42} {min(a):10.1f} {min(b):10.1f} {min(b) / min(a):7.4f} {statistics.median(a):10.1f} "
              f"{statistics.median(b):10.1f} {statistics.median(b) / statistics.median(a):7.4f}")


if __name__ == "__main__":
    main()
