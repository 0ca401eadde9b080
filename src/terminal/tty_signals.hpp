#pragma once
// Signals while the program owns the terminal. The handlers do only what is
// safe in a signal handler: the bytes and modes that give the terminal back
// are prepared in advance, and the main flow learns of a resize or a
// continue through flags and a byte on a self-pipe, which wakes its poll().
//
// Every signal whose default action ends the process gives the terminal
// back first (the prepared bytes and last words, then the modes) and is then
// raised again
// with its default action, so that the parent sees the process end by it:
// SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2,
// SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, and the crash signals SIGSEGV,
// SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP and SIGSYS (these on a stack of
// their own, so that a stack overflow is caught too). std::terminate does
// the same before it aborts. SIGTSTP: the terminal is given back and the
// process stops; SIGCONT wakes the main flow, which takes the terminal again
// and repaints. SIGWINCH wakes the main flow to read the new size.
//
// A signal that the process inherited as ignored (SIGHUP under nohup,
// SIGINT and SIGQUIT in a background job of a shell without job control)
// stays ignored. SIGCONT and SIGWINCH, which end nothing, are always taken.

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

// The handlers stop giving the terminal back and are taken away; every
// signal gets back the action it had before InstallTerminalSignals.
void RemoveTerminalSignals();

// What the handlers give back: the bytes written to `bytes_fd`, then the
// modes `user_modes` set on `modes_fd`. On a way out that ends the process
// (not at a stop) `last_words` follow the bytes: what is to stay on the
// user's screen, such as a fatal report. Safe to call again whenever they
// change.
void PrepareTerminalRestore(int bytes_fd, int modes_fd, const termios& user_modes,
                            std::string_view bytes, std::string_view last_words = {});

// Nothing is to be given back (the terminal has been given back already).
void ForgetTerminalRestore();

// Gives the terminal back now, as the handlers of the ending signals would
// (the last words too); async-signal-safe and done at most once per
// preparation.
void RestoreTerminalNow();

// The read end of the self-pipe, for poll(); -1 before installation.
int SignalWakeFd();

// Takes the flags set since the last call, and empties the self-pipe.
PendingSignals TakePendingSignals();

}  // namespace quorvantel::terminal
