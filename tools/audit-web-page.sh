#!/usr/bin/env bash
# Lighthouse's audit of the built page, as a phone sees it: the page served
# over loopback (Lighthouse audits addresses, not files), Debian's Chromium,
# Lighthouse 12.2.3 from npm (13 needs Node.js 22) installed into a scratch
# folder of the build tree. Prints each category's score and any audit that
# fell short, and keeps the whole report beside the page.
#   tools/audit-web-page.sh [BUILD_DIR]   (default build/web; build the page first)
# LIGHTHOUSE_PORT chooses the loopback port (8765). Timings mean most on
# cores nothing else uses: `taskset -c 12-14 tools/audit-web-page.sh`.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/web}
page=$build/loan-projection.html
[ -f "$page" ] || { echo "no $page: cmake --preset web && cmake --build --preset web --target web_page" >&2; exit 2; }
tools=$build/lighthouse
if [ ! -x "$tools/node_modules/.bin/lighthouse" ]; then
  mkdir -p "$tools"
  npm install --prefix "$tools" --no-audit --no-fund --no-save lighthouse@12.2.3 >/dev/null
fi
port=${LIGHTHOUSE_PORT:-8765}
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$build" >/dev/null 2>&1 &
server=$!
trap 'kill "$server"' EXIT
sleep 1
# Chromium's sandbox cannot start as root; anyone else keeps it.
sandbox=""
[ "$(id -u)" -ne 0 ] || sandbox="--no-sandbox"
CHROME_PATH=/usr/bin/chromium "$tools/node_modules/.bin/lighthouse" \
  "http://127.0.0.1:$port/loan-projection.html" --quiet --form-factor=mobile \
  --chrome-flags="--headless $sandbox --disable-gpu --disable-background-networking --no-first-run" \
  --output=json --output-path="$build/lighthouse-report.json"
node -e '
const report = require(process.argv[1]);
for (const [name, category] of Object.entries(report.categories)) {
  console.log(`${name}: ${Math.round(category.score * 100)}`);
  for (const ref of category.auditRefs) {
    const audit = report.audits[ref.id];
    if (ref.weight > 0 && audit.score !== null && audit.score < 1) console.log(`  ${ref.id}: ${audit.score} ${audit.displayValue ?? ""}`);
  }
}' "$(realpath "$build/lighthouse-report.json")"
