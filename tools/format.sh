#!/usr/bin/env bash
# Formats every C++ file under src/, tests/ and bench/ with the repository's .clang-format
# (make format), or with --check only tells which are not formatted and fails then (the test
# format_check). The files are found with find, so that it works the same in a git checkout, in
# an unpacked source tarball and with files not yet added to git.
# Usage: tools/format.sh [--check]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
check=0
case "${1:-}" in
  --check) check=1 ;;
  "") ;;
  *) echo "usage: tools/format.sh [--check]" >&2; exit 2 ;;
esac
# Debian's clang-format 14, which the tree is formatted with; another version may lay out some
# lines differently.
format=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$format" ]; then
  echo "format: clang-format is missing (tools/install-deps.sh format installs it)" >&2
  exit 1
fi
cd "$root"
mapfile -d '' files < <(find src tests bench -type f \
  \( -name '*.cpp' -o -name '*.h' -o -name '*.cc' -o -name '*.hpp' \) -print0 | sort -z)
if [ ${#files[@]} -eq 0 ]; then
  echo "format: no C++ files under src/, tests/ and bench/ of $root" >&2
  exit 1
fi
if [ $check -eq 0 ]; then
  "$format" -i -- "${files[@]}"
  exit 0
fi
if "$format" --dry-run -Werror -- "${files[@]}" >/dev/null 2>&1; then
  echo "format: all ${#files[@]} C++ files are formatted"
  exit 0
fi
bad=()
for file in "${files[@]}"; do
  if ! "$format" --dry-run -Werror -- "$file" >/dev/null 2>&1; then
    bad+=("$file")
  fi
done
if [ ${#bad[@]} -gt 0 ]; then
  "$format" --dry-run -Werror -- "${bad[@]}" || true
  echo "format: ${#bad[@]} of ${#files[@]} files are not formatted: ${bad[*]}" >&2
  echo "format: make format formats them" >&2
  exit 1
fi
echo "format: clang-format fails on the files together but on none alone" >&2
exit 1
