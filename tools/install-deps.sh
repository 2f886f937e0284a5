#!/usr/bin/env bash
# Installs the Debian packages that a make target needs, when they are missing.
# Usage: tools/install-deps.sh GROUP...
# (groups: build, test, data, bench, install, package, format, web, browser)
#   build   what the editor and the other programs need to build (make build, make run)
#   test    what make test and make fuzz use besides: GoogleTest, the virtual X server and the
#           tools that drive and photograph the window, the picture readers, NumPy and SciPy
#           (which measure the pieces' strokes), and clang with its sanitizer and libFuzzer
#           runtimes for the fuzz targets, clang-format for the format check, pdflatex with
#           the chess-problem diagram package (and the pstricks it loads) for the LaTeX output
#   data    the fonts and Pillow that make data turns into the data files
#   bench   what make bench and the scripts in bench/ use
#   install what make install and its tests use
#   package what make package uses
#   format  clang-format for make format
#   web     emscripten, which make web builds the editor in a web page with, and what
#           building the print module's libraries from Debian's sources takes
#   browser the headless browser and its driver for the web page's tests and benchmarks
set -euo pipefail
declare -A GROUPS_PKGS=(
  [build]="cmake g++ make libsdl2-dev libcli11-dev libspng-dev libcairo2-dev libqpdf-dev libfreetype-dev pkg-config"
  [test]="googletest libgtest-dev xvfb xdotool imagemagick netpbm ffmpeg python3 python3-pil python3-numpy python3-scipy python3-xlib x11-utils clang-14 libclang-rt-14-dev clang-format librsvg2-bin qpdf poppler-utils ghostscript texlive-latex-base texlive-games texlive-pstricks chromium strace"
  [data]="python3 python3-pil fonts-dejavu-core fonts-noto-core console-setup-linux xfonts-base python3-fonttools"
  [install]="dpkg-dev file desktop-file-utils groff-base man-db"
  [package]="dpkg-dev file lintian"
  [bench]="libbenchmark-dev python3 python3-pil xvfb xdotool x11-apps texlive-latex-base texlive-games texlive-pstricks poppler-utils"
  [format]="clang-format"
  [web]="emscripten dpkg-dev pkg-config make xz-utils"
  [browser]="chromium chromium-driver python3-selenium"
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
# The install line, the same whether it runs here or is printed for root to run.
INSTALL=(install -y --no-install-recommends)
if [ "$(id -u)" -eq 0 ]; then
  SUDO=""
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  SUDO="sudo"
else
  echo "These Debian packages are missing: ${want[*]}" >&2
  echo "Install them as root: apt-get update && apt-get ${INSTALL[*]} ${want[*]}" >&2
  exit 1
fi
echo "Installing missing packages: ${want[*]}"
export DEBIAN_FRONTEND=noninteractive
# Another install may hold the package lock (two make targets at once): wait for it.
APT=(apt-get -o DPkg::Lock::Timeout=600)
$SUDO "${APT[@]}" update -qq
$SUDO "${APT[@]}" "${INSTALL[@]}" -qq "${want[@]}"
