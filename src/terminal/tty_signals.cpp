#include "terminal/tty_signals.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>

namespace quorvantel::terminal {
namespace {

// Everything the handlers touch lives here, written by the main flow only
// while the signals are blocked. The restore of a terminal without an
// alternate screen blanks cell by cell, so it can be some kilobytes long.
constexpr std::size_t kRestoreCapacity = 32768;
char g_restore_bytes[kRestoreCapacity];
std::size_t g_restore_length = 0;
// A fatal report is a line or two.
constexpr std::size_t kLastWordsCapacity = 4096;
char g_last_words[kLastWordsCapacity];
std::size_t g_last_words_length = 0;
int g_restore_bytes_fd = -1;
int g_restore_modes_fd = -1;
termios g_user_modes{};
volatile sig_atomic_t g_restore_armed = 0;

volatile sig_atomic_t g_resized = 0;
volatile sig_atomic_t g_continued = 0;
std::array<int, 2> g_wake_pipe{-1, -1};
bool g_installed = false;
std::terminate_handler g_previous_terminate = nullptr;

// The stack the crash handlers run on: a stack overflow leaves none.
constexpr std::size_t kCrashStackSize = 64 * 1024;
alignas(16) char g_crash_stack[kCrashStackSize];

constexpr std::array kEndingSignals{SIGTERM, SIGHUP,  SIGINT,  SIGQUIT, SIGPIPE,   SIGALRM,
                                    SIGUSR1, SIGUSR2, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF};
constexpr std::array kCrashSignals{SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};
constexpr std::array kJobSignals{SIGTSTP, SIGCONT, SIGWINCH};

constexpr std::size_t kHandledCount =
    kEndingSignals.size() + kCrashSignals.size() + kJobSignals.size();

// The actions the signals had before installation, put back at removal.
struct SavedAction {
  int signal_number = 0;
  struct sigaction action {};
  bool replaced = false;
};
std::array<SavedAction, kHandledCount> g_saved{};

void RestoreTerminal(bool ending);

// How long a handler waits for a full terminal to take more bytes.
constexpr int kFullWaitMilliseconds = 1000;

void WriteAllSafely(int fd, const char* bytes, std::size_t length) {
  while (length > 0) {
    const ssize_t written = write(fd, bytes, length);
    if (written < 0) {
      if (errno == EINTR) continue;
      // A terminal left non-blocking: waited on, but not for ever.
      pollfd room{fd, POLLOUT, 0};
      if ((errno == EAGAIN || errno == EWOULDBLOCK) && poll(&room, 1, kFullWaitMilliseconds) > 0) {
        continue;
      }
      return;
    }
    bytes += written;
    length -= static_cast<std::size_t>(written);
  }
}

void Wake() {
  const int saved_errno = errno;
  const char byte = 0;
  [[maybe_unused]] const ssize_t ignored = write(g_wake_pipe[1], &byte, 1);
  errno = saved_errno;
}

// The signals whose handlers read or change the shared state above.
sigset_t HandledSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal_number : kEndingSignals) sigaddset(&set, signal_number);
  for (int signal_number : kJobSignals) sigaddset(&set, signal_number);
  return set;
}

// Runs with the handled signals blocked, so no handler sees half an update.
// (A crash signal cannot be held off; its handler only reads.)
template <typename F>
void WithSignalsBlocked(F&& update) {
  const sigset_t set = HandledSet();
  sigset_t old;
  sigprocmask(SIG_BLOCK, &set, &old);
  update();
  sigprocmask(SIG_SETMASK, &old, nullptr);
}

// Gives the terminal back, then ends the process by the signal with its
// default action. For a crash raised by the processor, the return from
// raise() is never reached: the signal is delivered as soon as it is
// unblocked.
void EndBySignal(int signal_number) {
  RestoreTerminalNow();
  signal(signal_number, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal_number);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(signal_number);
}

void OnEndingSignal(int signal_number) { EndBySignal(signal_number); }

void OnStop(int) {
  const int saved_errno = errno;
  const bool was_armed = g_restore_armed != 0;
  // The process goes on later: the last words are not said.
  RestoreTerminal(false);
  // SIGSTOP, unlike SIGTSTP, also stops a process whose group is orphaned.
  kill(getpid(), SIGSTOP);
  // Running again: the SIGCONT handler has asked the main flow to take the
  // terminal back; the restore stays prepared for the next way out.
  if (was_armed) g_restore_armed = 1;
  errno = saved_errno;
}

void OnContinue(int) {
  g_continued = 1;
  Wake();
}

void OnResize(int) {
  g_resized = 1;
  Wake();
}

void OnTerminate() {
  RestoreTerminalNow();
  if (g_previous_terminate != nullptr) g_previous_terminate();
  std::abort();
}

