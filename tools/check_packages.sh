#!/usr/bin/env bash
# Makes the packages as README.md says and checks them: the .deb of the
# release build with lintian (any error fails), and the Windows .zip for the
# program, README and LICENSE.
# Run after `cmake --workflow --preset release` and `... --preset windows`.
set -euo pipefail
cd "$(dirname "$0")/.."

rm -f build/release/*.deb build/windows/*.zip
(cd build/release && cpack) >/dev/null
deb=$(ls build/release/*.deb)
lintian --fail-on error --tag-display-limit 0 "$deb"
echo "lintian: $deb has no errors"

(cd build/windows && cpack) >/dev/null
zip=$(ls build/windows/*.zip)
listing=$(unzip -Z1 "$zip")
for file in loan-projection.exe README.md LICENSE; do
  grep -qE "(^|/)$file\$" <<<"$listing" || { echo "$zip lacks $file" >&2; exit 1; }
done
echo "zip: $zip holds the program, README.md and LICENSE"
