#!/usr/bin/env bash
# Formats every tracked C++ source with the tree's .clang-format.
# With --check it changes nothing and fails, naming the files, when any
# tracked source is not formatted.
set -euo pipefail
cd "$(dirname "$0")/.."
# One version for everybody: another clang-format formats some lines apart.
clang_format=$(command -v clang-format-14 || command -v clang-format)
mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
if [ "${1:-}" = "--check" ]; then
  report=$(mktemp)
  trap 'rm -f "$report"' EXIT
  if ! printf '%s\0' "${files[@]}" |
    xargs -0 -P "$(nproc)" -n 20 "$clang_format" --dry-run -Werror --ferror-limit=1 2>"$report"; then
    grep -oE '^[^ :]+:[0-9]+:[0-9]+: error' "$report" | cut -d: -f1,2 | sed 's/^/not formatted: /' >&2
    echo "run scripts/format.sh to format them" >&2
    exit 1
  fi
  exit 0
fi
printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc)" -n 20 "$clang_format" -i
