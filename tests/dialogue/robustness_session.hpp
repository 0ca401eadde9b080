#pragma once
// The real program as a user's shell would run it, for the robustness
// tests: on a pseudo-terminal (or with its input and output redirected to
// pipes), in a scratch directory of its own, always within bounded time.
//
// On a pseudo-terminal the program runs like a job of an interactive shell:
// a small stand-in for the shell leads the terminal's session and puts the
// program in a process group of its own in the foreground, so that job
// control (SIGTSTP) works on it as it would for a user. The stand-in reports
// the program's process id and, at its end, its wait status. Everything the
// program writes is read all the time, so that it never blocks on output.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/process_stat.hpp"
#include "support/pseudo_terminal.hpp"
#include "support/scratch_directory.hpp"

namespace quorvantel::robustness {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// The program under test: QV_PROGRAM when set, otherwise the quorvantel
// binary of the build tree this test program belongs to.
inline std::string ProgramPath() {
  if (const char* given = std::getenv("QV_PROGRAM"); given != nullptr && *given != '\0') return given;
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return (self.parent_path().parent_path() / "src" / "app" / "quorvantel").string();
}

// A fresh directory for one run of the program, removed afterwards.
class ScratchDirectory : public ::quorvantel::testing::ScratchDirectory {
 public:
  ScratchDirectory() : ::quorvantel::testing::ScratchDirectory("qv-robustness") {}

  // "name size" of every entry, sorted.
  std::vector<std::string> Entries() const {
    std::vector<std::string> entries;
    for (const auto& entry : std::filesystem::directory_iterator(path())) {
      std::error_code error;
      const auto size = std::filesystem::file_size(entry.path(), error);
      entries.push_back(entry.path().filename().string() + " " + (error ? "?" : std::to_string(size)));
    }
    std::sort(entries.begin(), entries.end());
    return entries;
  }
};

// How the program's standard input and output are connected.
enum class Wiring {
  kTerminal,       // both on the pseudo-terminal
  kPipes,          // both redirected to pipes, no controlling terminal
  kPipeToTerminal, // input from a pipe, output on the pseudo-terminal
};

// How a run ended, from its wait status.
struct Ending {
  int status = 0;
  bool Exited(int code) const { return WIFEXITED(status) && WEXITSTATUS(status) == code; }
  bool KilledBy(int signal) const { return WIFSIGNALED(status) && WTERMSIG(status) == signal; }
  std::string Describe() const {
    if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return std::string("killed by ") + ::strsignal(WTERMSIG(status));
    return "wait status " + std::to_string(status);
  }
};

class ProgramSession {
 public:
  // `line_signals`: whether the terminal starts with the line discipline's
  // signal and flow-control keys on (ISIG, IXON), as a user's terminal
  // does. Tests that write random bytes turn them off: bytes written after
  // the program has handed the terminal back would otherwise become SIGINT,
  // SIGQUIT, SIGTSTP or a stopped output, racing the program's own end.
  ProgramSession(Wiring wiring, const std::filesystem::path& directory, bool line_signals = true)
      : wiring_(wiring) {
    const std::string program = ProgramPath();
    if (::access(program.c_str(), X_OK) != 0) {
      ADD_FAILURE() << "no program at " << program << " (build the quorvantel target)";
      return;
    }
    const bool terminal = wiring != Wiring::kPipes;
    if (terminal) {
      terminal_.emplace(25, 80);
      if (!terminal_->opened()) {
        ADD_FAILURE() << "openpty failed";
        terminal_.reset();
        return;
      }
      if (!line_signals) {
        termios settings{};
        ::tcgetattr(slave(), &settings);
        settings.c_lflag &= ~static_cast<tcflag_t>(ISIG);
        settings.c_iflag &= ~static_cast<tcflag_t>(IXON);
        ::tcsetattr(slave(), TCSANOW, &settings);
      }
      settings_before_ = terminal_->Settings();
    }
    int input[2] = {-1, -1};
    int output[2] = {-1, -1};
    int report[2];
    if (wiring != Wiring::kTerminal && ::pipe2(input, O_CLOEXEC) != 0) return;
    if (wiring == Wiring::kPipes && ::pipe2(output, O_CLOEXEC) != 0) return;
    if (::pipe2(report, O_CLOEXEC) != 0) return;

    shell_ = ::fork();
    if (shell_ == 0) {
      RunShell(program, directory, input[0], output[1], report[1]);
    }
    ::close(report[1]);
    report_ = report[0];
    if (wiring == Wiring::kTerminal) {
      to_program_ = master();
      from_program_ = master();
    } else {
      ::close(input[0]);
      to_program_ = input[1];
      if (wiring == Wiring::kPipes) {
        ::close(output[1]);
        from_program_ = output[0];
      } else {
        from_program_ = master();
      }
    }
    ::fcntl(to_program_, F_SETFL, ::fcntl(to_program_, F_GETFL) | O_NONBLOCK);
    ::fcntl(from_program_, F_SETFL, ::fcntl(from_program_, F_GETFL) | O_NONBLOCK);
    if (!ReadWord(program_)) ADD_FAILURE() << "the program did not start";
  }

