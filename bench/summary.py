#!/usr/bin/python3
"""The closing lines of make bench, from the raw figures: Google Benchmark's JSON (medians of the
repetitions), the Pillow samples of the runs before and after it, the allocation lines of the
benchmark program and the window measurements.

Usage: summary.py BENCH.json BENCH.log WINDOW.txt PILLOW.json... [--batch RENDER.json]
                  --goals GOALS
Prints the median lines and the window's start-up time, and appends to GOALS one goal line
(NAME VALUE OP GOAL, see goals.py) for each speed-up of the table below (VALUE = reference
time / our time, at least the goal), for the heap blocks of an export and of a redraw (at most
0, "failed" when the export failed) and for the window's idle processor use (under 1 %).
"""
import json
import re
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
]
# render-vs-pillow is the render benchmark's own goal line (render_bench.py), the median of the
# ratios of its rounds.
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
                if "samples_ns" in figures:
                    samples.setdefault(name, []).extend(figures["samples_ns"])
    return {name: statistics.median(values) for name, values in samples.items()}


def main():
    args = sys.argv[1:]
    if "--goals" not in args or args.index("--goals") + 1 >= len(args):
        sys.exit("summary: --goals GOALS is missing")
    at = args.index("--goals")
    goals_path = args[at + 1]
    args = args[:at] + args[at + 2:]
    bench_json, bench_log, window_txt = args[0:3]
    rest = args[3:]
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

    goals = []
    for name in MEDIANS:
        print("median %s %.0f ns" % (name, ours[name]))
    for name in ("pillow-encode", "pillow-encode-problem", "pillow-save", "pillow-decode"):
        print("median %s %.0f ns" % (name, pillow[name]))
    for name in ("render-batch", "pillow-render-batch"):
        if name in batch:
            print("median %s %.1f ms for 1000 positions" % (name, batch[name] / 1e6))
    for path in batch_files:
        with open(path) as f:
            rounds = json.load(f).get("render-vs-pillow", {}).get("rounds", [])
        if rounds:
            print("rounds render-vs-pillow %s" % " ".join("%.1f" % x for x in rounds))
    with open(bench_log) as f:
        for line in f:
            # "allocations export N goal 0", with " (the export failed)" when it failed
            found = re.match(r"allocations (\S+) (\d+) goal (\S+)(.*)", line)
            if found:
                what, count, goal, note = found.groups()
                goals.append("allocations-%s %s <= %s" % (what, "failed" if note.strip() else
                                                           count, goal))
    with open(window_txt) as f:
        for line in f:
            found = re.match(r"idle-cpu-percent (\S+) goal (\S+)", line)
            if found:
                goals.append("idle-cpu-percent %s < %s" % found.groups())
            else:
                print(line.rstrip())
    goals[:0] = ["%s %.2f >= %g" % (name, time_of(reference) / time_of(mine), goal)
                 for name, mine, reference, goal in GOALS]
    with open(goals_path, "a") as f:
        f.write("".join(line + "\n" for line in goals))


if __name__ == "__main__":
    main()
