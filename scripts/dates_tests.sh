#!/usr/bin/env bash
# The tests of the range the reckoning takes: the ctest tests of the days out
# of step (the table's walk and the command line's refusals), then the
# program itself on the dates people give it.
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

q=$build/src/app/quorvantel
tab=$'\t'
check "the whole range" 0 " 1/01/1000${tab}MONDAY${tab}22/01/390
 1/01/3000${tab}WEDNESDAY${tab}04/06/2451
31/12/9999${tab}FRIDAY${tab}29/03/9666
 1/01/-4713${tab}MONDAY${tab}20/08/-5499" -- "$q" 1/1/1000 1/1/3000 31/12/9999 1/1/-4713
check "the days out of step" 1 \
  "quorvantel: \"3/12/1469\": the reckoning gives 28/06/874, out of step with 27/05/874 the day before; --lenient shows it
quorvantel: \"4/12/1469\": the reckoning gives 29/06/874, out of step with 27/05/874 of 2/12/1469; --lenient shows it" \
  -- "$q" 3/12/1469 4/12/1469
check "their neighbours" 0 " 1/12/1469${tab}FRIDAY${tab}26/05/874
 7/12/1469${tab}THURSDAY${tab}03/06/874" -- "$q" 1/12/1469 7/12/1469
check "a Hegira date past the range" 1 \
  "quorvantel: \"1/1/9700\": its Miladi date is outside -4713...9999; --lenient shows it" \
  -- "$q" --from-hegira 1/1/9700
check "a Hegira date of the early centuries" 0 "23/09/1397${tab}SUNDAY${tab}01/01/800" \
  -- "$q" --from-hegira 1/1/800

echo "dates tests: $passed passed, $failed failed"
[ "$failed" = 0 ]
