#!/usr/bin/env bash
# Runs the results digest (tests/digest) of a build, its walks side by side,
# and prints its lines in a fixed order.
# Usage: scripts/results_digest.sh BUILD_DIR [EMULATOR...]
# EMULATOR is the command that runs the build's programs (for a cross build).
set -euo pipefail
build=$1
shift
program="$build/tests/results_digest"
walks=(every-day any-triple reverse sine numbers)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
pids=()
for walk in "${walks[@]}"; do
  "$@" "$program" "$walk" >"$out/$walk" &
  pids+=($!)
done
for pid in "${pids[@]}"; do
  wait "$pid"
done
for walk in "${walks[@]}"; do
  cat "$out/$walk"
done
