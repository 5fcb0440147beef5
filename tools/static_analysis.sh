#!/usr/bin/env bash
# clang-tidy (checks in .clang-tidy) and cppcheck over the program's sources
# and the web page's module; fails on any finding. clang-tidy uses the compile
# commands of trees that are built anyway: by default the test preset's for
# src/, and the web preset's module tree for web/module/ when it exists.
#   tools/static_analysis.sh [BUILD_DIR [MODULE_BUILD_DIR]]
#   (defaults build/test and build/web/web/checked_module)
# Configure them first, e.g. with cmake --workflow --preset test and web.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/test}
module_build=${2:-build/web/web/checked_module}
[ -f "$build/compile_commands.json" ] || { echo "no $build/compile_commands.json: configure $build first" >&2; exit 2; }
# Every file once, on every core: run-clang-tidy runs one clang-tidy a file
# in parallel (each of the trees' files matched by its path), cppcheck its
# own jobs.
jobs=$(nproc)
tidy() {
  local tree=$1 files=$2
  run-clang-tidy-14 -quiet -j "$jobs" -p "$tree" "$PWD/$files" > "$tree/clang-tidy.log" 2>&1 || {
    grep -vE '^(clang-tidy|[0-9]+ warnings? generated|Suppressed|Use -header-filter|Running clang-tidy|Enabled checks)' \
      "$tree/clang-tidy.log" >&2
    return 1
  }
}
tidy "$build" src/
if [ -f "$module_build/compile_commands.json" ]; then
  tidy "$module_build" web/module/
else
  echo "no $module_build/compile_commands.json: the web page's module is left out" >&2
fi
includes=()
for layer in src/*/; do includes+=(-I "$layer"); done
cppcheck --enable=warning,style,performance,portability --std=c++20 --inline-suppr -j "$jobs" \
  --error-exitcode=1 --quiet "${includes[@]}" src web/module
echo "static analysis: clean"
