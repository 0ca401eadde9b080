# Sourced by the measuring scripts: `program_path [PROGRAM]` prints the
# program to run: PROGRAM when given, else the gcc-release build's, else
# quorvantel on the PATH.
program_path() {
  local here
  here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  if [ -n "${1:-}" ]; then
    echo "$1"
  elif [ -x "$here/build/gcc-release/src/app/quorvantel" ]; then
    echo "$here/build/gcc-release/src/app/quorvantel"
  else
    echo quorvantel
  fi
}
