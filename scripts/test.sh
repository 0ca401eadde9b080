#!/usr/bin/env bash
# Builds the project and runs every test (every label: quick, exhaustive and
# pty), once per compiler and optimisation level, so that any difference in
# floating-point results between builds shows.
# The sanitizer build (clang-sanitize: AddressSanitizer and
# UndefinedBehaviorSanitizer, stopping at the first finding) runs the same
# suite. With the default presets, every fuzz target then runs for a few
# seconds so that the targets keep building and their properties keep holding.
# gcc-soft-wide computes the wide format in the software type instead of the
# x87 unit; the digest of the long walks' results (tests/digest) must come out
# the same in every preset. With the default presets, the engine, the number
# layer and their tests are then cross-built for ARM64 and run under qemu
# (scripts/test_arm64.sh), when its packages are installed or can be (as
# root), and its digest must be the same again.
# Usage: scripts/test.sh [preset...]
#   (default: gcc-release clang-debug clang-release gcc-debug gcc-soft-wide
#   clang-sanitize)
# QV_FUZZ_SMOKE_SECONDS sets the seconds per fuzz target (default 3; 0 skips).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/stage_timer.sh

stage "packages" bash scripts/deps.sh test

presets=("$@")
fuzz_smoke=0
arm64=0
if [ ${#presets[@]} -eq 0 ]; then
  presets=(gcc-release clang-debug clang-release gcc-debug gcc-soft-wide clang-sanitize)
  fuzz_smoke=${QV_FUZZ_SMOKE_SECONDS:-3}
  arm64=1
fi

jobs=$(nproc)
summary=$(mktemp)
trap 'rm -f "$summary"' EXIT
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

for preset in "${presets[@]}"; do
  echo "=== $preset ==="
  stage "$preset configure" cmake --preset "$preset" >/dev/null
  stage "$preset build" cmake --build --preset "$preset" -j "$jobs"
  for label in quick pty install exhaustive; do
    stage "$preset ctest $label" run_label "$preset" "$label"
  done
done

echo "=== results digest ==="
digest=$(mktemp)
trap 'rm -f "$summary" "$digest" "$digest".*' EXIT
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

if [ "$arm64" -eq 1 ]; then
  echo "=== arm64 (cross build under qemu) ==="
  stage "arm64 (all)" bash scripts/test_arm64.sh | tee "$summary"
  count=$(sed -n 's/^arm64 tests: \([0-9]*\) passed.*/\1/p' "$summary" | tail -n 1)
  passed=$((passed + ${count:-0}))
fi

if [ "$fuzz_smoke" -gt 0 ]; then
  echo "=== fuzz smoke ==="
  stage "fuzz smoke" bash scripts/fuzz.sh "$fuzz_smoke"
fi

echo "tests: $passed passed, 0 failed"
