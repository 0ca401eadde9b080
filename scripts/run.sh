#!/usr/bin/env bash
# Builds the program (GCC, -O2) and starts it in the current directory, where
# it keeps its screen snapshot file while it runs. Arguments go to the program.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/deps.sh" run
cmake -S "$root" --preset gcc-release >/dev/null
cmake --build "$root/build/gcc-release" --target quorvantel >/dev/null
exec "$root/build/gcc-release/src/app/quorvantel" "$@"
