#pragma once
// A program under test on a pseudo-terminal, started as an interactive
// shell starts a job: a small stand-in for the shell leads the terminal's
// session and runs the program in a process group of its own in the
// foreground, so that the terminal's signals and job control (SIGTSTP,
// SIGCONT) reach it as they reach a user's program. Standard input and
// standard output can be pipes or files instead of the terminal, any
// standard stream can be closed, and the program can also run with no
// terminal at all, or on one that is not its controlling terminal.
//
// What the program writes is read all the time, so that it never blocks on
// its output; the terminal's bytes also go to a screen of the test's (a
// terminal emulator), whose answers (cursor position reports) go back as a
// real terminal's would. Every wait has a deadline. The program's end is
// only reported once everything it wrote has been read: up to the end of
// the terminal (the master side's read fails with EIO once every holder of
// the slave side is gone, and not before the kernel has passed on the last
// bytes) and of the output pipe.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/process_stat.hpp"
#include "support/pseudo_terminal.hpp"

namespace quorvantel::testing {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using Environment = std::map<std::string, std::string>;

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

// Where one of the program's standard streams goes.
enum class Stream {
  kTerminal,  // the pseudo-terminal
  kPipe,      // input: written with Send, ended with ClosePipedInput;
              // output: read like the terminal, kept in piped_output()
  kFile,      // the file named beside it
};

// How to start the program.
struct Launch {
  std::string program;
  Environment environment;          // all the program gets
  std::filesystem::path directory;  // where it runs; empty for the test's own
  Stream input = Stream::kTerminal;
  std::filesystem::path input_file;
  Stream output = Stream::kTerminal;
  std::filesystem::path output_file;
  // With the terminal as its controlling terminal and standard error on it;
  // otherwise in a session with no terminal at all, standard error going
  // where standard output goes (and neither of them the terminal).
  bool on_terminal = true;
  // With on_terminal: whether the terminal is the program's controlling
  // terminal too. Without, its session has none (as setsid(1) starts a
  // program), while its streams are on the terminal all the same.
  bool controlling_terminal = true;
  // Standard streams (0, 1, 2) the program starts with closed, whatever is
  // given for them above, as a parent's `<&-` or `2>&-` leaves them.
  std::vector<int> closed{};
  // Signals the program starts with ignored, as a parent such as nohup
  // leaves them; every other signal has its default action.
  std::vector<int> ignored_signals{};
};

class PtyProcess {
 public:
  // Takes the bytes the program wrote to the terminal and answers what the
  // user's terminal sends back for them.
  using Screen = std::function<std::string(std::string_view)>;

  // How long the output may take to come to its end after the program has.
  static constexpr milliseconds kDrainLimit{5000};

  PtyProcess(int rows, int columns, Screen screen = nullptr)
      : pty_(rows, columns), screen_(std::move(screen)) {
    if (!pty_.opened()) std::abort();
    SetNonBlocking(pty_.master());
  }
  ~PtyProcess() {
    screen_ = nullptr;  // a screen of a derived class's is gone by now
    if (program_ > 0 && !ending_) {
      ::kill(-program_, SIGKILL);
      WaitForEnd(milliseconds(10000));
    }
    if (shell_ > 0 && program_ <= 0) ::kill(shell_, SIGKILL);
    for (int fd : {to_pipe_, from_pipe_, report_}) {
      if (fd >= 0) ::close(fd);
    }
    if (shell_ > 0) ::waitpid(shell_, nullptr, 0);
  }
  PtyProcess(const PtyProcess&) = delete;
  PtyProcess& operator=(const PtyProcess&) = delete;

