#!/usr/bin/env bash
# Runs the window host's test program under a virtual X server of its own (1280 x 1024, no
# window manager), every test case in a process of its own so that each starts with the
# module-level state zeroed, as the other test programs do. Exits with 0 when every case
# passed, else with the first failing case's exit code.
# Usage: run_under_xvfb.sh TEST_BINARY [gtest options...]
set -u
binary=${1:?usage: run_under_xvfb.sh TEST_BINARY [gtest options...]}
shift

# A UTF-8 locale of its own, whatever the caller's is (a minimal system has none set):
# xdotool type turns the characters it is given into key symbols through the locale, and
# refuses any beyond ASCII in the C locale ("Invalid multi-byte sequence encountered").
export LC_ALL=C.UTF-8

. "$(dirname "$0")/../../tools/xvfb.sh"
RequireTools run_under_xvfb.sh test Xvfb xdotool import
StartXvfb run_under_xvfb.sh 1280x1024

# The case names: "Suite." lines followed by indented case lines.
cases=()
suite=""
while IFS= read -r line; do
  line=${line%%#*}
  line=${line%"${line##*[![:space:]]}"}
  [ -z "$line" ] && continue
  if [[ "$line" != " "* ]]; then
    suite=$line
  else
    cases+=("$suite${line##* }")
  fi
done < <("$binary" --gtest_list_tests "$@")
if [ ${#cases[@]} -eq 0 ]; then
  echo "run_under_xvfb.sh: $binary lists no test cases" >&2
  exit 1
fi

status=0
failed=()
for name in "${cases[@]}"; do
  "$binary" "$@" --gtest_filter="$name"
  rc=$?
  if [ $rc -ne 0 ]; then
    failed+=("$name")
    [ $status -eq 0 ] && status=$rc
  fi
done

echo "run_under_xvfb.sh: ${#cases[@]} cases on display $DISPLAY, ${#failed[@]} failed"
for name in "${failed[@]}"; do echo "  FAILED: $name"; done
exit $status
