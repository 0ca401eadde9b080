#pragma once
// The real program run in its scripting form, with arguments and with its
// standard streams on descriptors the test chooses (a pipe end, a file, or
// closed, as a shell's `>&-` leaves it). Every wait has a deadline.

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace quorvantel::testing {

class ScriptProcess {
 public:
  // A descriptor for a standard stream that is to be closed.
  static constexpr int kClosed = -1;

  ScriptProcess() = default;
  ScriptProcess(const ScriptProcess&) = delete;
  ScriptProcess& operator=(const ScriptProcess&) = delete;
  ~ScriptProcess() {
    if (pid_ > 0 && status_ < 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }

  // Starts the program with `arguments`, its standard input, output and
  // error on `streams` (kClosed: closed) and nothing else open; the test
  // keeps its own copies of those descriptors.
  bool Start(const std::vector<std::string>& arguments, const int (&streams)[3]) {
    std::vector<char*> argv;
    std::vector<std::string> words{QV_PROGRAM};
    words.insert(words.end(), arguments.begin(), arguments.end());
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_ = ::fork();
    if (pid_ == 0) {
      // Out of the way of 0, 1 and 2 first, so that no dup2 overwrites a
      // descriptor still to be moved.
      int moved[3];
      for (int fd = 0; fd < 3; ++fd) {
        moved[fd] = streams[fd] == kClosed ? -1 : ::fcntl(streams[fd], F_DUPFD, 10);
      }
      for (int fd = 0; fd < 3; ++fd) {
        if (moved[fd] >= 0) {
          ::dup2(moved[fd], fd);
        } else {
          ::close(fd);
        }
      }
      ::closefrom(3);
      ::signal(SIGPIPE, SIG_DFL);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    return pid_ > 0;
  }

  // The wait status once the program has ended; -1 when it has not within
  // `limit`.
  int WaitForEnd(std::chrono::milliseconds limit = std::chrono::milliseconds(20000)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (status_ < 0) {
      int status = 0;
      const pid_t ended = ::waitpid(pid_, &status, WNOHANG);
      if (ended == pid_) {
        status_ = status;
        break;
      }
      if (std::chrono::steady_clock::now() >= deadline) return -1;
      ::poll(nullptr, 0, 5);
    }
    return status_;
  }

 private:
  pid_t pid_ = -1;
  int status_ = -1;
};

// Reads from `fd` until its end or `limit`; `each` sees every block read
// (and may pause, as a slow reader does). False when the end did not come.
inline bool ReadToEnd(int fd, std::string& into,
                      std::chrono::milliseconds limit = std::chrono::milliseconds(20000),
                      const std::function<void()>& each = nullptr) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  char block[4096];
  for (;;) {
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd request{fd, POLLIN, 0};
    if (::poll(&request, 1, static_cast<int>(left.count())) <= 0) continue;
    const ssize_t got = ::read(fd, block, sizeof block);
    if (got == 0) return true;
    if (got < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return false;
    }
    into.append(block, static_cast<std::size_t>(got));
    if (each) each();
  }
}

}  // namespace quorvantel::testing
