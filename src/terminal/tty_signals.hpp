#pragma once
// Signals while the program owns the terminal. The handlers do only what is
// safe in a signal handler: the bytes and modes that give the terminal back
// are prepared in advance, and the main flow learns of a resize or a
// continue through flags and a byte on a self-pipe, which wakes its poll().
//
// SIGTERM, SIGHUP, SIGINT, SIGQUIT: the terminal is given back, then the
// signal is raised again with its default action, so the parent sees it.
// SIGTSTP: the terminal is given back and the process stops; SIGCONT wakes
// the main flow, which takes the terminal again and repaints. SIGWINCH wakes
// the main flow to read the new size.

#include <termios.h>

#include <string_view>

namespace quorvantel::terminal {

struct PendingSignals {
  bool resized = false;
  bool continued = false;
};

// Installs the handlers and the self-pipe (once per process; a second call
// does nothing). Also hooks std::terminate and the normal exit so that the
// terminal is given back on those ways out too.
void InstallTerminalSignals();

// The handlers stop giving the terminal back and are taken away.
void RemoveTerminalSignals();

// What the handlers give back: the bytes written to `fd`, then the modes
// `user_modes` set on it. Safe to call again whenever the bytes change.
void PrepareTerminalRestore(int fd, const termios& user_modes, std::string_view bytes);

// Nothing is to be given back (the terminal has been given back already).
void ForgetTerminalRestore();

// Gives the terminal back now, as the handlers would; async-signal-safe and
// done at most once per preparation.
void RestoreTerminalNow();

// The read end of the self-pipe, for poll(); -1 before installation.
int SignalWakeFd();

// Takes the flags set since the last call, and empties the self-pipe.
PendingSignals TakePendingSignals();

}  // namespace quorvantel::terminal
