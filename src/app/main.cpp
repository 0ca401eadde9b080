// quorvantel: Miladi (Gregorian) dates to Hegira dates.
// Without arguments the interactive form; with arguments the scripting forms.

#include <cstdio>

#include "scripting/command_line.hpp"
#include "dialogue/interactive.hpp"

int main(int argc, char** argv) {
  if (argc > 1) {
    return quorvantel::scripting::RunCommandLine(argc, argv, stdin, stdout, stderr);
  }
  return quorvantel::dialogue::RunInteractive();
}
