#!/usr/bin/env bash
# The benchmarks of make bench: the benchmark program (Google Benchmark over the real libraries,
# each pair of ours and its reference interleaved repetition by repetition), the Pillow
# references before and after it, the real window under Xvfb, the command-line tool's batch
# rendering against a Pillow composer, and the summary lines.
#
# Everything runs in a fresh folder with the data files, in RAM (/dev/shm) where there is one,
# so that the export and Pillow's save are measured writing to memory-backed files and not
# waiting for the disk. The raw figures go into OUT: bench.json (Google Benchmark's JSON),
# pillow-before.json and pillow-after.json (every Pillow sample), render.json (the batch timings),
# goals.txt (the goal lines) and bench-summary.txt (what is printed last).
#
# Goals: every goal is one line in the file $BENCH_GOALS, which is exported to every step:
#
#     NAME VALUE OP GOAL        e.g.  render-vs-pillow 24.10 >= 20
#
# NAME one word, VALUE the figure measured ("failed" when the measurement could not be made),
# OP one of >= > <= <, GOAL the figure to reach. A speed-up is the reference's time over ours,
# so its OP is >=. To add a goal, a benchmark appends its line from its step here, for example
#     echo "pdf-vs-latex $ratio >= 10" >>"$BENCH_GOALS"
# and takes the figure as the median of several rounds where one run may be disturbed (as
# render_bench.py does). bench/goals.py prints every goal last, in the order they were
# written, each marked met or MISSED, then "N of M goals met"; a line of another form, or a
# name given twice, fails make bench.
# Usage: bench/run.sh BENCH_BUILD OUT
set -euo pipefail
build=$(realpath "${1:?usage: run.sh BENCH_BUILD OUT}")
mkdir -p "${2:?usage: run.sh BENCH_BUILD OUT}"
out=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
python=/usr/bin/python3

base=${TMPDIR:-/tmp}
if [ -d /dev/shm ] && [ -w /dev/shm ]; then base=/dev/shm; fi
work=$(mktemp -d "$base/diag-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
export BENCH_GOALS="$out/goals.txt"
: >"$BENCH_GOALS"
cp "$root/data/small.bit" "$root/data/pieces.bit" "$root/data/bigfont.fon" "$work/"
# Dated back: the saved-diagram reader trusts the tables it keeps from data files only once they
# are a few seconds old (a file rewritten within the file system's time step looks unchanged).
touch -d "1 hour ago" "$work/small.bit" "$work/pieces.bit" "$work/bigfont.fon"

# The benchmark program exports the two diagram images first; the Pillow side reads them.
cd "$work"
"$build/diag_bench" --benchmark_filter=none >/dev/null
"$python" "$here/pillow_reference.py" "$work" "$out/pillow-before.json" 500
"$build/diag_bench" --benchmark_out="$out/bench.json" --benchmark_out_format=json \
  --benchmark_repetitions=15 --benchmark_min_time=0.05 \
  --benchmark_enable_random_interleaving=true --benchmark_display_aggregates_only=true |
  tee "$work/bench.log"
"$python" "$here/pillow_reference.py" "$work" "$out/pillow-after.json" 500
"$here/window.sh" "$build/diagedit" >"$work/window.txt"
# diagram render --batch against the Pillow composer, 1,000 positions each, in a folder of its own.
mkdir "$work/render"
cp "$root/data/pieces.bit" "$root/data/bigfont.fon" "$work/render/"
"$python" "$here/render_bench.py" "$build/diagram" "$work/render" "$out/render.json" 5

echo
"$python" "$here/summary.py" "$out/bench.json" "$work/bench.log" "$work/window.txt" \
  "$out/pillow-before.json" "$out/pillow-after.json" --batch "$out/render.json" \
  --goals "$BENCH_GOALS" | tee "$out/bench-summary.txt"

# The editor in a web page (make bench builds it first), in headless Chromium: the first frame,
# the gzip size of what the page loads, and one full redraw against the desktop build's.
echo
"$python" "$here/web_bench.py" "${WEB_BUILD:-$root/build-web}" "$build/web_redraw_probe" "$root" |
  tee "$out/web-summary.txt"

# Print outputs: diagram render --batch to PDF against pdflatex with the diagram package of
# chess-problem-diagrams (texlive-games), 1,000 positions each; SVG timings and file sizes.
echo
mkdir "$work/print"
cp "$root/data/pieces.vec" "$root/data/chars.vec" "$root/data/caption.vec" \
  "$root/data/caption.ttc" "$work/print/"
"$python" "$here/pdf_bench.py" "$build/diagram" "$work/print" 3 | tee -a "$out/bench-summary.txt"

# Pages of diagrams: diagram sheet setting 1,000 problems with their captions and solutions as
# one PDF against pdflatex setting them with the diagram package; its memory at 10,000.
echo
mkdir "$work/sheet"
cp "$root/data/pieces.vec" "$root/data/chars.vec" "$root/data/caption.vec" "$work/sheet/"
"$python" "$here/sheet_bench.py" "$build/diagram" "$work/sheet" 3 | tee -a "$out/bench-summary.txt"

echo
"$python" "$here/goals.py" "$BENCH_GOALS" | tee -a "$out/bench-summary.txt"
