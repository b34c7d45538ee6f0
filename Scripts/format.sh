#!/usr/bin/env bash
# Formats every C++ file of the tree with .clang-format; --check only reports files that differ.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "clang-format is not installed" >&2; exit 1; }
if [ "${1:-}" = "--check" ]; then
  git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror
else
  git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format -i
fi
