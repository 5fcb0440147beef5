#!/usr/bin/env bash
# Feeds SCENARIOS scenarios (default 20000) through the built program, output
# to a file, and reports the time per scenario and the peak resident memory.
# Usage: bench/batch.sh [PROGRAM] [SCENARIOS]
set -euo pipefail
program=${1:-build/release/loan-projection}
scenarios=${2:-20000}
[ -x "$program" ] || { echo "no program at $program; build it first" >&2; exit 2; }
command -v /usr/bin/time >/dev/null || { echo "needs GNU time (apt-get install time)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Varied rates, loans and payments, one scenario per line as CR LF input.
awk -v n="$scenarios" 'BEGIN {
  for (i = 0; i < n; i++)
    printf "%d.%02d\r\n%d.%02d %d.%02d\r\n", i % 25, i % 100, 500 + i % 9000, (i * 7) % 100, 50 + i % 4000, (i * 13) % 100
  printf "-1\r\n"
}' > "$work/input"

/usr/bin/time -f '%e %M' -o "$work/time" "$program" < "$work/input" > "$work/output"
read -r seconds peak_kib < "$work/time"
rows=$(grep -cE '^ +[0-9]+ +-?[0-9.]+ +[0-9]+'$'\r''$' "$work/output" || true)
[ "$rows" -eq $((7 * scenarios)) ] || { echo "expected $((7 * scenarios)) rows, found $rows" >&2; exit 1; }

awk -v s="$seconds" -v n="$scenarios" -v kib="$peak_kib" -v bytes="$(wc -c < "$work/output")" 'BEGIN {
  printf "%d scenarios in %.2f s: %.1f us per scenario, %d bytes written, peak RSS %d KiB\n", n, s, s * 1e6 / n, bytes, kib
}'
