#!/usr/bin/env bash
# Makes the packages as README.md says and checks them:
#   - the release build is hardened: Debian's flags on every compile and link
#     command, and lintian finds no error, no warning and no hardening or
#     stripping tag in the .deb;
#   - the Windows .zip holds the program, README, LICENSE and the manual as
#     HTML;
#   - both are reproducible: two clean builds of the last commit, in two
#     other directories, give the same .deb and the same .zip, byte for byte
#     (what is not committed is not in them).
# Run after `cmake --workflow --preset release` and `... --preset windows`.
set -euo pipefail
cd "$(dirname "$0")/.."

# A command's output only when it fails.
quietly() {
  local output status=0
  output=$("$@" 2>&1) || status=$?
  ((status == 0)) || printf '%s\n' "$output" >&2
  return "$status"
}

# Debian's hardening flags, on every compile command and on the program's link.
for flag in -D_FORTIFY_SOURCE=2 -fstack-protector-strong; do
  if grep '"command":' build/release/compile_commands.json | grep -qv -- " $flag "; then
    echo "build/release compiles without $flag" >&2
    exit 1
  fi
done
grep -A4 '^build loan-projection:' build/release/build.ninja | grep -q 'LINK_FLAGS = .*-Wl,-z,relro,-z,now' ||
  { echo "build/release links the program without -Wl,-z,relro,-z,now" >&2; exit 1; }
echo "release: compiled with -D_FORTIFY_SOURCE=2 -fstack-protector-strong, linked with -z relro -z now"

rm -f build/release/*.deb build/windows/*.zip
quietly bash -c 'cd build/release && cpack'
deb=$(ls build/release/*.deb)
status=0
report=$(lintian --fail-on error,warning --display-info --tag-display-limit 0 "$deb" 2>&1) || status=$?
report=$(grep -v 'running with root privileges' <<<"$report" || true)
[ -z "$report" ] || echo "$report"
((status == 0)) || { echo "lintian: $deb has errors or warnings" >&2; exit 1; }
# Info tags, which lintian's status ignores.
if grep -qE 'hardening-|unstripped-|binary-has-unneeded-section' <<<"$report"; then
  echo "lintian: $deb is not hardened or not stripped" >&2
  exit 1
fi
echo "lintian: $deb has no error, warning or hardening tag"

quietly bash -c 'cd build/windows && cpack'
zip=$(ls build/windows/*.zip)
listing=$(unzip -Z1 "$zip")
for file in bin/loan-projection.exe README.md LICENSE loan-projection-manual.html; do
  grep -qE "(^|/)$file\$" <<<"$listing" || { echo "$zip lacks $file" >&2; exit 1; }
done
echo "zip: $zip holds the program, README.md, LICENSE and the manual as HTML"

# Two clean builds of the last commit, in directories of different names and
# lengths, so that neither the path nor the time of a build can hide in them.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
build_packages() {  # directory
  git clone --quiet --no-local . "$1"
  (
    cd "$1"
    quietly cmake --preset release
    quietly cmake --build --preset release
    quietly bash -c 'cd build/release && cpack'
    # The zip needs the program alone, not the tests the windows preset builds.
    quietly cmake --preset windows -DLOAN_PROJECTION_BUILD_TESTS=OFF
    quietly cmake --build --preset windows
    quietly bash -c 'cd build/windows && cpack'
  )
}
build_packages "$work/one"
build_packages "$work/the-second/build"
for package in "$deb" "$zip"; do
  name=$(basename "$package")
  cmp "$work/one/${package%/*}/$name" "$work/the-second/build/${package%/*}/$name" ||
    { echo "two builds of $(git rev-parse --short HEAD) give different $name" >&2; exit 1; }
done
echo "reproducible: two builds of $(git rev-parse --short HEAD) in other directories give the same $(basename "$deb") and $(basename "$zip")"
