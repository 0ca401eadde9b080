#pragma once

#include <string>

#include "dialogue/snapshot_files.hpp"

namespace quorvantel::console {
class Console;
}

namespace quorvantel::dialogue {

// The dialogue on a console, with every fault ending in its report: the
// one place where a failure becomes the end of the run. Returns the exit
// status. When the fault concerns the snapshot file, `file_note` (if given)
// receives the file's name and the reason, for standard error once the
// terminal is given back. The snapshot file stays locked until the report
// is over.
int RunReported(console::Console& console, SnapshotFiles& files = SystemSnapshotFiles(),
                std::string* file_note = nullptr);

// The interactive program on this process's terminal: runs the dialogue,
// turns a fault into its report, puts the terminal back, then writes on
// standard error what there is to say (that the screen cannot be shown, at
// the start; the file and reason of a snapshot failure, at the end), and
// returns the exit status (0 normal end, 1 fatal error or unusable
// terminal, 130 break).
int RunInteractive();

}  // namespace quorvantel::dialogue
