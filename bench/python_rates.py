#!/usr/bin/python3
"""Conversion rates of the Python module beside the engine's own, as ratios
in one run: the array path on one thread against the engine benchmark
(bench_engine) on every day of 1900 to 2100 and on random days of the years 1
to 9999, against a Python loop calling to_hegira, and the array path on
several threads against one.

The one-thread figures (engine, array, loop) are taken on one processor, the
last this process may run on; the threaded figure on up to THREADS of them,
one thread each, and the table names how many it had. So give it the
processors: taskset -c 11-14 runs the one-thread figures on 14 and four
threads on 11 to 14.

Each array call's result is kept until the next one returns, as
`result = to_hegira_array(...)` in a loop keeps it: freed at once, the memory
of the results can go back to the system and be faulted in again by the
next call, which then measures the allocator more than the conversion.

Usage: PYTHONPATH=BUILD/src/python bench/python_rates.py [BUILD [THREADS]]
  BUILD    a gcc-release build directory with the benchmarks and the module
           (default build/gcc-release)
  THREADS  threads of the threaded figure (default 4)
"""

import json
import os
import subprocess
import sys
import time

import numpy as np

import quorvantel


def best_rate(convert, count, repeats=5):
    best = float("inf")
    kept = None
    for _ in range(repeats):
        start = time.perf_counter()
        result = convert()
        best = min(best, time.perf_counter() - start)
        kept = result  # the previous result freed only now
    del kept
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
    wanted_threads = int(sys.argv[2]) if len(sys.argv) > 2 else 4
    processors = sorted(os.sched_getaffinity(0))
    threaded_on = processors[-wanted_threads:]
    threads = len(threaded_on)
    every_day = np.arange(np.datetime64("1900-01-01"), np.datetime64("2101-01-01"),
                          dtype="datetime64[D]")
    rng = np.random.default_rng(20240305)
    first, last = np.datetime64("0001-01-03"), np.datetime64("9999-12-31")
    random_days = first + rng.integers(0, (last - first).astype(np.int64),
                                       200_000).astype("timedelta64[D]")
    sets = {"1900-2100": every_day, "random 1-9999": random_days}
    os.sched_setaffinity(0, {processors[-1]})
    engine = dict(zip(sets, engine_rates(build)))
    threads_title = f"{threads} thread{'s' if threads != 1 else ''}/s"
    print(f"one thread on processor {processors[-1]}; {threads_title[:-2]} on processors "
          f"{','.join(map(str, threaded_on))}")
    print(f"{'dates':<15}{'engine/s':>14}{'array/s':>14}{'loop/s':>12}"
          f"{'array:engine':>14}{'array:loop':>12}{threads_title:>16}{'threads:array':>15}")
    for name, dates in sets.items():
        days, months, years = quorvantel._core.dates_of_counts(dates.astype(np.int64))
        os.sched_setaffinity(0, {processors[-1]})
        quorvantel.to_hegira_array(days, months, years, lenient=True)  # the caches filled
        array = best_rate(lambda: quorvantel.to_hegira_array(days, months, years, lenient=True),
                          len(dates))
        fields = list(zip(days[:20000].tolist(), months[:20000].tolist(),
                          years[:20000].tolist()))

        def loop():
            for d, m, y in fields:
                quorvantel.to_hegira(d, m, y, lenient=True)

        python_loop = best_rate(loop, len(fields), repeats=2)
        os.sched_setaffinity(0, set(threaded_on))
        threaded = best_rate(lambda: quorvantel.to_hegira_array(days, months, years, lenient=True,
                                                                threads=threads), len(dates))
        print(f"{name:<15}{engine[name]:>14,.0f}{array:>14,.0f}{python_loop:>12,.0f}"
              f"{array / engine[name]:>14.2f}{array / python_loop:>12.1f}{threaded:>16,.0f}"
              f"{threaded / array:>15.2f}")


if __name__ == "__main__":
    main()
