#!/usr/bin/env bash
# Formats the C++ sources as .clang-format says; with --check, changes
# nothing and fails, naming each file that is not formatted.
# Usage: scripts/format.sh [--check]
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "format.sh: clang-format is missing (bash scripts/deps.sh test installs it)" >&2; exit 1; }
# The layer check's fixtures are trees of their own, not the program's code.
mapfile -t files < <(git ls-files '*.cpp' '*.h' | grep -v '^tests/layers/')
if [ "${1:-}" = "--check" ]; then
  unformatted=()
  for file in "${files[@]}"; do
    clang-format --dry-run --Werror "$file" >/dev/null 2>&1 || unformatted+=("$file")
  done
  if [ ${#unformatted[@]} -gt 0 ]; then
    echo "Not formatted as .clang-format says (bash scripts/format.sh formats them):" >&2
    printf '  %s\n' "${unformatted[@]}" >&2
    exit 1
  fi
  echo "${#files[@]} files formatted as .clang-format says"
else
  clang-format -i "${files[@]}"
fi
