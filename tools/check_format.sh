#!/usr/bin/env bash
# Fails when a C++ file of the repository differs from the layout in
# .clang-format; tools/check_format.sh --fix rewrites them instead.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = "--fix" ]; then
  git ls-files '*.cpp' '*.hpp' | xargs clang-format-14 --style=file -i
else
  git ls-files '*.cpp' '*.hpp' | xargs clang-format-14 --style=file --dry-run --Werror
  echo "format: clean"
fi
