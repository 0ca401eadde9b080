#!/usr/bin/env bash
# Cross-builds the wide format, the engine and the number layer with their
# tests for 64-bit ARM (Debian's aarch64 cross compiler) and runs every one of
# those tests under qemu's user-mode emulator, the exhaustive walks included.
# There long double is binary128, so the build computes in the software wide
# type: the walks show that it gives the same results as the x86 builds.
#
# Usage: scripts/test_arm64.sh [--required]
# The cross compiler, qemu-user and GoogleTest's sources (which Debian ships
# in /usr/src/googletest) are installed when missing if the script runs as
# root. Otherwise the missing packages are named and the script ends with
# status 0 having tested nothing, or with status 1 when --required is given
# (or QV_ARM64_REQUIRED=1 is set).
# QV_ARM64_LABELS restricts the run to ctest labels (e.g. "quick"; unset or
# empty: every test, the exhaustive walks in full).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/stage_timer.sh

required=${QV_ARM64_REQUIRED:-0}
case "${1:-}" in
  "") ;;
  --required) required=1 ;;
  *)
    echo "usage: scripts/test_arm64.sh [--required]" >&2
    exit 2
    ;;
esac

needed=(cmake ninja-build g++-aarch64-linux-gnu qemu-user googletest)
is_installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}
missing=()
for package in "${needed[@]}"; do
  is_installed "$package" || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  else
    echo "The ARM64 tests need these Debian packages: ${missing[*]}" >&2
    echo "Install them with: sudo apt-get install ${missing[*]}" >&2
    if [ "$required" -eq 1 ]; then
      exit 1
    fi
    echo "ARM64 tests skipped." >&2
    exit 0
  fi
fi

build=build/arm64
cmake -S . -B "$build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/aarch64-linux-gnu.cmake \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-O2 \
  -DQV_WERROR=ON -DQV_ENGINE_ONLY=ON -DQV_BUILD_TESTS=ON -DQV_BUILD_BENCH=OFF >/dev/null
if ! grep -q '^QV_SOFT_WIDE:BOOL=ON' "$build/CMakeCache.txt"; then
  echo "the ARM64 build does not compute in the software wide type" >&2
  exit 1
fi
stage "arm64 build" cmake --build "$build" -j "$(nproc)"

# Nothing on the engine's or the number layer's path may call the C library's
# sine (or its binary128 arithmetic): their results must not depend on it.
libm_calls=$(aarch64-linux-gnu-nm -u "$build/src/engine/libqv_engine.a" \
  "$build/src/numbers/libqv_numbers.a" |
  grep -E ' U (sin|cos|tan|floor|ldexp|frexp|strto)[a-z]*$| U __[a-z]+tf[0-9]?$' || true)
if [ -n "$libm_calls" ]; then
  echo "the ARM64 engine calls the C library's arithmetic:" >&2
  echo "$libm_calls" >&2
  exit 1
fi

labels=()
if [ -n "${QV_ARM64_LABELS:-}" ]; then
  labels=(-L "$QV_ARM64_LABELS")
fi
summary=$(mktemp)
trap 'rm -f "$summary"' EXIT
stage "arm64 ctest${QV_ARM64_LABELS:+ $QV_ARM64_LABELS}" \
  ctest --test-dir "$build" -j "$(nproc)" --output-on-failure --no-tests=error "${labels[@]}" |
  tee "$summary"
count=$(sed -n 's/.*tests failed out of \([0-9]*\).*/\1/p' "$summary" | tail -n 1)

# The digest of the long walks' results against that of a native build of
# the same layers, whose wide type is the x87 unit: the same bits.
echo "=== results digest: arm64 against the native build ==="
# QV_NATIVE_DIGEST_BUILD names a native x87 build whose digest program is
# already built (scripts/test.sh passes build/gcc-release); without it the
# engine's layers are built natively for it here.
native_build=${QV_NATIVE_DIGEST_BUILD:-}
if [ -z "$native_build" ] || [ ! -x "$native_build/tests/results_digest" ]; then
  native_build=build/engine-native
  cmake -S . -B "$native_build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-O2 \
    -DQV_WERROR=ON -DQV_ENGINE_ONLY=ON -DQV_BUILD_TESTS=ON -DQV_BUILD_BENCH=OFF >/dev/null
  stage "arm64 native digest build" cmake --build "$native_build" --target results_digest >/dev/null
fi
native=$(stage "arm64 native digest" bash scripts/results_digest.sh "$native_build")
emulated=$(stage "arm64 digest under qemu" bash scripts/results_digest.sh "$build" qemu-aarch64 -L /usr/aarch64-linux-gnu)
echo "$emulated"
if [ "$native" != "$emulated" ]; then
  diff <(echo "$native") <(echo "$emulated") >&2 || true
  echo "the ARM64 results differ from the native ones" >&2
  exit 1
fi
echo "arm64 tests: ${count:-0} passed, 0 failed; results digest the same as the native build"