  // Starts the program; whether it runs. A directory that cannot be entered
  // or a file that cannot be opened ends it with exit status 126, a program
  // that cannot run with 127.
  bool Start(const Launch& launch) {
    const bool uses_terminal =
        launch.input == Stream::kTerminal || launch.output == Stream::kTerminal;
    // One run per terminal, and no stream on a terminal the program has not.
    if (shell_ > 0 || (uses_terminal && !launch.on_terminal)) std::abort();
    int input[2] = {-1, -1};
    int output[2] = {-1, -1};
    int report[2] = {-1, -1};
    if (launch.input == Stream::kPipe && ::pipe2(input, O_CLOEXEC) != 0) return false;
    if (launch.output == Stream::kPipe && ::pipe2(output, O_CLOEXEC) != 0) return false;
    if (::pipe2(report, O_CLOEXEC) != 0) return false;
    shell_ = ::fork();
    if (shell_ == 0) RunShell(launch, input[0], output[1], report[1]);
    // The stand-in and the program hold the slave side now; were the test
    // to keep its copy, the terminal's end would never be seen.
    pty_.CloseSlave();
    terminal_open_ = launch.on_terminal;
    for (int fd : {input[0], output[1], report[1]}) {
      if (fd >= 0) ::close(fd);
    }
    to_pipe_ = input[1];
    from_pipe_ = output[0];
    report_ = report[0];
    if (to_pipe_ >= 0) SetNonBlocking(to_pipe_);
    if (from_pipe_ >= 0) SetNonBlocking(from_pipe_);
    if (shell_ < 0 || !ReadWord(program_)) program_ = -1;
    return program_ > 0;
  }

  bool started() const { return program_ > 0; }
  pid_t pid() const { return program_; }

