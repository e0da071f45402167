#!/usr/bin/env bash
# Fails when a C++ source or header of the project strays from .clang-format,
# naming the files; `clang-format -i FILE` puts one right.
set -euo pipefail
root=${1:?usage: check_format.sh SOURCE_ROOT}
format=$(command -v clang-format-14 || command -v clang-format)
cd "$root"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files '*.cpp' '*.h')
else
  mapfile -t files < <(find platform spreadsheet calcora contacta tests bench fuzz -name '*.cpp' -o -name '*.h')
fi
# One run over every file; its complaints begin with the file's name.
if ! out=$("$format" --dry-run --Werror "${files[@]}" 2>&1); then
  grep -oE '^[^ :]+\.(cpp|h):' <<<"$out" | sort -u | sed 's/:$//; s/^/not formatted: /'
  exit 1
fi
echo "format: ${#files[@]} files follow .clang-format"
