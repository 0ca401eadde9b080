// The end of the input as the terminal back end sees it: a keyboard
// descriptor that is not open at all, or a pipe whose writer has gone, is the
// end of the input at once (never a poll that keeps answering).

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "terminal/tty_terminal.hpp"

namespace quorvantel::terminal {
namespace {

using console::KeyEvent;

// A back end with the given input descriptor, its output a pipe, and no
// controlling terminal to show a screen on.
TerminalSetup SetupWithInput(int input_fd, int output_fd) {
  TerminalSetup setup;
  setup.input_fd = input_fd;
  setup.output_fd = output_fd;
  setup.term = "xterm";
  setup.controlling_terminal.clear();
  return setup;
}

TEST(TtyInputEnd, AClosedDescriptorAndAPipeWithoutWriterEndTheInput) {
  int output[2];
  ASSERT_EQ(::pipe(output), 0);
  int input[2];
  ASSERT_EQ(::pipe(input), 0);
  ASSERT_EQ(::write(input[1], "ab", 2), 2);
  ::close(input[1]);
  // A descriptor number nothing is open on.
  const int closed = ::fcntl(input[0], F_DUPFD_CLOEXEC, 200);
  ASSERT_GE(closed, 0);
  ::close(closed);

  for (const int fd : {closed, input[0]}) {
    SCOPED_TRACE(fd == closed ? "closed descriptor" : "pipe without writer");
    // In a child process that is stopped if it keeps waiting: its answer is
    // the number of the first check that failed, 0 when all held.
    const pid_t child = ::fork();
    if (child == 0) {
      ::alarm(5);
      PosixTerminal terminal(SetupWithInput(fd, output[1]));
      if (terminal.ShowsScreen()) ::_exit(1);
      if (fd == input[0] && (terminal.WaitKey() != KeyEvent::Character('a') ||
                             terminal.WaitKey() != KeyEvent::Character('b'))) {
        ::_exit(2);
      }
      if (!terminal.KeyWaiting()) ::_exit(3);
      if (terminal.WaitKey() != KeyEvent::EndOfInput() ||
          terminal.WaitKey() != KeyEvent::EndOfInput())
        ::_exit(4);
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status)) << "still waiting after 5 s (signal " << WTERMSIG(status) << ")";
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
  ::close(input[0]);
  ::close(output[0]);
  ::close(output[1]);
}

}  // namespace
}  // namespace quorvantel::terminal