  // Bytes some other program writes to the terminal, before this one runs
  // or after it: they go through the terminal's own output processing, as
  // the program's output would.
  void WriteToTerminal(std::string_view bytes) {
    int slave = pty_.slave();
    if (slave < 0) slave = ::open(pty_.slave_name().c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    for (std::size_t done = 0; slave >= 0 && done < bytes.size();) {
      const ssize_t n = ::write(slave, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno != EINTR) break;
      if (n > 0) done += static_cast<std::size_t>(n);
    }
    if (slave >= 0 && slave != pty_.slave()) ::close(slave);
  }

  // Changes the terminal's modes (through the master side, which sets the
  // slave side's).
  void ChangeModes(const std::function<void(termios&)>& change) const {
    termios modes{};
    ::tcgetattr(pty_.master(), &modes);
    change(modes);
    ::tcsetattr(pty_.master(), TCSANOW, &modes);
  }

  // Keys the user types on the terminal; false when they could not all go
  // within `limit` (the program does not read them) or the terminal is gone.
  bool Type(std::string_view bytes, milliseconds limit = milliseconds(5000)) {
    return WriteWhileReading(pty_.master(), bytes, limit);
  }
  // Keys typed as Type types them, then output read until the program has
  // taken them in (read them from the terminal, whatever it then does with
  // them); false when they could not go or were not seen taken within
  // `limit` or before the program ended, or when what the program reads
  // cannot be counted.
  bool TypeAndAwaitRead(std::string_view bytes, milliseconds limit = milliseconds(5000)) {
    const long long before = BytesRead();
    if (before < 0 || !Type(bytes, limit)) return false;
    const auto wanted = before + static_cast<long long>(bytes.size());
    bool taken = false;
    PumpUntil([&] { return (taken = BytesRead() >= wanted) || Ended(); }, limit);
    return taken;
  }
  // Bytes for the program's standard input: the piped input when it has
  // one, the keys of the terminal otherwise.
  bool Send(std::string_view bytes, milliseconds limit = milliseconds(5000)) {
    return to_pipe_ >= 0 ? WriteWhileReading(to_pipe_, bytes, limit) : Type(bytes, limit);
  }
  // The end of the piped input.
  void ClosePipedInput() {
    if (to_pipe_ >= 0) ::close(to_pipe_);
    to_pipe_ = -1;
  }
  // The user's terminal goes away: a hang-up for whoever is on it. Nothing
  // more is read from it.
  void HangUp() {
    pty_.CloseMaster();
    terminal_open_ = false;
  }

  // Waits up to `wait` for output and reads whatever there is; true when
  // some arrived.
  bool Pump(milliseconds wait) {
    pollfd fds[3];
    nfds_t count = 0;
    if (terminal_open_) fds[count++] = {pty_.master(), POLLIN, 0};
    if (from_pipe_ >= 0) fds[count++] = {from_pipe_, POLLIN, 0};
    if (report_ >= 0 && !ending_ && program_ > 0) fds[count++] = {report_, POLLIN, 0};
    ::poll(fds, count, static_cast<int>(wait.count()));
    const bool arrived = ReadAvailable();
    Ended();
    return arrived;
  }

  // Reads output until `done` holds (checked before each read) or `limit`
  // is up; whether `done` came to hold.
  bool PumpUntil(const std::function<bool()>& done, milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    for (;;) {
      if (done && done()) return true;
      const auto left = deadline - Clock::now();
      if (left <= Clock::duration::zero()) return false;
      Pump(std::min(milliseconds(20), std::chrono::ceil<milliseconds>(left)));
    }
  }

  // Reads output until none has come for `quiet` or the program has ended;
  // false if that takes longer than `limit`.
  bool WaitQuiet(milliseconds quiet, milliseconds limit = milliseconds(5000)) {
    const auto deadline = Clock::now() + limit;
    auto last = Clock::now();
    while (Clock::now() < deadline) {
      if (Pump(milliseconds(10))) last = Clock::now();
      if (Clock::now() - last >= quiet || Ended()) return true;
    }
    return false;
  }

  // Reads output until `text` appears in the terminal's bytes after `from`;
  // false at `limit` or when the program has ended without it.
  bool WaitForOutput(std::string_view text, std::size_t from,
                     milliseconds limit = milliseconds(5000)) {
    return PumpUntil([&] { return output_.find(text, from) != std::string::npos || Ended(); },
                     limit) &&
           output_.find(text, from) != std::string::npos;
  }

  // Whether the program has ended; once it has, everything it wrote has
  // been read.
  bool Ended() {
    if (!ending_ && report_ >= 0 && program_ > 0) {
      pollfd p{report_, POLLIN, 0};
      int status = 0;
      if (::poll(&p, 1, 0) > 0) {
        if (ReadWord(status)) {
          ending_ = Ending{status};
          DrainOutput();
        } else {  // the stand-in was killed: the end cannot be known
          ::close(report_);
          report_ = -1;
        }
      }
    }
    return ending_.has_value();
  }

  // Waits up to `limit` for the program to end, reading its output; how it
  // ended, nothing if it has not.
  std::optional<Ending> WaitForEnd(milliseconds limit) {
    PumpUntil([this] { return Ended(); }, limit);
    return ending_;
  }

  // Whether every byte the program wrote came to be read after its end (it
  // did not, say, leave a process behind that holds the terminal).
  bool output_complete() const { return output_complete_; }

  // Waits up to `limit` for the program to be stopped (job control); true
  // when it is.
  bool WaitStopped(milliseconds limit) {
    return PumpUntil([this] { return State() == 'T'; }, limit);
  }

  void Signal(int signal_number) const {
    if (program_ > 0) ::kill(program_, signal_number);
  }

  // The kernel tells the terminal's foreground process group (SIGWINCH).
  void Resize(int rows, int columns) { pty_.Resize(rows, columns); }

  // The terminal's modes, as `stty -g` prints them.
  std::string Stty() const { return pty_.Settings(); }
  // Whether the terminal echoes what is typed now: a key typed while it
  // does is shown on the screen by the terminal itself.
  bool Echoes() const {
    termios modes{};
    return ::tcgetattr(pty_.master(), &modes) == 0 && (modes.c_lflag & ECHO) != 0;
  }

  // The state letter of /proc/<pid>/stat ('T' while stopped), '?' when the
  // program is not there.
  char State() const { return ProcessStat(program_).Field(3)[0]; }
  // The bytes the program has taken in through read calls so far, from
  // every descriptor; -1 when it is not there or that cannot be read.
  long long BytesRead() const { return program_ > 0 ? BytesReadBy(program_) : -1; }
  // User and system processor time the program has used, in clock ticks;
  // -1 when it is not there.
  long ProcessorTicks() const {
    const ProcessStat stat(program_);
    return stat.found() ? stat.ProcessorTicks() : -1;
  }

  // Every byte the program wrote to the terminal.
  const std::string& output() const { return output_; }
  // Every byte it wrote to its output pipe.
  const std::string& piped_output() const { return piped_output_; }

 private:
  static void SetNonBlocking(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK); }

