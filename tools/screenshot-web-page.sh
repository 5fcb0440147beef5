#!/usr/bin/env bash
# Takes the README's screenshot of the web page (docs/web-page.png) with
# headless Chromium, from the page the web preset builds.
# Build first: cmake --preset web && cmake --build --preset web
set -euo pipefail
cd "$(dirname "$0")/.."
page=$PWD/build/web/loan-projection.html
[ -f "$page" ] || { echo "no $page: cmake --preset web && cmake --build --preset web" >&2; exit 2; }
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
chromium --headless --no-sandbox --disable-gpu --disable-quic --no-first-run --disable-background-networking \
  --disable-component-update --disable-sync --user-data-dir="$profile" --hide-scrollbars \
  --virtual-time-budget=10000 --window-size=760,1100 --screenshot="$PWD/docs/web-page.png" \
  "file://$page?rate=5&loan=1000&payment=900" 2>/dev/null
ls -l docs/web-page.png
