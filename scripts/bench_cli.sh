#!/usr/bin/env bash
# The real program's batch form ("quorvantel -") side by side in one run:
#   - one million date lines from a file (half of them the days of 1900 to
#     2100 in order, half random days of the years 1 to 9999, read with
#     --lenient so that every one is converted): on every
#     usable processor, held to 8 processors and to one (taskset -c), against
#     a small peer that converts the same lines with ICU's "islamic" calendar
#     and prints the same fields (bench/peer_icu_lines.cpp, when ICU was
#     found), a program that only copies the lines (bench/copy_lines.cpp),
#     cat and awk; wall and CPU time, CPU time per line, and the ratios;
#   - peak memory (maximum resident set size) for inputs that used to grow
#     it without bound: one line of 1 GiB, 100,000 lines of 10 kB, and ten
#     million date lines, each read from a file (about 1 GB of scratch space
#     in $TMPDIR).
# Each timing is the best of three runs.
# Usage: scripts/bench_cli.sh [path/to/quorvantel [path/to/bench]]
#   (default: the gcc-release build, and the bench directory of its build)
set -euo pipefail
cd "$(dirname "$0")/.."

program=${1:-build/gcc-release/src/app/quorvantel}
bench=${2:-$(dirname "$program")/../../bench}
if [ ! -x "$program" ]; then
  echo "No program at $program; build it first (cmake --build --preset gcc-release)." >&2
  exit 1
fi
copy_lines=$bench/copy_lines
peer=$bench/peer_icu_lines
if [ ! -x "$copy_lines" ]; then
  echo "No line copy at $copy_lines; build the benchmarks first." >&2
  exit 1
fi
if [ ! -x "$peer" ]; then
  echo "No ICU peer at $peer (built only when ICU is found: libicu-dev); it is left out." >&2
  peer=""
fi
if [ ! -x /usr/bin/time ]; then
  echo "This script needs /usr/bin/time (Debian package time)." >&2
  exit 1
fi

lines=1000000
work=$(mktemp -d "${TMPDIR:-/tmp}/qv-bench-cli-XXXXXX")
trap 'rm -rf "$work"' EXIT
input=$work/dates
# Whole-numbered dates of the years 1900 to 2099.
dates() {
  awk -v n="$1" 'BEGIN { for (i = 0; i < n; i++) printf "%d/%d/%d\n", i % 28 + 1, int(i / 28) % 12 + 1, 1900 + int(i / 336) % 200 }'
}
# N lines: the first half every day of 1900 to 2100 in order (again from the
# start when they run out), the second half random days of the years 1 to
# 9999 (the same ones in every run).
mixed_days() {
  awk -v n="$1" '
    function days_in(m, y) {
      if (m == 2) return (y % 4 == 0 && (y % 100 != 0 || y % 400 == 0)) ? 29 : 28
      return (m == 4 || m == 6 || m == 9 || m == 11) ? 30 : 31
    }
    BEGIN {
      d = 1; m = 1; y = 1900
      for (i = 0; i < int(n / 2); i++) {
        printf "%d/%d/%d\n", d, m, y
        if (++d > days_in(m, y)) { d = 1; if (++m > 12) { m = 1; if (++y > 2100) y = 1900 } }
      }
      srand(20240315)
      for (; i < n; i++) {
        y = int(rand() * 9999) + 1; m = int(rand() * 12) + 1
        printf "%d/%d/%d\n", int(rand() * days_in(m, y)) + 1, m, y
      }
    }'
}
mixed_days "$lines" >"$input"

# measure NAME COMMAND...: the best wall time of three runs (to the
# nanosecond) with its CPU time (user + system, to 10 ms as /usr/bin/time
# gives it) and peak memory, kept as "wall cpu kilobytes" in $work/NAME.
measure() {
  local name=$1
  shift
  local best=""
  for _ in 1 2 3; do
    local start end
    start=$(date +%s%N)
    /usr/bin/time -f '%U %S %M' -o "$work/time" "$@" <"$input" >/dev/null 2>&1 || true
    end=$(date +%s%N)
    read -r user system kilobytes < <(tail -n 1 "$work/time")
    local wall
    wall=$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.4f", (e - s) / 1e9 }')
    if [ -z "$best" ] || awk -v a="$wall" -v b="${best%% *}" 'BEGIN { exit !(a < b) }'; then
      best="$wall $(awk -v u="$user" -v s="$system" 'BEGIN { printf "%.2f", u + s }') $kilobytes"
    fi
  done
  echo "$best" >"$work/$name"
}

# peak NAME PRODUCER: the peak memory of the program reading, from a file,
# what the shell function PRODUCER writes, and its exit status. A file is the
# hard case: reading never waits, so batches fill to their bounds. The file
# is removed afterwards, so at most one is on the disk at a time.
peak() {
  local name=$1 producer=$2
  local status=0
  "$producer" >"$work/input"
  /usr/bin/time -f '%M' -o "$work/time" "$program" - <"$work/input" >/dev/null 2>"$work/$name.err" || status=$?
  rm -f "$work/input"
  echo "$(tail -n 1 "$work/time") $status" >"$work/$name"
}