  // Closes every descriptor from 3 on but those in `keep` (ascending, -1
  // for none).
  static void CloseAllBut(std::initializer_list<int> keep) {
    int from = 3;
    for (int fd : keep) {
      if (fd < from) continue;
      if (fd > from) ::close_range(static_cast<unsigned>(from), static_cast<unsigned>(fd - 1), 0);
      from = fd + 1;
    }
    ::close_range(static_cast<unsigned>(from), ~0U, 0);
  }

  // The shell's stand-in, in the child: leads a new session (on the
  // terminal, or on none), starts the program in a process group of its own
  // in the foreground, reports the program's process id and, at its end,
  // its wait status, and ends.
  [[noreturn]] void RunShell(const Launch& launch, int input, int output, int report) {
    const int slave = launch.on_terminal ? pty_.slave() : -1;
    // Nothing of the test's may stay open here: a master side or a pipe end
    // held by the stand-in would keep the program from seeing its end.
    int keep[] = {input, output, report, slave};
    std::sort(std::begin(keep), std::end(keep));
    CloseAllBut({keep[0], keep[1], keep[2], keep[3]});
    ::setsid();
    const bool controlling = slave >= 0 && launch.controlling_terminal;
    if (controlling) ::ioctl(slave, TIOCSCTTY, 0);
    int go[2];
    if (::pipe(go) != 0) ::_exit(127);
    const pid_t child = ::fork();
    if (child == 0) {
      ::setpgid(0, 0);
      ::close(go[1]);
      char ignored;
      while (::read(go[0], &ignored, 1) < 0 && errno == EINTR) {
      }
      ::close(go[0]);
      ::close(report);
      RunProgram(launch, slave, input, output);
    }
    ::setpgid(child, child);
    if (controlling) {
      ::signal(SIGTTOU, SIG_IGN);
      ::tcsetpgrp(slave, child);
    }
    // A hang-up of the terminal is the program's to deal with.
    ::signal(SIGHUP, SIG_IGN);
    ::close(go[0]);
    ::close(go[1]);
    for (int fd : {input, output}) {
      if (fd >= 0) ::close(fd);
    }
    (void)!::write(report, &child, sizeof child);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    (void)!::write(report, &status, sizeof status);
    ::_exit(0);
  }

