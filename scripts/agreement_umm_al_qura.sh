#!/usr/bin/env bash
# Measures how often this program's Hegira date agrees with the Umm al-Qura
# calendar (as ICU gives it) over every day from 1 January 1937 to
# 31 December 2076, through `quorvantel --compare`.
# Usage: scripts/agreement_umm_al_qura.sh [PROGRAM [FIRST_YEAR LAST_YEAR]]
#   PROGRAM  the program to run (default: build/gcc-release/src/app/quorvantel,
#            else quorvantel on the PATH)
# A day on which the two differ is counted by the shift that makes them meet:
# "+1" when the program gives the date Umm al-Qura gives a day later (the
# program a day ahead), "-1" when it gives the date of a day earlier, and so
# on up to two days; a date Umm al-Qura never gives within two days (a 30th
# where its month has 29 days) counts as "other".
set -euo pipefail

. "$(dirname "$0")/program_path.sh"
program=$(program_path "${1:-}")
first=${2:-1937}
last=${3:-2076}

# Every Gregorian day of the years, one d/m/y a line.
days() {
  awk -v first="$first" -v last="$last" 'BEGIN {
    split("31 28 31 30 31 30 31 31 30 31 30 31", length_of)
    for (y = first; y <= last; y++) {
      leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0
      for (m = 1; m <= 12; m++) {
        n = length_of[m] + (m == 2 && leap)
        for (d = 1; d <= n; d++) print d "/" m "/" y
      }
    }
  }'
}

days | "$program" --compare - | awk -F'\t' -v first="$first" -v last="$last" '
  {
    sub(/^quorvantel=/, "", $3); sub(/^umm-al-qura=/, "", $4)
    ours[NR] = $3; theirs[NR] = $4
  }
  END {
    for (i = 1; i <= NR; i++) {
      if (theirs[i] == "-") { counts["outside the table"]++; continue }
      if (ours[i] == theirs[i]) { counts["same"]++; continue }
      shift = "other"
      for (k = 1; k <= 2 && shift == "other"; k++) {
        if (i + k <= NR && theirs[i + k] == ours[i]) shift = "+" k
        else if (i - k >= 1 && theirs[i - k] == ours[i]) shift = "-" k
      }
      counts[shift]++
    }
    printf "Days from 1 January %d to 31 December %d: %d\n", first, last, NR
    n = split("same|+1|+2|-1|-2|other|outside the table", order, "|")
    for (j = 1; j <= n; j++) {
      name = order[j]
      if (counts[name] == 0) continue
      printf "  %-18s %6d  %6.2f%%\n", name, counts[name], 100 * counts[name] / NR
    }
  }'
