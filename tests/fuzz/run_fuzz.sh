#!/usr/bin/env bash
# Runs one fuzz target for a while, starting from its seeds and from what earlier runs found.
# New inputs are kept in WORK/corpus; an input that crashes the target, trips a sanitizer, leaks
# or hangs is written to WORK/crashes and the exit code is not 0.
# Usage: run_fuzz.sh FUZZER SECONDS SEEDS WORK   (SEEDS may be a folder that does not exist)
set -euo pipefail
usage="usage: run_fuzz.sh FUZZER SECONDS SEEDS WORK"
fuzzer=${1:?$usage}
seconds=${2:?$usage}
seeds=${3:?$usage}
work=${4:?$usage}

mkdir -p "$work/corpus" "$work/crashes"
corpora=("$work/corpus")
if [ -d "$seeds" ]; then corpora+=("$seeds"); fi
echo "run_fuzz.sh: $(basename "$fuzzer") for $seconds s, corpus ${corpora[*]}"
status=0
"$fuzzer" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$work/crashes/" "${corpora[@]}" || status=$?
if [ $status -ne 0 ]; then
  echo "run_fuzz.sh: $(basename "$fuzzer") failed with exit code $status; inputs in $work/crashes:" >&2
  ls -l "$work/crashes" >&2
fi
exit $status
