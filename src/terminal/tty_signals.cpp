#include "terminal/tty_signals.hpp"

#include <fcntl.h>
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
// while the signals are blocked.
constexpr std::size_t kRestoreCapacity = 8192;
char g_restore_bytes[kRestoreCapacity];
std::size_t g_restore_length = 0;
int g_restore_fd = -1;
termios g_user_modes{};
volatile sig_atomic_t g_restore_armed = 0;

volatile sig_atomic_t g_resized = 0;
volatile sig_atomic_t g_continued = 0;
std::array<int, 2> g_wake_pipe{-1, -1};
bool g_installed = false;
std::terminate_handler g_previous_terminate = nullptr;

constexpr std::array<int, 4> kEndingSignals{SIGTERM, SIGHUP, SIGINT, SIGQUIT};
constexpr std::array<int, 7> kHandledSignals{SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGTSTP, SIGCONT, SIGWINCH};

void WriteAllSafely(int fd, const char* bytes, std::size_t length) {
  while (length > 0) {
    const ssize_t written = write(fd, bytes, length);
    if (written < 0) {
      if (errno == EINTR) continue;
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

sigset_t HandledSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal_number : kHandledSignals) sigaddset(&set, signal_number);
  return set;
}

// Runs with the handled signals blocked, so no handler sees half an update.
template <typename F>
void WithSignalsBlocked(F&& update) {
  const sigset_t set = HandledSet();
  sigset_t old;
  sigprocmask(SIG_BLOCK, &set, &old);
  update();
  sigprocmask(SIG_SETMASK, &old, nullptr);
}

void OnEndingSignal(int signal_number) {
  RestoreTerminalNow();
  signal(signal_number, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal_number);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(signal_number);
}

void OnStop(int) {
  const int saved_errno = errno;
  const bool was_armed = g_restore_armed != 0;
  RestoreTerminalNow();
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

void SetHandler(int signal_number, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  // Every handled signal is held off while one handler runs.
  action.sa_mask = HandledSet();
  action.sa_flags = SA_RESTART;
  sigaction(signal_number, &action, nullptr);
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
  for (int signal_number : kEndingSignals) SetHandler(signal_number, OnEndingSignal);
  SetHandler(SIGTSTP, OnStop);
  SetHandler(SIGCONT, OnContinue);
  SetHandler(SIGWINCH, OnResize);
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
  for (int signal_number : kHandledSignals) signal(signal_number, SIG_DFL);
  std::set_terminate(g_previous_terminate);
  for (int& fd : g_wake_pipe) {
    close(fd);
    fd = -1;
  }
  g_installed = false;
}

void PrepareTerminalRestore(int fd, const termios& user_modes, std::string_view bytes) {
  WithSignalsBlocked([&] {
    g_restore_length = std::min(bytes.size(), kRestoreCapacity);
    std::memcpy(g_restore_bytes, bytes.data(), g_restore_length);
    g_restore_fd = fd;
    g_user_modes = user_modes;
    g_restore_armed = 1;
  });
}

void ForgetTerminalRestore() {
  WithSignalsBlocked([] { g_restore_armed = 0; });
}

void RestoreTerminalNow() {
  if (g_restore_armed == 0) return;
  g_restore_armed = 0;
  const int saved_errno = errno;
  WriteAllSafely(g_restore_fd, g_restore_bytes, g_restore_length);
  tcsetattr(g_restore_fd, TCSADRAIN, &g_user_modes);
  errno = saved_errno;
}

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