  // The program, in the stand-in's child: its streams, its directory, a
  // clean start (default signal handling but for the signals it is to
  // ignore, nothing blocked, no core dump, which would be a file left
  // behind), and only the given environment.
  [[noreturn]] static void RunProgram(const Launch& launch, int slave, int input, int output) {
    for (int signal_number = 1; signal_number < NSIG; ++signal_number)
      ::signal(signal_number, SIG_DFL);
    for (int signal_number : launch.ignored_signals) ::signal(signal_number, SIG_IGN);
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    const rlimit no_core{0, 0};
    ::setrlimit(RLIMIT_CORE, &no_core);
    if (!launch.directory.empty() && ::chdir(launch.directory.c_str()) != 0) ::_exit(126);
    const auto open_stream = [&](Stream stream, int pipe_end, const std::filesystem::path& file,
                                 bool read) {
      switch (stream) {
        case Stream::kTerminal:
          return slave;
        case Stream::kPipe:
          return pipe_end;
        case Stream::kFile:
          return read ? ::open(file.c_str(), O_RDONLY)
                      : ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      }
      return -1;
    };
    const int in = open_stream(launch.input, input, launch.input_file, true);
    const int out = open_stream(launch.output, output, launch.output_file, false);
    const int error = launch.on_terminal ? slave : out;
    if (in < 0 || out < 0 || error < 0) ::_exit(126);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(error, 2);
    ::closefrom(3);
    for (int fd : launch.closed) {
      if (fd >= 0 && fd <= 2) ::close(fd);
    }
    ::clearenv();
    for (const auto& [name, value] : launch.environment) ::setenv(name.c_str(), value.c_str(), 1);
    ::execl(launch.program.c_str(), launch.program.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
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

  // Reads what is there from the terminal and the output pipe; true when
  // anything arrived. The end of either is noted.
  bool ReadAvailable() {
    bool arrived = false;
    char buffer[8192];
    while (terminal_open_) {
      const ssize_t n = ::read(pty_.master(), buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n == 0 || (n < 0 && errno != EAGAIN))
        terminal_open_ = false;  // EIO: the slave side is gone
      if (n <= 0) break;
      const std::string_view bytes(buffer, static_cast<std::size_t>(n));
      output_.append(bytes);
      arrived = true;
      if (screen_) Answer(screen_(bytes));
    }
    while (from_pipe_ >= 0) {
      const ssize_t n = ::read(from_pipe_, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n == 0 || (n < 0 && errno != EAGAIN)) {
        ::close(from_pipe_);
        from_pipe_ = -1;
      }
      if (n <= 0) break;
      piped_output_.append(buffer, static_cast<std::size_t>(n));
      arrived = true;
    }
    return arrived;
  }

  // The terminal's answer goes back at once; it is small enough for the
  // terminal's input queue unless the program has stopped reading, when it
  // would not matter.
  void Answer(std::string_view answer) {
    while (!answer.empty()) {
      const ssize_t n = ::write(pty_.master(), answer.data(), answer.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return;
      answer.remove_prefix(static_cast<std::size_t>(n));
    }
  }

  // After the end: reads the terminal up to its end (every holder of the
  // slave side gone) and the output pipe up to its end.
  void DrainOutput() {
    const auto deadline = Clock::now() + kDrainLimit;
    while ((terminal_open_ || from_pipe_ >= 0) && Clock::now() < deadline) {
      pollfd fds[2];
      nfds_t count = 0;
      if (terminal_open_) fds[count++] = {pty_.master(), POLLIN, 0};
      if (from_pipe_ >= 0) fds[count++] = {from_pipe_, POLLIN, 0};
      ::poll(fds, count, 20);
      ReadAvailable();
    }
    output_complete_ = !terminal_open_ && from_pipe_ < 0;
  }

  // Writes all of `bytes` to `fd` while reading the output, so that a
  // program that writes as it reads is never stuck; false when the bytes
  // could not all go within `limit` or the reader is gone.
  bool WriteWhileReading(int fd, std::string_view bytes, milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (!bytes.empty()) {
      if (fd < 0) return false;
      const ssize_t n = ::write(fd, bytes.data(), bytes.size());
      if (n > 0) {
        bytes.remove_prefix(static_cast<std::size_t>(n));
        continue;
      }
      if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
      if (Clock::now() >= deadline || Ended()) return false;
      pollfd room{fd, POLLOUT, 0};
      ::poll(&room, 1, 0);
      Pump(milliseconds((room.revents & POLLOUT) != 0 ? 0 : 10));
    }
    return true;
  }

  PseudoTerminal pty_;
  Screen screen_;
  bool terminal_open_ = true;  // reading the master side; false at its end
  int to_pipe_ = -1;
  int from_pipe_ = -1;
  int report_ = -1;
  pid_t shell_ = -1;
  pid_t program_ = -1;
  std::optional<Ending> ending_;
  bool output_complete_ = false;
  std::string output_;
  std::string piped_output_;
};

}  // namespace quorvantel::testing
