#!/usr/bin/env bash
# The tests of the range the reckoning takes: the ctest tests of the days out
# of step (the table's walk and the command line's refusals), then the
# program itself, installed into a scratch prefix, on the dates people give
# it.
# Usage: scripts/dates_tests.sh [BUILD_DIR]   (default build/gcc-release)
# Ends with one line "dates tests: N passed, M failed"; fails when any fails.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/gcc-release}

bash scripts/deps.sh test
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake --preset gcc-release
  build=build/gcc-release
fi
cmake --build "$build" --target quorvantel test_scripting test_scripting_walks

passed=0
failed=0
check() {  # NAME EXPECTED_STATUS EXPECTED_OUTPUT -- COMMAND...
  local name=$1 status=$2 expected=$3
  shift 4
  local out rc=0
  out=$("$@" 2>&1 </dev/null) || rc=$?
  if [ "$rc" = "$status" ] && [ "$out" = "$expected" ]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    printf 'FAILED %s: status %s (wanted %s)\n%s\n--- wanted:\n%s\n' \
      "$name" "$rc" "$status" "$out" "$expected"
  fi
}

if (cd "$build" && ctest -R 'OutOfStep' --output-on-failure) >/tmp/dates_tests_ctest.$$ 2>&1; then
  passed=$((passed + $(grep -c ' Passed ' /tmp/dates_tests_ctest.$$)))
else
  cat /tmp/dates_tests_ctest.$$
  failed=$((failed + 1))
fi
rm -f /tmp/dates_tests_ctest.$$

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
q=$prefix/bin/quorvantel
tab=$'\t'
check "the whole range" 0 "16/07/622${tab}FRIDAY${tab}02/01/1
 1/01/1000${tab}MONDAY${tab}22/01/390
 1/01/3000${tab}WEDNESDAY${tab}04/06/2451
31/12/9999${tab}FRIDAY${tab}29/03/9666
 1/01/-4713${tab}MONDAY${tab}20/08/-5499" -- "$q" 16/7/622 1/1/1000 1/1/3000 31/12/9999 1/1/-4713
check "the days out of step" 1 \
  "quorvantel: \"3/12/1469\": the reckoning gives 28/06/874, out of step with 27/05/874 the day before; --lenient shows it
quorvantel: \"4/12/1469\": the reckoning gives 29/06/874, out of step with 27/05/874 of 2/12/1469; --lenient shows it" \
  -- "$q" 3/12/1469 4/12/1469
check "their neighbours" 0 " 1/12/1469${tab}FRIDAY${tab}26/05/874
 7/12/1469${tab}THURSDAY${tab}03/06/874" -- "$q" 1/12/1469 7/12/1469
check "a Hegira date past the range" 1 \
  "quorvantel: \"1/1/9700\": its Miladi date is outside -4713...9999; --lenient shows it" \
  -- "$q" --from-hegira 1/1/9700
check "--adjust=1 adds a day to the Hegira date" 0 "15/03/2024${tab}FRIDAY${tab}06/09/1445" \
  -- "$q" --adjust=1 15/3/2024
check "--adjust=-1 takes one off" 0 "15/03/2024${tab}FRIDAY${tab}04/09/1445" \
  -- "$q" --adjust=-1 15/3/2024
check "--after-sunset takes a day as its evening" 0 "14/03/2024${tab}THURSDAY${tab}05/09/1445${tab}evening" \
  -- "$q" --after-sunset 14/3/2024
check "--after-sunset --from-hegira gives the evening the day begins on" 0 \
  "10/03/2024${tab}SUNDAY${tab}01/09/1445${tab}evening" -- "$q" --after-sunset --from-hegira 1/9/1445
check "the evening of the last day is beyond the range" 1 \
  "quorvantel: \"31/12/9999\": its evening takes the Hegira date of 1/1/10000, outside -4713...9999; --lenient shows it" \
  -- "$q" --after-sunset 31/12/9999
check "a Hegira date of the early centuries" 0 "23/09/1397${tab}SUNDAY${tab}01/01/800" \
  -- "$q" --from-hegira 1/1/800

# The ISO output fed back as input gives the same lines.
days=$'1/1/-4713\n16/7/622\n4/10/1582\n15/10/1582\n1/1/1\n29/2/2000\n15/3/2024\n31/12/9999'
iso_out=$("$q" --format=iso - <<<"$days")
check "the ISO output read back" 0 "$iso_out" -- bash -c \
  'printf "%s\n" "$2" | "$1" --format=iso - | cut -f1 | "$1" --format=iso -' _ "$q" "$days"

# The ISO texts read back by Python's date.fromisoformat: a sample of days
# of every century, each compared with the same day worked out here from the
# entry (Julian before 15 October 1582) and with the weekday written.
iso_check=$(/usr/bin/python3 - "$q" <<'PY'
import datetime, subprocess, sys

def julian_day(d, m, y, julian):
    a = (14 - m) // 12
    yy, mm = y + 4800 - a, m + 12 * a - 3
    n = d + (153 * mm + 2) // 5 + 365 * yy + yy // 4 - 32083
    return n if julian else n - yy // 100 + yy // 400 + 38

entries = []
for year in list(range(2, 10000, 97)) + [1582, 1583, 1899, 1900, 2000, 2024, 9999]:
    for d, m in ((1, 1), (28, 2), (1, 3), (15, 7), (31, 12)):
        entries.append((d, m, year))
entries += [(4, 10, 1582), (15, 10, 1582)]
out = subprocess.run([sys.argv[1], "--format=iso", "--keep-lines", "-"], capture_output=True, text=True,
                     input="".join(f"{d}/{m}/{y}\n" for d, m, y in entries)).stdout
bad = 0
lines = out.splitlines()
if len(lines) != len(entries):
    print(f"{len(lines)} lines for {len(entries)} entries")
    sys.exit(1)
refused = 0
for (d, m, y), line in zip(entries, lines):
    if not line:  # a day out of step
        refused += 1
        continue
    iso, weekday = line.split("\t")[:2]
    julian = (y, m, d) < (1582, 10, 15)
    want = datetime.date.fromordinal(julian_day(d, m, y, julian) - 1721425)
    got = datetime.date.fromisoformat(iso)
    if got != want or weekday != got.strftime("%A").upper():
        bad += 1
        print(f"{d}/{m}/{y}: {line!r}, wanted {want} {want.strftime('%A').upper()}")
if refused > len(entries) // 20:
    bad += 1
    print(f"{refused} of {len(entries)} days refused")
print(f"{len(entries) - bad} {bad}")
PY
) || true
iso_result=${iso_check##*$'\n'}
if [ "${iso_result#* }" = 0 ] && [ -n "${iso_result%% *}" ]; then
  passed=$((passed + 1))
else
  failed=$((failed + 1))
  printf 'FAILED ISO texts read back:\n%s\n' "$iso_check"
fi

echo "dates tests: $passed passed, $failed failed"
[ "$failed" = 0 ]
