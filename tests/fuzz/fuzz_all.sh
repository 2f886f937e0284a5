#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for SECONDS each, up to JOBS of them side by side (all
# at once by default), with its seeds from tests/fuzz/corpus/NAME; what they find stays in
# FUZZ_BUILD/fuzz/NAME for the next run. Ends with one line per target and an exit code other
# than 0 when any target failed.
# Usage: fuzz_all.sh FUZZ_BUILD SECONDS [JOBS]
set -euo pipefail
usage="usage: fuzz_all.sh FUZZ_BUILD SECONDS [JOBS]"
build=$(realpath "${1:?$usage}")
seconds=${2:?$usage}
here=$(cd "$(dirname "$0")" && pwd)

shopt -s nullglob
targets=()
for f in "$build"/fuzz/fuzz_*; do
  if [ -f "$f" ] && [ -x "$f" ]; then targets+=("$f"); fi
done
if [ ${#targets[@]} -eq 0 ]; then
  echo "fuzz_all.sh: no fuzz targets in $build/fuzz (build the target diag_fuzz first)" >&2
  exit 1
fi
jobs=${3:-${#targets[@]}}
echo "fuzz_all.sh: ${#targets[@]} targets for $seconds s each, $jobs at a time;" \
  "logs in $build/fuzz/NAME/log"

# One target: its log, and its exit code in WORK/status.
RunOne() {
  local fuzzer=$1 name=${1##*/fuzz_} status=0
  local work="$build/fuzz/$name"
  mkdir -p "$work"
  "$here/run_fuzz.sh" "$fuzzer" "$seconds" "$here/corpus/$name" "$work" >"$work/log" 2>&1 ||
    status=$?
  echo "$status" >"$work/status"
}

running=0
for f in "${targets[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n
    running=$((running - 1))
  fi
  rm -f "$build/fuzz/${f##*/fuzz_}/status"
  RunOne "$f" &
  running=$((running + 1))
done
wait

failed=0
for f in "${targets[@]}"; do
  name=${f##*/fuzz_}
  work="$build/fuzz/$name"
  if [ "$(cat "$work/status" 2>/dev/null)" = 0 ]; then
    echo "fuzz_all.sh: $name passed ($(find "$work/corpus" -type f | wc -l) inputs in its corpus)"
  else
    failed=$((failed + 1))
    echo "fuzz_all.sh: $name FAILED, see $work/log and $work/crashes"
  fi
done
exit $((failed > 0 ? 1 : 0))