// Takes the signal unless the process inherited it as ignored (`always`:
// take it anyway); the earlier action is kept for RemoveTerminalSignals.
void SetHandler(SavedAction& saved, int signal_number, void (*handler)(int), int flags,
                bool always) {
  saved.signal_number = signal_number;
  saved.replaced = false;
  if (sigaction(signal_number, nullptr, &saved.action) != 0) return;
  if (!always && saved.action.sa_handler == SIG_IGN) return;
  struct sigaction action {};
  action.sa_handler = handler;
  // Every handled signal is held off while one handler runs.
  action.sa_mask = HandledSet();
  action.sa_flags = flags;
  saved.replaced = sigaction(signal_number, &action, nullptr) == 0;
}

// Writes the prepared bytes (and, when the process is ending, the last
// words), then sets the modes; at most once per preparation.
void RestoreTerminal(bool ending) {
  if (g_restore_armed == 0) return;
  g_restore_armed = 0;
  const int saved_errno = errno;
  if (g_restore_bytes_fd >= 0) {
    WriteAllSafely(g_restore_bytes_fd, g_restore_bytes, g_restore_length);
    if (ending) WriteAllSafely(g_restore_bytes_fd, g_last_words, g_last_words_length);
  }
  tcsetattr(g_restore_modes_fd, TCSADRAIN, &g_user_modes);
  errno = saved_errno;
}

}  // namespace

void InstallTerminalSignals() {
  if (g_installed) return;
  if (pipe(g_wake_pipe.data()) == 0) {
    for (int fd : g_wake_pipe) {
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
      fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
  }
  stack_t crash_stack{};
  crash_stack.ss_sp = g_crash_stack;
  crash_stack.ss_size = sizeof g_crash_stack;
  const bool have_crash_stack = sigaltstack(&crash_stack, nullptr) == 0;

  std::size_t at = 0;
  for (int signal_number : kEndingSignals) {
    SetHandler(g_saved[at++], signal_number, OnEndingSignal, SA_RESTART, false);
  }
  for (int signal_number : kCrashSignals) {
    // A second crash inside the handler takes the default action at once.
    const int flags = SA_RESETHAND | (have_crash_stack ? SA_ONSTACK : 0);
    SetHandler(g_saved[at++], signal_number, EndBySignal, flags, false);
  }
  SetHandler(g_saved[at++], SIGTSTP, OnStop, SA_RESTART, false);
  SetHandler(g_saved[at++], SIGCONT, OnContinue, SA_RESTART, true);
  SetHandler(g_saved[at++], SIGWINCH, OnResize, SA_RESTART, true);
  g_previous_terminate = std::set_terminate(OnTerminate);
  static bool exit_hook = false;
  if (!exit_hook) {
    std::atexit(RestoreTerminalNow);
    exit_hook = true;
  }
  g_installed = true;
}

void RemoveTerminalSignals() {
  if (!g_installed) return;
  for (SavedAction& saved : g_saved) {
    if (saved.replaced) sigaction(saved.signal_number, &saved.action, nullptr);
    saved.replaced = false;
  }
  std::set_terminate(g_previous_terminate);
  for (int& fd : g_wake_pipe) {
    close(fd);
    fd = -1;
  }
  g_installed = false;
}

void PrepareTerminalRestore(int bytes_fd, int modes_fd, const termios& user_modes,
                            std::string_view bytes, std::string_view last_words) {
  WithSignalsBlocked([&] {
    g_restore_length = std::min(bytes.size(), kRestoreCapacity);
    std::memcpy(g_restore_bytes, bytes.data(), g_restore_length);
    g_last_words_length = std::min(last_words.size(), kLastWordsCapacity);
    std::memcpy(g_last_words, last_words.data(), g_last_words_length);
    g_restore_bytes_fd = bytes_fd;
    g_restore_modes_fd = modes_fd;
    g_user_modes = user_modes;
    g_restore_armed = 1;
  });
}

void ForgetTerminalRestore() {
  WithSignalsBlocked([] { g_restore_armed = 0; });
}

void RestoreTerminalNow() { RestoreTerminal(true); }

int SignalWakeFd() { return g_wake_pipe[0]; }

PendingSignals TakePendingSignals() {
  // The pipe is emptied before the flags are read: a signal that comes in
  // between leaves its byte in the pipe, so no wake-up is ever lost.
  char drain[64];
  while (g_wake_pipe[0] >= 0 && read(g_wake_pipe[0], drain, sizeof drain) > 0) {
  }
  PendingSignals pending;
  WithSignalsBlocked([&] {
    pending.resized = g_resized != 0;
    pending.continued = g_continued != 0;
    g_resized = 0;
    g_continued = 0;
  });
  return pending;
}

}  // namespace quorvantel::terminal
