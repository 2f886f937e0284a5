#!/usr/bin/env bash
# Before make install: what the install will lay out, for make uninstall. A trial install into
# a temporary folder shows the files; their folders, and the folders above them up to the root,
# that do not exist yet below DESTDIR are the ones the install will create. Writes into RECORD
#   installed_files.new    the files, one a line, as under the prefix (without DESTDIR)
#   installed_folders.new  the folders the install creates, one a line, deepest first
# which make install renames to .txt once it has installed. make uninstall removes the files,
# then each of those folders that is empty again; every folder that was there before stays.
# After an earlier install recorded in RECORD that was not uninstalled, the folders it created
# stay in the list, so that installing again over it does not make them look as if they had
# been there before. (The trial's own files are listed rather than CMake's install_manifest.txt,
# which any other install from the same build folder, such as a test's, may be rewriting.)
# Usage: tools/install-record.sh BUILD DESTDIR PREFIX RECORD  (DESTDIR may be empty)
set -euo pipefail
usage="usage: install-record.sh BUILD DESTDIR PREFIX RECORD"
build=${1:?$usage}
destdir=${2-}
prefix=${3:?$usage}
record=${4:?$usage}
trial=$(mktemp -d "${TMPDIR:-/tmp}/diagedit-install.XXXXXX")
trap 'rm -rf "$trial"' EXIT
DESTDIR="$trial" cmake --install "$build" --prefix "$prefix" >/dev/null
mkdir -p "$record"
(cd "$trial" && find . ! -type d | sed 's|^\.||' | LC_ALL=C sort) >"$record/installed_files.new"
{
  if [ -f "$record/installed_files.txt" ] && [ -f "$record/installed_folders.txt" ]; then
    cat "$record/installed_folders.txt"
  fi
  while IFS= read -r file; do
    folder=$(dirname "$file")
    while [ "$folder" != / ] && [ "$folder" != . ] && [ ! -d "$destdir$folder" ]; do
      echo "$folder"
      folder=$(dirname "$folder")
    done
  done <"$record/installed_files.new"
} | awk -F/ '!seen[$0]++ { print NF "\t" $0 }' | LC_ALL=C sort -t "$(printf '\t')" -k1,1nr -k2 |
  cut -f2- >"$record/installed_folders.new"
