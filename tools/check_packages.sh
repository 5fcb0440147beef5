#!/usr/bin/env bash
# Makes the packages and checks them: the .deb of the test build with lintian
# (any error fails), and the Windows .zip for the program, README and LICENSE.
# Run after `cmake --workflow --preset test` and `... --preset windows`.
set -euo pipefail
cd "$(dirname "$0")/.."

(cd build/test && rm -f ./*.deb && cpack -G DEB >/dev/null)
deb=$(ls build/test/*.deb)
lintian --fail-on error --tag-display-limit 0 "$deb"
echo "lintian: $deb has no errors"

(cd build/windows && rm -f ./*.zip && cpack -G ZIP >/dev/null)
zip=$(ls build/windows/*.zip)
listing=$(unzip -Z1 "$zip")
for file in loan-projection.exe README.md LICENSE; do
  grep -qE "(^|/)$file\$" <<<"$listing" || { echo "$zip lacks $file" >&2; exit 1; }
done
echo "zip: $zip holds the program, README.md and LICENSE"
