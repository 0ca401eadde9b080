#pragma once
// The modes of a terminal as `stty -g` prints them, for checking that a
// program hands the user's terminal back as it found it.

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace quorvantel::testing {

// `stty -g` run on the terminal open on `fd`; "stty failed" when it did not
// run to a good end.
inline std::string SttySettings(int fd) {
  int out[2];
  if (::pipe(out) != 0) return "pipe failed";
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(fd, 0);
    ::dup2(out[1], 1);
    ::close(out[0]);
    ::close(out[1]);
    ::execlp("stty", "stty", "-g", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(out[1]);
  std::string text;
  char buffer[512];
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(out[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? text : "stty failed";
}

}  // namespace quorvantel::testing
