#!/usr/bin/python3
"""The closing lines of make bench, from the raw figures: Google Benchmark's JSON (medians of the
repetitions), the Pillow samples of the runs before and after it, the allocation lines of the
benchmark program and the window measurements.

Usage: summary.py BENCH.json BENCH.log WINDOW.txt PILLOW.json... [--batch RENDER.json]
Prints the median and allocation lines, the window lines, and last one line per goal:
"speedup NAME VALUE goal GOAL", VALUE = reference time / our time.
"""
import json
import statistics
import sys

UNIT_NS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}

# NAME, our benchmark, the reference (a benchmark, or "pillow:" and a Pillow measurement), goal.
GOALS = [
    ("pcx-encode-vs-pillow", "pcx-encode", "pillow:pillow-encode", 50),
    ("export-vs-pillow", "export", "pillow:pillow-save", 4),
    ("frame-vs-memcpy", "frame", "memcpy", 0.5),
    ("drawboard-vs-direct", "drawboard", "direct", 0.5),
    ("read-vs-pillow-decode", "read", "pillow:pillow-decode", 5),
    ("render-vs-pillow", "batch:render-batch", "batch:pillow-render-batch", 20),
]
MEDIANS = [
    "drawboard-3x3", "drawmenu", "getevent-idle", "pcx-encode-problem", "export", "read-position",
    "read", "read-problem", "read-notations",
]


def bench_medians(path):
    with open(path) as f:
        report = json.load(f)
    medians = {}
    for b in report["benchmarks"]:
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") == "median":
            if b.get("error_occurred"):
                sys.exit("summary: %s failed: %s" % (b["run_name"], b.get("error_message")))
            medians[b["run_name"]] = b["real_time"] * UNIT_NS[b["time_unit"]]
    return medians


def pillow_medians(paths):
    samples = {}
    for path in paths:
        with open(path) as f:
            for name, figures in json.load(f).items():
                samples.setdefault(name, []).extend(figures["samples_ns"])
    return {name: statistics.median(values) for name, values in samples.items()}


def main():
    bench_json, bench_log, window_txt = sys.argv[1:4]
    rest = sys.argv[4:]
    batch_files = rest[rest.index("--batch") + 1:] if "--batch" in rest else []
    pillow_files = rest[:rest.index("--batch")] if "--batch" in rest else rest
    ours = bench_medians(bench_json)
    pillow = pillow_medians(pillow_files)
    batch = pillow_medians(batch_files)  # whole-program timings of the render benchmark

    def time_of(name):
        if name.startswith("pillow:"):
            return pillow[name[len("pillow:"):]]
        if name.startswith("batch:"):
            return batch[name[len("batch:"):]]
        return ours[name]

    for name in MEDIANS:
        print("median %s %.0f ns" % (name, ours[name]))
    for name in ("pillow-encode", "pillow-encode-problem", "pillow-save", "pillow-decode"):
        print("median %s %.0f ns" % (name, pillow[name]))
    for name in ("render-batch", "pillow-render-batch"):
        if name in batch:
            print("median %s %.1f ms for 1000 positions" % (name, batch[name] / 1e6))
    with open(bench_log) as f:
        for line in f:
            if line.startswith("allocations "):
                print(line.rstrip())
    with open(window_txt) as f:
        for line in f:
            print(line.rstrip())
    for name, mine, reference, goal in GOALS:
        print("speedup %s %.2f goal %g" % (name, time_of(reference) / time_of(mine), goal))


if __name__ == "__main__":
    main()
