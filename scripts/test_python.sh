#!/usr/bin/env bash
# Builds the Python module in a gcc-release build directory, installs it
# into a scratch prefix and runs its tests (tests/python) against the built
# program. Ends with "python tests: N passed, 0 failed".
# Usage: scripts/test_python.sh [BUILD_DIR]   (default build/gcc-release)
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
build=${1:-build/gcc-release}
python=/usr/bin/python3

bash scripts/deps.sh test

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake --preset gcc-release -B "$build" -DPython_EXECUTABLE=$python -DQV_BUILD_PYTHON=ON
else
  cmake -S . -B "$build" -DPython_EXECUTABLE=$python -DQV_BUILD_PYTHON=ON >/dev/null
fi
cmake --build "$build" --target qv_python quorvantel -j "$(nproc)"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cmake --install "$build" --prefix "$scratch/prefix" >/dev/null

status=0
QV_PROGRAM=$build/src/app/quorvantel QV_INSTALL_PREFIX=$scratch/prefix \
  PYTHONPATH=$build/src/python PYTHONDONTWRITEBYTECODE=1 \
  "$python" -m pytest -p no:cacheprovider -q tests/python \
  --junitxml="$scratch/results.xml" </dev/null || status=$?

read -r passed failed < <("$python" - "$scratch/results.xml" <<'PY'
import sys, xml.etree.ElementTree as tree
suite = tree.parse(sys.argv[1]).getroot()
suite = suite if suite.tag == "testsuite" else suite.find("testsuite")
total, failures, errors, skipped = (int(suite.get(k, 0)) for k in ("tests", "failures", "errors", "skipped"))
print(total - failures - errors - skipped, failures + errors)
PY
) || { passed=0; failed=1; }
if [ "$status" -ne 0 ] && [ "$failed" -eq 0 ]; then failed=1; fi
echo "python tests: $passed passed, $failed failed"
[ "$status" -eq 0 ] && [ "$failed" -eq 0 ]
