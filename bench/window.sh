#!/usr/bin/env bash
# The editor in its real window under a virtual X server of its own (1024 x 768, so the window
# opens at scale 1, no window manager), started in a temporary folder with the data files:
# time to the first frame and processor use while it waits for input (bench/window_probe.py).
# Usage: window.sh DIAGEDIT
set -euo pipefail
diagedit=$(realpath "${1:?usage: window.sh DIAGEDIT}")
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")

for tool in Xvfb xdotool xwd; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "window.sh: $tool is missing (tools/install-deps.sh bench installs it)" >&2
    exit 1
  fi
done

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

mkdir "$work/run"
cp "$root/data/small.bit" "$root/data/pieces.bit" "$root/data/bigfont.fon" "$work/run/"

# Xvfb picks a free display itself and writes its number to descriptor 3.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || break
  sleep 0.1
done
if [ ! -s "$work/display" ]; then
  echo "window.sh: Xvfb did not start:" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi

DISPLAY=":$(cat "$work/display")" /usr/bin/python3 "$here/window_probe.py" "$diagedit" "$work/run"
