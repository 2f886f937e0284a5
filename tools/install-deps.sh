#!/usr/bin/env bash
# Installs the Debian packages that a make target needs, when they are missing.
# Usage: tools/install-deps.sh GROUP...   (groups: build, test, data, bench, install, package)
set -euo pipefail
declare -A GROUPS_PKGS=(
  [build]="cmake g++ make libsdl2-dev libcli11-dev libspng-dev"
  [test]="googletest libgtest-dev xvfb xdotool imagemagick netpbm python3 python3-pil python3-xlib x11-utils"
  [data]="python3 python3-pil fonts-dejavu-core console-setup-linux xfonts-base"
  [install]="dpkg-dev desktop-file-utils groff-base man-db"
  [package]="dpkg-dev lintian"
  [bench]="libbenchmark-dev python3 python3-pil xvfb xdotool x11-utils x11-apps valgrind"
)
want=()
for group in "$@"; do
  for pkg in ${GROUPS_PKGS[$group]:?unknown group $group}; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      want+=("$pkg")
    fi
  done
done
[ ${#want[@]} -eq 0 ] && exit 0
echo "Installing missing packages: ${want[*]}"
if [ "$(id -u)" -eq 0 ]; then
  SUDO=""
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  SUDO="sudo"
else
  echo "These Debian packages are missing: ${want[*]}" >&2
  echo "Install them as root: apt-get update && apt-get install -y ${want[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${want[@]}"
