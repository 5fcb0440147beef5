#!/usr/bin/env bash
# clang-tidy (checks in .clang-tidy) and cppcheck over the program's sources;
# fails on any finding. Uses the compile commands of the release build.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset release >/dev/null
clang-tidy --quiet -p build/release src/*.cpp
cppcheck --enable=warning,style,performance,portability --std=c++20 --inline-suppr \
  --error-exitcode=1 --quiet -I src src
echo "static analysis: clean"
