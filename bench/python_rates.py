#!/usr/bin/python3
"""Conversion rates of the Python module beside the engine's own, as ratios
in one run: the array path (one thread) against the engine benchmark
(bench_engine, one core) on every day of 1900 to 2100 and on random days of
the years 1 to 9999, and against a Python loop calling to_hegira.

Usage: PYTHONPATH=BUILD/src/python bench/python_rates.py [BUILD]
  BUILD  a gcc-release build directory with the benchmarks and the module
         (default build/gcc-release)
"""

import json
import subprocess
import sys
import time

import numpy as np

import quorvantel


def best_rate(convert, count, repeats=5):
    best = float("inf")
    for _ in range(repeats):
        start = time.perf_counter()
        convert()
        best = min(best, time.perf_counter() - start)
    return count / best


def engine_rates(build):
    done = subprocess.run([f"{build}/bench/bench_engine",
                           "--benchmark_filter=^BM_Engine_(1900To2100|RandomDays)$",
                           "--benchmark_format=json"], capture_output=True, text=True,
                          check=True)
    rates = {}
    for run in json.loads(done.stdout)["benchmarks"]:
        rates[run["name"]] = run["conversions/s"]
    return rates["BM_Engine_1900To2100"], rates["BM_Engine_RandomDays"]


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build/gcc-release"
    every_day = np.arange(np.datetime64("1900-01-01"), np.datetime64("2101-01-01"),
                          dtype="datetime64[D]")
    rng = np.random.default_rng(20240305)
    first, last = np.datetime64("0001-01-03"), np.datetime64("9999-12-31")
    random_days = first + rng.integers(0, (last - first).astype(np.int64),
                                       200_000).astype("timedelta64[D]")
    sets = {"1900-2100": every_day, "random 1-9999": random_days}
    engine = dict(zip(sets, engine_rates(build)))
    print(f"{'dates':<15}{'engine/s':>14}{'array/s':>14}{'loop/s':>12}"
          f"{'array:engine':>14}{'array:loop':>12}{'4 threads/s':>14}")
    for name, dates in sets.items():
        days, months, years = quorvantel._core.dates_of_counts(dates.astype(np.int64))
        quorvantel.to_hegira_array(days, months, years, lenient=True)  # the memo filled
        array = best_rate(lambda: quorvantel.to_hegira_array(days, months, years, lenient=True),
                          len(dates))
        fields = list(zip(days[:20000].tolist(), months[:20000].tolist(),
                          years[:20000].tolist()))

        def loop():
            for d, m, y in fields:
                quorvantel.to_hegira(d, m, y, lenient=True)

        python_loop = best_rate(loop, len(fields), repeats=2)
        threaded = best_rate(lambda: quorvantel.to_hegira_array(days, months, years, lenient=True,
                                                                threads=4), len(dates))
        print(f"{name:<15}{engine[name]:>14,.0f}{array:>14,.0f}{python_loop:>12,.0f}"
              f"{array / engine[name]:>14.2f}{array / python_loop:>12.1f}{threaded:>14,.0f}")


if __name__ == "__main__":
    main()
