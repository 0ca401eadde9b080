// quorvantel: Miladi (Gregorian) dates to Hegira dates.
// Without arguments the interactive form; with arguments the scripting forms.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "dialogue/interactive.hpp"
#include "scripting/command_line.hpp"

namespace {

// Standard input, output and error closed by the parent are opened on the
// null device, in order, before anything else: otherwise the first file the
// program opens (a pipe, the snapshot) would take the number and be read as
// the keyboard or written as the screen. Returns whether standard output was
// closed.
bool OpenMissingStandardStreams() {
  bool output_closed = false;
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    if (fd == STDOUT_FILENO) output_closed = true;
    const int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != fd) {
      dup2(opened, fd);
      close(opened);
    }
  }
  return output_closed;
}

}  // namespace

int main(int argc, char** argv) {
  const bool output_closed = OpenMissingStandardStreams();
  if (argc > 1) {
    // The scripting forms' results would be lost: refused before any work.
    // (The interactive form shows its screen on the terminal all the same.)
    if (output_closed) return quorvantel::scripting::RefuseClosedOutput(stderr);
    return quorvantel::scripting::RunCommandLine(argc, argv, stdin, stdout, stderr);
  }
  return quorvantel::dialogue::RunInteractive();
}
