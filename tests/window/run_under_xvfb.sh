#!/usr/bin/env bash
# Runs the window host's test program under a virtual X server of its own (1280 x 1024, no
# window manager), every test case in a process of its own so that each starts with the
# module-level state zeroed, as the other test programs do. Exits with 0 when every case
# passed, else with the first failing case's exit code.
# Usage: run_under_xvfb.sh TEST_BINARY [gtest options...]
set -u
binary=${1:?usage: run_under_xvfb.sh TEST_BINARY [gtest options...]}
shift

for tool in Xvfb xdotool import; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "run_under_xvfb.sh: $tool is missing (tools/install-deps.sh test installs it)" >&2
    exit 1
  fi
done

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display itself and writes its number to descriptor 3.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  if ! kill -0 "$xvfb_pid" 2>/dev/null; then break; fi
  sleep 0.1
done
if [ ! -s "$work/display" ]; then
  echo "run_under_xvfb.sh: Xvfb did not start:" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$(head -n 1 "$work/display")"
unset WAYLAND_DISPLAY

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
