#!/usr/bin/env bash
# Builds the project and runs its tests once per compiler and optimisation
# level, so that any difference in floating-point results between builds
# shows: every label (quick, pty, install, exhaustive) in every preset.
# The exhaustive walks run in full in the first preset (gcc-release by
# default). On a machine of fewer than 8 processors the other presets take
# every 29th step of each walk (QV_WALK_STRIDE, tests/support/walk_sample.hpp),
# each preset from another phase, so every block of every walk still runs in
# every preset; with 8 or more they run in full everywhere.
# The sanitizer build (clang-sanitize: AddressSanitizer and
# UndefinedBehaviorSanitizer, stopping at the first finding) runs the same
# suite. gcc-soft-wide computes the wide format in the software type instead
# of the x87 unit; the digest of the long walks' results (tests/digest) must
# come out the same in every preset. With the default presets, the engine,
# the number layer and their tests are then cross-built for ARM64 and run
# under qemu (scripts/test_arm64.sh: its quick tests, and every test with 8
# or more processors), when its packages are installed or can be (as root),
# and its digest must be the same again; then every fuzz target runs for a
# few seconds so that the targets keep building and their properties hold.
# With gcc-release among the presets, the Python module and the PostgreSQL
# extension are built from its build and tested (scripts/test_python.sh,
# scripts/postgres_test.sh), and the program is tried on the dates people
# give it (scripts/dates_tests.sh).
#
# Usage: scripts/test.sh [--quick] [preset...]
#   (default presets: gcc-release clang-debug clang-release gcc-debug
#   gcc-soft-wide clang-sanitize)
#   --quick   the quick label of one preset (gcc-release unless named): the
#             loop while working on a change
# QV_TEST_DEPTH=full runs every walk in full in every preset, =shared only in
# the first (default: full with 8 or more processors, shared below).
# QV_FUZZ_SMOKE_SECONDS sets the seconds per fuzz target (default 3; 0 skips).
# Each stage prints one timing line ("stage NAME SECONDS s"); the lines are
# listed again at the end, and also appended to $QV_STAGE_LOG when it is set.
set -euo pipefail
cd "$(dirname "$0")/.."

quick=0
if [ "${1:-}" = --quick ]; then
  quick=1
  shift
fi

stage_lines=$(mktemp)
summary=$(mktemp)
digest=$(mktemp)
trap 'rm -f "$stage_lines" "$summary" "$digest" "$digest".*' EXIT
user_stage_log=${QV_STAGE_LOG:-}
export QV_STAGE_LOG=$stage_lines
. scripts/stage_timer.sh
run_start=$EPOCHREALTIME

stage "packages" bash scripts/deps.sh test

