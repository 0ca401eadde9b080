#!/usr/bin/env bash
# Builds the project and runs every test (every label: quick, exhaustive and
# pty), once per compiler and optimisation level, so that any difference in
# floating-point results between builds shows.
# The sanitizer build (clang-sanitize: AddressSanitizer and
# UndefinedBehaviorSanitizer, stopping at the first finding) runs the same
# suite. With the default presets, every fuzz target then runs for a few
# seconds so that the targets keep building and their properties keep holding.
# Usage: scripts/test.sh [preset...]
#   (default: gcc-release clang-debug clang-release gcc-debug clang-sanitize)
# QV_FUZZ_SMOKE_SECONDS sets the seconds per fuzz target (default 3; 0 skips).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh test

presets=("$@")
fuzz_smoke=0
if [ ${#presets[@]} -eq 0 ]; then
  presets=(gcc-release clang-debug clang-release gcc-debug clang-sanitize)
  fuzz_smoke=${QV_FUZZ_SMOKE_SECONDS:-3}
fi

jobs=$(nproc)
summary=$(mktemp)
trap 'rm -f "$summary"' EXIT
passed=0
for preset in "${presets[@]}"; do
  echo "=== $preset ==="
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs" | tee "$summary"
  # "100% tests passed, 0 tests failed out of N": a failure has already
  # stopped the script, so every test of the preset passed.
  count=$(sed -n 's/.*tests failed out of \([0-9]*\).*/\1/p' "$summary" | tail -n 1)
  passed=$((passed + ${count:-0}))
done

if [ "$fuzz_smoke" -gt 0 ]; then
  echo "=== fuzz smoke ==="
  bash scripts/fuzz.sh "$fuzz_smoke"
fi

echo "tests: $passed passed, 0 failed"
