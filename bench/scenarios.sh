#!/usr/bin/env bash
# Writes SCENARIOS varied scenarios (default 20000) as the dialogue's input,
# one rate line and one amounts line each, CR LF, then -1 to stop: rates of 0
# to 12 % and loans of 500 to 20,000 in cents, and payments of 0.3 to 4 times
# the yearly loan, so that rows end anywhere from the first repayment year to
# the cap, from a fixed seed (SEED, default 1). MIX=cap-heavy makes payments
# of 0.05 to 1 times the loan instead, so that most rows run to the cap and
# the arithmetic dominates.
# Usage: [MIX=typical|cap-heavy] bench/scenarios.sh [SCENARIOS] [SEED] > input
set -euo pipefail
case "${MIX:-typical}" in
  typical) low=0.3 high=4 ;;
  cap-heavy) low=0.05 high=1 ;;
  *) echo "MIX is typical or cap-heavy" >&2; exit 2 ;;
esac
awk -v n="${1:-20000}" -v seed="${2:-1}" -v low="$low" -v high="$high" 'BEGIN {
  srand(seed)
  for (i = 0; i < n; i++) {
    rate = int(rand() * 1201) / 100
    loan = int(50000 + rand() * 1950000) / 100
    payment = int(loan * exp(log(low) + rand() * log(high / low)) * 100) / 100
    printf "%.2f\r\n%.2f %.2f\r\n", rate, loan, payment
  }
  printf "-1\r\n"
}'