cpus=$(nproc)
first_cpu=$(taskset -pc $$ | sed 's/.*: *//; s/[,-].*//')
# --lenient: every line is converted as the form would, the years outside
# the range of real days among them, as the ICU peer converts them all.
measure all "$program" --lenient -
measure eight taskset -c "$first_cpu-$((first_cpu + 7))" "$program" --lenient -
measure one taskset -c "$first_cpu" "$program" --lenient -
if [ -n "$peer" ]; then
  measure icu "$peer"
fi
measure copy_program "$copy_lines"
measure copy cat
measure copy_lines awk 1

# The peer reads the same lines and prints the same fields: the Miladi date
# and the weekday must be the same on every line; the Hegira dates of the
# two reckonings may differ.
if [ -n "$peer" ]; then
  "$program" --lenient - <"$input" >"$work/ours"
  "$peer" <"$input" >"$work/theirs"
  awk -F '\t' 'NR == FNR { miladi[FNR] = $1; weekday[FNR] = $2; hegira[FNR] = $3; next }
    { if ($1 == miladi[FNR] && $2 == weekday[FNR]) same++; if ($3 == hegira[FNR]) hegira_same++ }
    END { printf "%d %d %d\n", FNR, same, hegira_same }' "$work/ours" "$work/theirs" >"$work/agreement"
  rm -f "$work/ours" "$work/theirs"
fi

one_gib_line() { head -c $((1 << 30)) /dev/zero | tr '\0' ' '; echo; dates 3; }
# head ends yes by SIGPIPE, which pipefail would take for a failure.
long_lines() { yes "$(printf '%10000s' '')1/1/2000" | head -n 100000 || true; }
ten_million() { dates 10000000; }
peak gib one_gib_line
peak long long_lines
peak ten ten_million

row() {
  read -r wall cpu kilobytes <"$work/$2"
  awk -v name="$1" -v w="$wall" -v c="$cpu" -v k="$kilobytes" -v n="$lines" \
    'BEGIN { printf "  %-34s %7.4f s wall %7.2f s CPU %7.1f ns CPU a line %7.1f MB peak\n", name, w, c, c * 1e9 / n, k / 1024 }'
}
ratio() {
  awk -v a="$(cut -d' ' -f1 "$work/$2")" -v b="$(cut -d' ' -f1 "$work/$3")" -v what="$1" \
    'BEGIN { printf "  %-44s %6.2f\n", what, (b > 0 ? a / b : 0) }'
}

cpu_ratio() {
  awk -v a="$(cut -d' ' -f2 "$work/$2")" -v b="$(cut -d' ' -f2 "$work/$3")" -v what="$1" \
    'BEGIN { printf "  %-44s %6.2f\n", what, (b > 0 ? a / b : 0) }'
}

echo "One million lines (days of 1900-2100, then random days of the years 1-9999)"
echo "through \"$program --lenient -\" ($cpus usable processors)"
row "all processors" all
row "8 processors (taskset)" eight
row "one processor (taskset -c $first_cpu)" one
if [ -n "$peer" ]; then
  row "ICU peer (one thread)" icu
fi
row "copy_lines, line by line" copy_program
row "cat, the same file" copy
row "awk 1, copying it line by line" copy_lines
echo "Ratios of wall time"
ratio "one processor / all processors" one all
ratio "one processor / 8 processors" one eight
if [ -n "$peer" ]; then
  ratio "one processor / ICU peer" one icu
  ratio "all processors / ICU peer" all icu
fi
ratio "one processor / copy_lines" one copy_program
ratio "all processors / copy_lines" all copy_program
ratio "all processors / cat" all copy
ratio "all processors / awk 1" all copy_lines
echo "Ratios of CPU time"
if [ -n "$peer" ]; then
  cpu_ratio "one processor / ICU peer" one icu
  cpu_ratio "all processors / ICU peer" all icu
fi
cpu_ratio "all processors / one processor" all one
if [ -n "$peer" ]; then
  read -r total same hegira_same <"$work/agreement"
  echo "ICU peer against the program, of $total lines"
  echo "  same Miladi date and weekday: $same; same Hegira date: $hegira_same"
fi
echo "Peak memory, input from a file"
for case in "gib:one line of 1 GiB" "long:100,000 lines of 10 kB" "ten:10,000,000 date lines"; do
  read -r kilobytes status <"$work/${case%%:*}"
  awk -v what="${case#*:}" -v k="$kilobytes" -v s="$status" \
    'BEGIN { printf "  %-34s %7.1f MB peak, exit status %d%s\n", what, k / 1024, s, (k < 65536 ? "" : "  OVER 64 MB") }'
done
echo "  first message for the 1 GiB line: $(head -n 1 "$work/gib.err")"
