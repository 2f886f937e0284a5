#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build side by side, each for SECONDS, with its seeds from
# tests/fuzz/corpus/NAME; what they find stays in FUZZ_BUILD/fuzz/NAME for the next run. Ends
# with one line per target and an exit code other than 0 when any target failed.
# Usage: fuzz_all.sh FUZZ_BUILD SECONDS
set -euo pipefail
usage="usage: fuzz_all.sh FUZZ_BUILD SECONDS"
build=$(realpath "${1:?$usage}")
seconds=${2:?$usage}
here=$(cd "$(dirname "$0")" && pwd)

shopt -s nullglob
targets=()
for f in "$build"/fuzz/fuzz_*; do
  [ -f "$f" ] && [ -x "$f" ] && targets+=("$f")
done
if [ ${#targets[@]} -eq 0 ]; then
  echo "fuzz_all.sh: no fuzz targets in $build/fuzz (build the target diag_fuzz first)" >&2
  exit 1
fi

pids=()
for f in "${targets[@]}"; do
  name=${f##*/fuzz_}
  mkdir -p "$build/fuzz/$name"
  "$here/run_fuzz.sh" "$f" "$seconds" "$here/corpus/$name" "$build/fuzz/$name" \
    >"$build/fuzz/$name/log" 2>&1 &
  pids+=($!)
done
echo "fuzz_all.sh: ${#targets[@]} targets for $seconds s each, logs in $build/fuzz/NAME/log"

failed=0
for k in "${!targets[@]}"; do
  name=${targets[$k]##*/fuzz_}
  if wait "${pids[$k]}"; then
    echo "fuzz_all.sh: $name passed ($(ls "$build/fuzz/$name/corpus" | wc -l) inputs in its corpus)"
  else
    failed=$((failed + 1))
    echo "fuzz_all.sh: $name FAILED, see $build/fuzz/$name/log and $build/fuzz/$name/crashes"
  fi
done
exit $((failed > 0))
