#!/usr/bin/env bash
# The editor in its real window under a virtual X server of its own (1024 x 768, so the window
# opens at scale 1, no window manager), started in a temporary folder with the data files:
# time to the first frame and processor use while it waits for input (bench/window_probe.py).
# Usage: window.sh DIAGEDIT
set -euo pipefail
diagedit=$(realpath "${1:?usage: window.sh DIAGEDIT}")
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")

. "$root/tools/xvfb.sh"
RequireTools window.sh bench Xvfb xdotool xwd

mkdir "$XvfbWork/run"
cp "$root/data/small.bit" "$root/data/pieces.bit" "$root/data/bigfont.fon" "$XvfbWork/run/"
StartXvfb window.sh 1024x768

/usr/bin/python3 "$here/window_probe.py" "$diagedit" "$XvfbWork/run"