jobs=$(nproc)
presets=("$@")
fuzz_smoke=0
arm64=0
if [ "$quick" -eq 1 ]; then
  [ ${#presets[@]} -gt 0 ] || presets=(gcc-release)
  labels=(quick)
else
  if [ ${#presets[@]} -eq 0 ]; then
    presets=(gcc-release clang-debug clang-release gcc-debug gcc-soft-wide clang-sanitize)
    fuzz_smoke=${QV_FUZZ_SMOKE_SECONDS:-3}
    arm64=1
  fi
  # pty runs apart from the walks, so that a walk's load does not hold back
  # a program on a pseudo-terminal.
  labels=(quick pty install exhaustive)
fi
depth=${QV_TEST_DEPTH:-}
if [ -z "$depth" ]; then
  if [ "$jobs" -ge 8 ]; then depth=full; else depth=shared; fi
fi
case "$depth" in
  full | shared) ;;
  *)
    echo "QV_TEST_DEPTH must be full or shared, not '$depth'" >&2
    exit 2
    ;;
esac
echo "=== $jobs processors: walks $( [ "$depth" = full ] && echo "in full in every preset" ||
  echo "in full in ${presets[0]}, every 29th step elsewhere") ==="

passed=0
# Runs the tests of one label of a preset and adds their number to $passed.
run_label() {
  local preset=$1 label=$2
  ctest --preset "$preset" -j "$jobs" -L "^$label\$" --no-tests=ignore | tee "$summary"
  # "100% tests passed, 0 tests failed out of N": a failure has already
  # stopped the script, so every test of the label passed.
  local count
  count=$(sed -n 's/.*tests failed out of \([0-9]*\).*/\1/p' "$summary" | tail -n 1)
  passed=$((passed + ${count:-0}))
}

# The number of tests of a preset, of one label when one is given.
count_tests() {
  local preset=$1 label=${2:-}
  local filter=()
  [ -z "$label" ] || filter=(-L "^$label\$")
  ctest --preset "$preset" -N "${filter[@]}" | sed -n 's/^Total Tests: *//p'
}

for index in "${!presets[@]}"; do
  preset=${presets[$index]}
  echo "=== $preset ==="
  stage "$preset configure" cmake --preset "$preset" >/dev/null
  stage "$preset build" cmake --build --preset "$preset" -j "$jobs"
  # The walks' share: all of it in the first preset, or everywhere at full
  # depth; elsewhere every 29th step, from a phase of the preset's own.
  if [ "$index" -eq 0 ] || [ "$depth" = full ]; then
    export QV_WALK_STRIDE=1 QV_WALK_PHASE=0
  else
    export QV_WALK_STRIDE=29 QV_WALK_PHASE=$index
  fi
  for label in "${labels[@]}"; do
    name="$preset ctest $label"
    if [ "$label" = exhaustive ] && [ "$QV_WALK_STRIDE" -gt 1 ]; then
      name="$name 1/$QV_WALK_STRIDE"
    fi
    stage "$name" run_label "$preset" "$label"
  done
  # Every test of the preset carries one of the labels run above: none is
  # left out unseen.
  if [ "$quick" -eq 0 ]; then
    label_total=0
    for label in "${labels[@]}"; do
      label_total=$((label_total + $(count_tests "$preset" "$label")))
    done
    all=$(count_tests "$preset")
    if [ "${all:-0}" -ne "$label_total" ]; then
      echo "$preset has $all tests but its labels hold $label_total: a test without a label?" >&2
      exit 1
    fi
  fi
done
unset QV_WALK_STRIDE QV_WALK_PHASE

# The bindings, built from gcc-release's build: the Python module's pytest
# suite and the PostgreSQL extension's pg_regress suite against a server of
# its own. Each script ends with "NAME tests: N passed, 0 failed".
run_binding() {
  local script=$1
  bash "$script" build/gcc-release | tee "$summary"
  local count
  count=$(sed -n 's/^[a-z]* tests: \([0-9]*\) passed, 0 failed$/\1/p' "$summary" | tail -n 1)
  passed=$((passed + ${count:-0}))
}
if [ "$quick" -eq 0 ] && [[ " ${presets[*]} " == *" gcc-release "* ]]; then
  echo "=== python ==="
  stage "python" run_binding scripts/test_python.sh
  echo "=== postgres ==="
  stage "postgres" run_binding scripts/postgres_test.sh
  echo "=== dates people give ==="
  stage "dates" run_binding scripts/dates_tests.sh
fi

if [ "$quick" -eq 0 ]; then
  echo "=== results digest ==="
  first=""
  for preset in "${presets[@]}"; do
    dir=build/$preset
    [ -x "$dir/tests/results_digest" ] || continue
    stage "$preset digest" bash scripts/results_digest.sh "$dir" >"$digest.$preset"
    if [ -z "$first" ]; then
      first=$preset
      cat "$digest.$preset"
    elif ! diff -u "$digest.$first" "$digest.$preset"; then
      echo "the results of $preset differ from those of $first" >&2
      exit 1
    fi
  done
fi

if [ "$arm64" -eq 1 ]; then
  echo "=== arm64 (cross build under qemu) ==="
  if [ "$depth" = full ]; then
    arm64_labels=${QV_ARM64_LABELS:-}
  else
    arm64_labels=${QV_ARM64_LABELS-quick}
  fi
  native=""
  [ ! -x build/gcc-release/tests/results_digest ] || native=build/gcc-release
  QV_ARM64_LABELS=$arm64_labels QV_NATIVE_DIGEST_BUILD=$native \
    stage "arm64 (all)" bash scripts/test_arm64.sh | tee "$summary"
  count=$(sed -n 's/^arm64 tests: \([0-9]*\) passed.*/\1/p' "$summary" | tail -n 1)
  passed=$((passed + ${count:-0}))
fi

if [ "$fuzz_smoke" -gt 0 ]; then
  echo "=== fuzz smoke ==="
  stage "fuzz smoke" bash scripts/fuzz.sh "$fuzz_smoke"
fi

echo "=== stages ==="
awk -v s="$run_start" -v e="$EPOCHREALTIME" -v n="$jobs" \
  'BEGIN { printf "stage %-36s %8.1f s  (%d processors)\n", "total", e - s, n }' >>"$stage_lines"
cat "$stage_lines"
if [ -n "$user_stage_log" ]; then
  cat "$stage_lines" >>"$user_stage_log"
fi
echo "tests: $passed passed, 0 failed"
