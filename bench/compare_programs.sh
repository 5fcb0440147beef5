#!/usr/bin/env bash
# The program against its floor (the same reads and writes with no
# computation) and against its x87 peer (the same program with native long
# double arithmetic), whole processes on the same varied scenarios:
#   1. the three outputs must be byte-identical, with seven rows per scenario;
#   2. processor time, medians of ROUNDS rotating runs of SCENARIOS
#      scenarios, standard output to /dev/null, and peak resident memory;
#   3. instructions executed (callgrind) on CALLGRIND_SCENARIOS scenarios,
#      whole processes, start-up included, and per scenario;
#   4. at the end, the two figures to hold against bench/README.md: the
#      instructions a scenario, which do not depend on the machine, and the
#      processor time over the floor's, which does (with the floor's time a
#      scenario and its share of system time, which say why).
# MIX (typical or cap-heavy) chooses the scenarios, as for bench/scenarios.sh;
# PROGRAM measures another build of the program in its place (an earlier
# version, say), whose output must be the same.
# Build first: cmake --preset bench && cmake --build --preset bench
# Usage: [MIX=...] bench/compare_programs.sh [SCENARIOS=20000] [ROUNDS=21] [CALLGRIND_SCENARIOS=2000]
set -euo pipefail
cd "$(dirname "$0")/.."
scenarios=${1:-20000}
rounds=${2:-21}
callgrind_scenarios=${3:-2000}
build=build/bench
program=${PROGRAM:-$build/loan-projection}
floor=$build/bench/loan-projection-floor
peer=$build/bench/loan-projection-x87
for file in "$program" "$floor" "$peer" "$build/bench/cpu_times"; do
  [ -x "$file" ] || { echo "no $file: cmake --preset bench && cmake --build --preset bench" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bench/scenarios.sh "$scenarios" > "$work/input"
bench/scenarios.sh "$callgrind_scenarios" > "$work/small"

"$program" < "$work/input" > "$work/out"
"$peer" < "$work/input" > "$work/peer_out"
"$floor" --cut "$work/out" > "$work/pieces"
"$floor" "$work/pieces" < "$work/input" > "$work/floor_out"
cmp -s "$work/out" "$work/peer_out" || { echo "the program's and the x87 peer's outputs differ" >&2; exit 1; }
cmp -s "$work/out" "$work/floor_out" || { echo "the floor's output differs from the program's" >&2; exit 1; }
rows=$(grep -cE '^ +[0-9]+ +-?[0-9.]+ +[0-9]+'$'\r''$' "$work/out" || true)
[ "$rows" -eq $((7 * scenarios)) ] || { echo "expected $((7 * scenarios)) rows, found $rows" >&2; exit 1; }
awk '/^ +[0-9]+ +-?[0-9.]+ +[0-9]+\r$/ { years += $3; capped += ($3 + 0 == 100); quick += ($3 + 0 <= 10) } END {
  printf "%s scenarios: %.1f repayment years a row on average, %.0f %% of rows to the cap, %.0f %% within 10 years\n",
         MIX_NAME, years / NR_ROWS, 100 * capped / NR_ROWS, 100 * quick / NR_ROWS
}' NR_ROWS="$rows" MIX_NAME="${MIX:-typical}" "$work/out"
echo "outputs identical: $rows rows, $(wc -c < "$work/out") bytes"

"$build/bench/cpu_times" "$work/input" "$rounds" "$program" "$floor $work/pieces" "$peer" | tee "$work/times"

if command -v valgrind >/dev/null; then
  "$program" < "$work/small" > "$work/small_out"
  "$floor" --cut "$work/small_out" > "$work/small_pieces"
  count() {
    local name=$1
    shift
    valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.$name" "$@" < "$work/small" > /dev/null 2> "$work/callgrind.log"
    grep -oE 'Collected : [0-9]+' "$work/callgrind.log" | grep -oE '[0-9]+'
  }
  mine=$(count program "$program")
  floor_count=$(count floor "$floor" "$work/small_pieces")
  theirs=$(count peer "$peer")
  awk -v a="$mine" -v f="$floor_count" -v b="$theirs" -v n="$callgrind_scenarios" 'BEGIN {
    printf "instructions on %d scenarios, whole processes: program %d (%.0f a scenario), floor %d (%.0f), x87 peer %d (%.0f)\n",
           n, a, a / n, f, f / n, b, b / n
    printf "instructions, program over x87 peer: %.3f\n", a / b }'
  instructions=$(awk -v a="$mine" -v f="$floor_count" -v n="$callgrind_scenarios" 'BEGIN {
    printf "program %.0f, floor %.0f", a / n, f / n }')
  # Kept for a closer look: callgrind_annotate --inclusive=yes FILE
  for name in program floor peer; do cp "$work/callgrind.$name" "$build/callgrind.${MIX:-typical}.$name"; done
  echo "callgrind's files: $build/callgrind.${MIX:-typical}.{program,floor,peer}"
  # The projection's own share: its functions' instructions, over the
  # repayment years the table shows (the loops stop early where the cap is
  # certain, so fewer years run than are counted).
  years=$(awk '/^ +[0-9]+ +-?[0-9.]+ +[0-9]+\r$/ { years += $3 } END { print years }' "$work/small_out")
  echo "repayment years shown in those scenarios: $years; the projection's functions (with their study years):"
  for file in "$work/callgrind.program" "$work/callgrind.peer"; do
    callgrind_annotate "$file" 2>/dev/null | grep -E 'payment_years|project_table|fused_table|integer_repayment' |
      awk -v years="$years" '{ count = $1; gsub(",", "", count); name = $0; sub(/^[^)]*\) +/, "", name)
        sub(/\(.*/, "", name); printf "  %12d instructions, %5.1f a repayment year shown: %s\n", count, count / years, name }'
  done
fi

# The two figures to compare with bench/README.md: the instruction counts,
# which are the same on any machine for the same binary, and the processor
# time over the floor's, which moves with what a system call costs here (the
# floor's time is mostly its writes).
ratio=$(grep -oE 'over [^ ]*floor: [0-9.]+' "$work/times" | grep -oE '[0-9.]+$')
floor_time=$(awk -v floor="$floor" -v n="$scenarios" 'index($0, floor " ") == 1 {
  cpu = $4; sys = $0; sub(/.*system /, "", sys); sub(/\).*/, "", sys)
  printf "%.2f µs a scenario, %.0f %% of it system time", 1e6 * cpu / n, 100 * sys / cpu }' "$work/times")
machine=$(awk -F': ' '/^model name/ { print $2; exit }' /proc/cpuinfo 2>/dev/null || true)
echo "== ${MIX:-typical}: instructions a scenario (the same on any machine, for this build): ${instructions:-not counted (no valgrind)}"
echo "== ${MIX:-typical}: processor time, program over floor: $ratio on this machine (${machine:-unknown}, $(nproc) processors), where the floor takes $floor_time"
