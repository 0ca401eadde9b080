#!/usr/bin/env bash
# Makes sure the Debian packages the project needs are present.
# Usage: scripts/deps.sh [run|test]
#   run    what building and running the program needs
#   test   that and what the tests, the benchmarks and the fuzz targets need
#          (the default)
# As root, missing packages are installed; otherwise they are named and the
# script fails.
set -euo pipefail

mode=${1:-test}
case "$mode" in
  run | test) ;;
  *)
    echo "usage: scripts/deps.sh [run|test]" >&2
    exit 2
    ;;
esac

# The program: CMake and Ninja, a C++20 compiler, the terminfo library and
# ICU (the official Islamic calendars beside the program's reckoning: the
# program is built against ICU's headers and loads ICU's library, libicu72,
# only for --calendar and --compare).
needed=(cmake ninja-build g++ libncurses-dev libicu-dev)
if [ "$mode" = test ]; then
  # The tests (GoogleTest, the libvterm screen model, tmux), the benchmarks
  # (Google Benchmark) and the second compiler for the Clang presets and the
  # fuzz targets.
  needed+=(clang libgtest-dev libbenchmark-dev libvterm-dev tmux)
  # The PostgreSQL extension: PGXS and a server to test it against.
  needed+=(postgresql-15 postgresql-server-dev-15)
fi
if [ "$mode" = test ]; then
  # The Python module (src/python) and its tests (scripts/test_python.sh).
  needed+=(python3-dev pybind11-dev python3-numpy python3-pandas python3-dask python3-distributed
           python3-pytest python3-hypothesis python3-setuptools python3-pip)
fi

is_installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

# Whether the installed clang has its sanitizer and libFuzzer runtime.
has_sanitizer_runtime() {
  command -v clang++ >/dev/null 2>&1 || return 1
  local runtime_dir
  runtime_dir=$(clang++ -print-runtime-dir 2>/dev/null) || return 1
  compgen -G "$runtime_dir/libclang_rt.asan*" >/dev/null &&
    compgen -G "$runtime_dir/libclang_rt.fuzzer*" >/dev/null
}

# The package of that runtime. Its name carries clang's major version
# (libclang-rt-14-dev, libclang-rt-19-dev, ...), so it is made from the clang
# that is installed; where the release has no package of that name, and when
# clang itself is still to be installed, the unversioned package that follows
# the release's default clang is taken.
sanitizer_runtime_package() {
  if command -v clang++ >/dev/null 2>&1; then
    local major
    major=$(clang++ -dumpversion | cut -d. -f1)
    if apt-cache show --no-all-versions "libclang-rt-$major-dev" >/dev/null 2>&1; then
      echo "libclang-rt-$major-dev"
      return
    fi
  fi
  echo libclang-rt-dev
}

is_root() { [ "$(id -u)" -eq 0 ]; }

missing=()
for package in "${needed[@]}"; do
  is_installed "$package" || missing+=("$package")
done
need_runtime=0
if [ "$mode" = test ] && ! has_sanitizer_runtime; then
  need_runtime=1
fi
if [ ${#missing[@]} -eq 0 ] && [ "$need_runtime" -eq 0 ]; then
  exit 0
fi

if is_root; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq  # also lets apt-cache know the runtime's package name
fi
if [ "$need_runtime" -eq 1 ]; then
  missing+=("$(sanitizer_runtime_package)")
fi

if is_root; then
  echo "Installing: ${missing[*]}"
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
else
  echo "Missing Debian packages: ${missing[*]}" >&2
  echo "Install them with: sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