  ProgramSession(const ProgramSession&) = delete;
  ProgramSession& operator=(const ProgramSession&) = delete;

  ~ProgramSession() {
    if (!ending_ && program_ > 0) {
      ::kill(program_, SIGKILL);
      WaitEnd(milliseconds(5000));
    }
    for (int fd : {to_program_ != master() ? to_program_ : -1, from_program_ != master() ? from_program_ : -1}) {
      if (fd >= 0) ::close(fd);
    }
    terminal_.reset();
    if (report_ >= 0) ::close(report_);
    if (shell_ > 0) ::waitpid(shell_, nullptr, 0);
  }

  bool started() const { return program_ > 0; }
  pid_t pid() const { return program_; }
  const std::string& output() const { return output_; }
  // The terminal's settings before the program started (terminal wirings).
  const std::string& settings_before() const { return settings_before_; }
  std::string SettingsNow() const { return terminal_ ? terminal_->Settings() : std::string(); }

  // Writes all of `bytes` unless the program stops reading for `limit` or
  // is gone; answers whether everything went.
  bool Send(std::string_view bytes, milliseconds limit = milliseconds(5000)) {
    const auto deadline = Clock::now() + limit;
    while (!bytes.empty() && to_program_ >= 0) {
      const ssize_t n = ::write(to_program_, bytes.data(), bytes.size());
      if (n > 0) {
        bytes.remove_prefix(static_cast<std::size_t>(n));
        continue;
      }
      if (n < 0 && errno != EAGAIN && errno != EINTR) return false;  // the program is gone
      if (Clock::now() >= deadline || Ended()) return false;
      Pump(milliseconds(10), true);
    }
    return bytes.empty();
  }

  // The end of input: the pipe's write end, or the terminal's master side
  // (a hang-up), is closed.
  void CloseInput() {
    if (to_program_ < 0) return;
    if (to_program_ == master()) {
      terminal_->CloseMaster();
      from_program_ = -1;
    } else {
      ::close(to_program_);
    }
    to_program_ = -1;
  }

  // Reads output until none has come for `quiet`; false if that takes
  // longer than `limit`. Answers the start-up cursor position request.
  bool WaitQuiet(milliseconds quiet, milliseconds limit = milliseconds(5000)) {
    const auto deadline = Clock::now() + limit;
    auto last = Clock::now();
    while (Clock::now() < deadline) {
      if (Pump(milliseconds(10), false)) last = Clock::now();
      if (Clock::now() - last >= quiet || Ended()) return true;
    }
    return false;
  }

  // Reads output until `text` appears after `from`; false at `limit`.
  bool WaitForOutput(std::string_view text, std::size_t from, milliseconds limit = milliseconds(5000)) {
    const auto deadline = Clock::now() + limit;
    while (output_.find(text, from) == std::string::npos) {
      if (Clock::now() >= deadline || Ended()) return false;
      Pump(milliseconds(10), false);
    }
    return true;
  }

  // Waits up to `limit` for the program to end, reading its output.
  std::optional<Ending> WaitEnd(milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (!Ended() && Clock::now() < deadline) Pump(milliseconds(10), false);
    return ending_;
  }

  bool Ended() {
    if (!ending_) {
      pollfd p{report_, POLLIN, 0};
      if (report_ >= 0 && ::poll(&p, 1, 0) > 0) {
        int status = 0;
        if (ReadWord(status)) ending_ = Ending{status};
      }
    }
    return ending_.has_value();
  }

  void Signal(int signal) const { ::kill(program_, signal); }

  // The process state letter of /proc/<pid>/stat ('T' while stopped).
  char State() const { return quorvantel::testing::ProcessStat(program_).Field(3)[0]; }
  // User and system time the program has used so far, in clock ticks.
  long CpuTicks() const { return quorvantel::testing::ProcessStat(program_).ProcessorTicks(); }

