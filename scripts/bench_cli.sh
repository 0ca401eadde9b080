#!/usr/bin/env bash
# Times the real program converting one million Miladi dates from a file
# through standard input ("quorvantel -"), and prints dates per second.
# Usage: scripts/bench_cli.sh [path/to/quorvantel]   (default: the gcc-release build)
set -euo pipefail
cd "$(dirname "$0")/.."

program=${1:-build/gcc-release/src/app/quorvantel}
if [ ! -x "$program" ]; then
  echo "No program at $program; build it first (cmake --build --preset gcc-release)." >&2
  exit 1
fi

lines=1000000
input=$(mktemp)
trap 'rm -f "$input"' EXIT
# Whole-numbered dates of the years 1900 to 2099.
awk -v n="$lines" 'BEGIN { for (i = 0; i < n; i++) printf "%d/%d/%d\n", i % 28 + 1, int(i / 28) % 12 + 1, 1900 + int(i / 336) % 200 }' >"$input"

start=$(date +%s.%N)
"$program" - <"$input" >/dev/null
end=$(date +%s.%N)
awk -v n="$lines" -v s="$start" -v e="$end" \
  'BEGIN { t = e - s; printf "%d dates in %.3f s: %.0f dates per second\n", n, t, n / t }'
