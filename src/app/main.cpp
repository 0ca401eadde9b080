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
// the keyboard or written as the screen.
void OpenMissingStandardStreams() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != fd) {
      dup2(opened, fd);
      close(opened);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  OpenMissingStandardStreams();
  if (argc > 1) {
    return quorvantel::scripting::RunCommandLine(argc, argv, stdin, stdout, stderr);
  }
  return quorvantel::dialogue::RunInteractive();
}
