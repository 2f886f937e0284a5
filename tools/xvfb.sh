# Shared by the scripts that run the program's window under a virtual X server of their own
# (the window host's tests and the window benchmark). Source it, then:
#   RequireTools NAME GROUP TOOL...   ends the script when a tool is missing
#   StartXvfb NAME WxH                 starts Xvfb on a free display and exports DISPLAY
# XvfbWork is a scratch folder that, with the server, goes away when the script exits.

XvfbWork=$(mktemp -d)
XvfbPid=""
StopXvfb() {
  if [ -n "$XvfbPid" ]; then
    kill "$XvfbPid" 2>/dev/null || true
    wait "$XvfbPid" 2>/dev/null || true
  fi
  rm -rf "$XvfbWork"
}
trap StopXvfb EXIT

RequireTools() {
  local name=$1 group=$2 tool
  shift 2
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "$name: $tool is missing (tools/install-deps.sh $group installs it)" >&2
      exit 1
    fi
  done
}

StartXvfb() {
  local name=$1 geometry=$2
  # Xvfb picks a free display itself and writes its number to descriptor 3.
  Xvfb -displayfd 3 -screen 0 "${geometry}x24" -nolisten tcp 3>"$XvfbWork/display" \
    2>"$XvfbWork/xvfb.log" &
  XvfbPid=$!
  for _ in $(seq 100); do
    [ -s "$XvfbWork/display" ] && break
    kill -0 "$XvfbPid" 2>/dev/null || break
    sleep 0.1
  done
  if [ ! -s "$XvfbWork/display" ]; then
    echo "$name: Xvfb did not start:" >&2
    cat "$XvfbWork/xvfb.log" >&2
    exit 1
  fi
  DISPLAY=":$(head -n 1 "$XvfbWork/display")"
  export DISPLAY
  unset WAYLAND_DISPLAY
}
