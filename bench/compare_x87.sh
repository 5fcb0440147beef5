#!/usr/bin/env bash
# The program against its x87 peer (the same program with native long double
# arithmetic), whole processes on the same varied scenarios:
#   1. both outputs must be byte-identical, with seven rows per scenario;
#   2. processor time, medians of ROUNDS alternating runs of SCENARIOS
#      scenarios, standard output to /dev/null, and peak resident memory;
#   3. instructions executed (callgrind) on CALLGRIND_SCENARIOS scenarios.
# MIX (typical or cap-heavy) chooses the scenarios, as for bench/scenarios.sh.
# Build first: cmake --preset bench && cmake --build --preset bench
# Usage: [MIX=...] bench/compare_x87.sh [SCENARIOS=20000] [ROUNDS=21] [CALLGRIND_SCENARIOS=2000]
set -euo pipefail
cd "$(dirname "$0")/.."
scenarios=${1:-20000}
rounds=${2:-21}
callgrind_scenarios=${3:-2000}
build=build/bench
program=$build/loan-projection
peer=$build/bench/loan-projection-x87
for file in "$program" "$peer" "$build/bench/cpu_time_ratio"; do
  [ -x "$file" ] || { echo "no $file: cmake --preset bench && cmake --build --preset bench" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bench/scenarios.sh "$scenarios" > "$work/input"
bench/scenarios.sh "$callgrind_scenarios" > "$work/small"

"$program" < "$work/input" > "$work/out"
"$peer" < "$work/input" > "$work/peer_out"
cmp -s "$work/out" "$work/peer_out" || { echo "the two programs' outputs differ" >&2; exit 1; }
rows=$(grep -cE '^ +[0-9]+ +-?[0-9.]+ +[0-9]+'$'\r''$' "$work/out" || true)
[ "$rows" -eq $((7 * scenarios)) ] || { echo "expected $((7 * scenarios)) rows, found $rows" >&2; exit 1; }
awk '/^ +[0-9]+ +-?[0-9.]+ +[0-9]+\r$/ { years += $3; capped += ($3 + 0 == 100); quick += ($3 + 0 <= 10) } END {
  printf "%s scenarios: %.1f repayment years a row on average, %.0f %% of rows to the cap, %.0f %% within 10 years\n",
         MIX_NAME, years / NR_ROWS, 100 * capped / NR_ROWS, 100 * quick / NR_ROWS
}' NR_ROWS="$rows" MIX_NAME="${MIX:-typical}" "$work/out"
echo "outputs identical: $rows rows, $(wc -c < "$work/out") bytes"

"$build/bench/cpu_time_ratio" "$work/input" "$rounds" "$program" "$peer"

if command -v valgrind >/dev/null; then
  count() {
    valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.$2" "$1" < "$work/small" > /dev/null 2> "$work/callgrind.log"
    grep -oE 'Collected : [0-9]+' "$work/callgrind.log" | grep -oE '[0-9]+'
  }
  mine=$(count "$program" mine)
  theirs=$(count "$peer" peer)
  awk -v a="$mine" -v b="$theirs" -v n="$callgrind_scenarios" 'BEGIN {
    printf "instructions on %d scenarios: %d and %d, ratio %.3f\n", n, a, b, a / b }'
  # The projection's own share: its functions' instructions and the
  # repayment years they ran.
  "$program" < "$work/small" > "$work/small_out"
  years=$(awk '/^ +[0-9]+ +-?[0-9.]+ +[0-9]+\r$/ { years += $3 } END { print years }' "$work/small_out")
  echo "repayment years in those scenarios: $years; the projection's functions (a table's includes its borrowing years):"
  for file in "$work/callgrind.mine" "$work/callgrind.peer"; do
    callgrind_annotate "$file" 2>/dev/null | grep -E 'payment_years|project_table|integer_repayment_year' |
      awk -v years="$years" '{ count = $1; gsub(",", "", count); name = $0; sub(/^[^)]*\) +/, "", name)
        sub(/\(.*/, "", name); printf "  %12d instructions, %5.1f a repayment year: %s\n", count, count / years, name }'
  done
fi
