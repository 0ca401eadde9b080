#pragma once

#include "dialogue/snapshot_files.hpp"

namespace quorvantel::console {
class Console;
}

namespace quorvantel::dialogue {

// The dialogue on a console, with every fault ending in its report: the
// one place where a failure becomes the end of the run. Returns the exit
// status.
int RunReported(console::Console& console, SnapshotFiles& files = SystemSnapshotFiles());

// The interactive program on this process's terminal: runs the dialogue,
// turns a fault into its report, puts the terminal back and returns the exit
// status (0 normal end, 1 fatal error or unusable terminal, 130 break).
int RunInteractive();

}  // namespace quorvantel::dialogue
