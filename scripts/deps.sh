#!/usr/bin/env bash
# Makes sure the Debian packages the build and the tests need are present.
# As root, missing packages are installed; otherwise they are named and the
# script fails.
set -euo pipefail

needed=(cmake ninja-build g++ clang libgtest-dev libbenchmark-dev libncurses-dev
        libvterm-dev libicu-dev libclang-rt-14-dev tmux)

missing=()
for package in "${needed[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
if [ "$(id -u)" -eq 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
else
  echo "Missing Debian packages: ${missing[*]}" >&2
  echo "Install them with: sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
