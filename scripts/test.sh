#!/usr/bin/env bash
# Builds the project and runs every test, once per compiler and optimisation
# level, so that any difference in floating-point results between builds shows.
# Usage: scripts/test.sh [preset...]   (default: gcc-release clang-debug clang-release gcc-debug)
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh

presets=("$@")
if [ ${#presets[@]} -eq 0 ]; then
  presets=(gcc-release clang-debug clang-release gcc-debug)
fi

jobs=$(nproc)
for preset in "${presets[@]}"; do
  echo "=== $preset ==="
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done
