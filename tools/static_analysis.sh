#!/usr/bin/env bash
# clang-tidy (checks in .clang-tidy) and cppcheck over the program's sources;
# fails on any finding. clang-tidy uses the compile commands of a tree that is
# built anyway, by default the test preset's:
#   tools/static_analysis.sh [BUILD_DIR]      (default build/test)
# Configure it first, e.g. with cmake --workflow --preset test.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/test}
[ -f "$build/compile_commands.json" ] || { echo "no $build/compile_commands.json: configure $build first" >&2; exit 2; }
clang-tidy --quiet -p "$build" src/*.cpp
cppcheck --enable=warning,style,performance,portability --std=c++20 --inline-suppr \
  --error-exitcode=1 --quiet -I src src
echo "static analysis: clean"
