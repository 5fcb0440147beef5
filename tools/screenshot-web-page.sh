#!/usr/bin/env bash
# Takes the README's screenshot of the web page (docs/web-page.png) with
# headless Chromium, from the page the web preset builds: a desktop width at
# which the whole results table shows (1040 px), light colours, a result whose
# longer study lengths are never repaid.
# With a directory argument it also takes the page at a phone's width (360
# px), in the dark scheme, and as printed (PDF), into that directory, for
# looking the page over.
# Build first: cmake --preset web && cmake --build --preset web --target web_page
set -euo pipefail
cd "$(dirname "$0")/.."
page=$PWD/build/web/loan-projection.html
[ -f "$page" ] || { echo "no $page: cmake --preset web && cmake --build --preset web --target web_page" >&2; exit 2; }
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
# Chromium will not start as root without giving up its sandbox; nobody else
# needs to.
sandbox=()
[ "$(id -u)" -ne 0 ] || sandbox=(--no-sandbox)
shoot() {  # output width height query [chromium flags...]
  local output=$1 width=$2 height=$3 query=$4
  shift 4
  chromium --headless "${sandbox[@]}" --disable-gpu --disable-quic --no-first-run --disable-background-networking \
    --disable-component-update --disable-sync --user-data-dir="$profile" --hide-scrollbars \
    --virtual-time-budget=10000 --window-size="$width,$height" "$@" "--screenshot=$output" \
    "file://$page?$query" 2>/dev/null
}
shoot "$PWD/docs/web-page.png" 1040 1300 "rate=5&loan=1000&payment=500"
ls -l docs/web-page.png
if [ $# -ge 1 ]; then
  mkdir -p "$1"
  out=$(cd "$1" && pwd)
  shoot "$out/desktop-schedule.png" 760 3000 "rate=5&loan=1000&payment=500&years=6"
  shoot "$out/phone.png" 360 2600 "rate=6.8&loan=5000&payment=3000"
  shoot "$out/phone-long-amounts.png" 360 2600 "rate=5&loan=1e304&payment=500"
  shoot "$out/dark.png" 760 1800 "rate=5&loan=1e308&payment=100" --blink-settings=preferredColorScheme=0
  shoot "$out/error.png" 760 900 "rate=5&loan=1,000&payment=500"
  chromium --headless "${sandbox[@]}" --disable-gpu --no-first-run --user-data-dir="$profile" \
    --virtual-time-budget=10000 --no-pdf-header-footer "--print-to-pdf=$out/printed.pdf" \
    "file://$page?rate=5&loan=1000&payment=500" 2>/dev/null
  ls -l "$out"
fi