 private:
  // The shell's stand-in, in the child: leads a new session, starts the
  // program in a process group of its own in the foreground, and reports.
  [[noreturn]] void RunShell(const std::string& program, const std::filesystem::path& directory,
                             int input, int output, int report) {
    // Nothing of the test's may stay open here: a master side or a pipe end
    // held by the stand-in would keep the program from seeing its end.
    for (int fd = 3; fd < 1024; ++fd) {
      if (fd != input && fd != output && fd != report && fd != slave()) ::close(fd);
    }
    ::setsid();
    if (slave() >= 0) ::ioctl(slave(), TIOCSCTTY, 0);
    int go[2];
    if (::pipe(go) != 0) ::_exit(127);
    const pid_t child = ::fork();
    if (child == 0) {
      ::setpgid(0, 0);
      char ignored;
      ::close(go[1]);
      while (::read(go[0], &ignored, 1) < 0 && errno == EINTR) {
      }
      const int in = wiring_ == Wiring::kTerminal ? slave() : input;
      const int out = wiring_ == Wiring::kPipes ? output : slave();
      ::dup2(in, 0);
      ::dup2(out, 1);
      ::dup2(out, 2);
      // A core dump would be a file left behind; none is wanted.
      const rlimit no_core{0, 0};
      ::setrlimit(RLIMIT_CORE, &no_core);
      if (::chdir(directory.c_str()) != 0) ::_exit(127);
      ::setenv("TERM", "xterm", 1);
      ::unsetenv("NO_COLOR");
      ::execl(program.c_str(), "quorvantel", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::setpgid(child, child);
    if (slave() >= 0 && wiring_ != Wiring::kPipes) {
      ::signal(SIGTTOU, SIG_IGN);
      ::tcsetpgrp(slave(), child);
    }
    // A hang-up of the terminal is the program's to deal with.
    ::signal(SIGHUP, SIG_IGN);
    ::close(go[0]);
    ::close(go[1]);
    (void)!::write(report, &child, sizeof child);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    (void)!::write(report, &status, sizeof status);
    ::_exit(0);
  }

  template <typename Word>
  bool ReadWord(Word& word) {
    char* at = reinterpret_cast<char*>(&word);
    std::size_t left = sizeof word;
    while (left > 0) {
      const ssize_t n = ::read(report_, at, left);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      at += n;
      left -= static_cast<std::size_t>(n);
    }
    return true;
  }

  // Waits up to `wait` for output (or, with `writable`, for room to write)
  // and reads what came; true when output arrived.
  bool Pump(milliseconds wait, bool writable) {
    if (from_program_ < 0 || output_closed_) {
      ::poll(nullptr, 0, static_cast<int>(wait.count()));
      return false;
    }
    pollfd p[2] = {{from_program_, POLLIN, 0}, {to_program_, POLLOUT, 0}};
    const nfds_t count = writable && to_program_ >= 0 && to_program_ != from_program_ ? 2 : 1;
    if (::poll(p, count, static_cast<int>(wait.count())) <= 0) return false;
    bool arrived = false;
    char buffer[4096];
    for (;;) {
      const ssize_t n = ::read(from_program_, buffer, sizeof buffer);
      if (n == 0 || (n < 0 && errno == EIO)) output_closed_ = true;  // every writer is gone
      if (n <= 0) break;
      output_.append(buffer, static_cast<std::size_t>(n));
      arrived = true;
    }
    AnswerCursorRequest();
    return arrived;
  }

  // The program asks where the cursor is (CSI 6n) before it draws; a
  // terminal answers row 20, column 1.
  void AnswerCursorRequest() {
    if (answered_ || master() < 0 || wiring_ != Wiring::kTerminal) return;
    if (output_.find("\x1b[6n") == std::string::npos) return;
    answered_ = true;
    const std::string_view answer = "\x1b[20;1R";
    (void)!::write(master(), answer.data(), answer.size());
  }

  // The sides of the terminal, -1 for none.
  int master() const { return terminal_ ? terminal_->master() : -1; }
  int slave() const { return terminal_ ? terminal_->slave() : -1; }

  Wiring wiring_;
  std::optional<quorvantel::testing::PseudoTerminal> terminal_;
  int to_program_ = -1;
  int from_program_ = -1;
  int report_ = -1;
  pid_t shell_ = -1;
  pid_t program_ = -1;
  bool answered_ = false;
  bool output_closed_ = false;
  std::optional<Ending> ending_;
  std::string output_;
  std::string settings_before_;
};

// Whether the terminal was given back on the way out: the last entry to the
// alternate screen is followed by its exit, and the cursor is shown again.
inline bool ScreenGivenBack(const std::string& output) {
  const std::size_t entered = output.rfind("\x1b[?1049h");
  const std::size_t left = output.rfind("\x1b[?1049l");
  const std::size_t hidden = output.rfind("\x1b[?25l");
  const std::size_t shown = output.rfind("\x1b[?25h");
  return left != std::string::npos && (entered == std::string::npos || left > entered) &&
         (hidden == std::string::npos || (shown != std::string::npos && shown > hidden));
}

// What a run may leave in its directory: nothing after the shutdown of a
// normal end, at most the snapshot (whole) when the shutdown did not run: a
// fatal end, a signal, or the input ending at the question (that end is
// quiet, with exit status 0, and skips the shutdown too).
inline bool OnlyWhatMayStay(const std::vector<std::string>& entries, bool may_keep_snapshot) {
  if (entries.empty()) return true;
  return may_keep_snapshot && entries.size() == 1 && entries[0] == "picture.xnq 16391";
}

}  // namespace quorvantel::robustness
