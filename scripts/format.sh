#!/usr/bin/env bash
# Formats every C++ source of the tree (--check: only reports the files that differ).
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t sources < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--check" ]; then
  clang-format-14 --dry-run --Werror "${sources[@]}"
else
  clang-format-14 -i "${sources[@]}"
fi
