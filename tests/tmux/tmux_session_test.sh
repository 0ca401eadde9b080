#!/usr/bin/env bash
# Runs the real program inside tmux, a terminal emulator the project did not
# write, types into it as a user would and reads the screen back with
# capture-pane. Checks the finished form, the line editor's keys as tmux
# encodes them, the user's screen coming back after N, and the same on a
# terminal without an alternate screen (TERM=linux).
# Usage: tmux_session_test.sh PROGRAM VERSION (the version the banner names)
set -euo pipefail

program=$1
version=$2
socket=""
# The scratch directory holds the pane's current directory (also its home)
# and the servers' sockets, and goes at the end with all of it.
scratch=$(mktemp -d)
work=$scratch/work
mkdir "$work" "$scratch/sockets"
failures=0
server_processes=""

tmux_() { tmux -S "$socket" "$@"; }

# Whether a process is still there (a zombie is not).
alive() {
  local state
  state=$(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -d' ' -f1) || return 1
  [ -n "$state" ] && [ "$state" != Z ]
}

# Ends the tmux server and waits (up to 10 s each) until it and the pane's
# shell are gone, so that nothing writes into the scratch directory after;
# the socket goes too if the server left it.
stop_server() {
  [ -n "$socket" ] || return 0
  tmux_ kill-server 2>/dev/null || true
  for pid in $server_processes; do
    for _ in $(seq 200); do
      alive "$pid" || break
      sleep 0.05
    done
  done
  rm -f "$socket"
  socket=""
  server_processes=""
}
cleanup() { stop_server; rm -rf "$scratch"; }
trap cleanup EXIT

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Waits until the pane shows the pattern (up to 20 s: a loaded machine and a
# sanitizer build start slowly).
wait_for() {
  local pattern=$1
  for _ in $(seq 400); do
    if tmux_ capture-pane -p -t qv | grep -qF -- "$pattern"; then return 0; fi
    sleep 0.05
  done
  fail "timed out waiting for: $pattern"
  tmux_ capture-pane -p -t qv
  return 1
}

# Starts a shell in an 80x25 pane, prints a marker, then runs the program.
# The shell keeps no history file: it would write one as the server goes.
start() {
  local term=$1
  stop_server
  socket="$scratch/sockets/$term"
  tmux_ -f /dev/null new-session -d -s qv -x 80 -y 25 "env -i PATH=/usr/bin:/bin HOME=$work HISTFILE= TERM=$term LANG=C.UTF-8 bash --norc --noprofile"
  server_processes=$(tmux_ display -p -t qv '#{pid} #{pane_pid}')
  tmux_ set -g escape-time 0
  tmux_ send-keys -t qv "cd $work && PS1='$ ' && clear && echo USER-SCREEN-MARKER" Enter
  wait_for "USER-SCREEN-MARKER" || return 1
  tmux_ send-keys -t qv "$program; echo exit-status=\$?" Enter
  wait_for "Day    >" || return 1
}

expect_line() {  # row (1-based) and exact text of that row, trailing blanks ignored
  local row=$1 expected=$2 actual
  actual=$(tmux_ capture-pane -p -t qv | sed -n "${row}p" | sed 's/[[:space:]]*$//')
  [ "$actual" = "$expected" ] || fail "row $row: expected [$expected], got [$actual]"
}

session() {
  local term=$1
  echo "--- TERM=$term"
  start "$term" || return 0
  # 123, Home, 9 in overwrite mode gives 923.
  tmux_ send-keys -t qv "123" Home "9" Enter
  tmux_ send-keys -t qv "3" Enter "2024" Enter
  wait_for "Any more Y/N" || return 0
  expect_line 5  "                        ╔════════════════════════════════╗"
  local banner
  banner=$(printf '  QUORVANTEL  Ver %-14s' "$version")
  expect_line 6  "                        ║${banner}║"
  expect_line 8  "                        ╟────────────────────────────────╢"
  expect_line 9  "                        ║  Miladi >   923/03/2024        ║"
  expect_line 12 "                        ╟────────────────────────────────╢"
  expect_line 13 "                        ║  Any more Y/N ?                ║"
  expect_line 14 "                        ╚════════════════════════════════╝"
  local cursor
  cursor=$(tmux_ display -p -t qv '#{cursor_y},#{cursor_x}')
  [ "$cursor" = "12,42" ] || fail "cursor at $cursor, expected 12,42 (row 13, column 43)"

  [ -f "$work/picture.xnq" ] || fail "no snapshot file while the program runs"
  tmux_ send-keys -t qv "y"
  wait_for "Day    >" || return 0
  # 5, Home, Ins, 1, End: insert mode puts the 1 in front of the 5.
  tmux_ send-keys -t qv "5" Home IC "1" End Enter "3" Enter "2024" Enter
  wait_for "Any more Y/N" || return 0
  expect_line 9  "                        ║  Miladi >   15/03/2024         ║"
  expect_line 10 "                        ║               FRIDAY           ║"
  expect_line 11 "                        ║  Hegira >   05/09/1445         ║"
  tmux_ send-keys -t qv "n"
  wait_for "exit-status=0" || return 0  # the typed command line shows "exit-status=$?" at once
  tmux_ capture-pane -p -t qv | grep -qF "exit-status=0" || fail "exit status not 0"
  # With an alternate screen the user's own screen comes back; without one
  # what the program drew is blanked.
  if [ "$term" != linux ]; then
    tmux_ capture-pane -p -t qv | grep -qF "USER-SCREEN-MARKER" || fail "the user's screen did not come back"
  fi
  if tmux_ capture-pane -p -t qv | grep -qF "QUORVANTEL"; then fail "the form is still on the screen"; fi
  [ ! -e "$work/picture.xnq" ] || fail "snapshot file left behind"
}

session xterm-256color
session screen
session linux

if [ "$failures" -eq 0 ]; then
  echo "tmux sessions: all checks passed"
  exit 0
fi
echo "tmux sessions: $failures checks failed"
exit 1
