#pragma once
// The interactive program: the form, the three entries, the results and the
// "Any more Y/N ? " question, pass after pass, with the user's screen saved
// before the first pass and put back after the last.

#include "dialogue/snapshot_files.hpp"

namespace quorvantel::console {
class Console;
}

namespace quorvantel::dialogue {

// Runs the dialogue from start-up to shutdown on the console, keeping the
// screen snapshot in the current directory. Returns after the user answers
// N and the screen is restored; every failure leaves as a Fault, with the
// form (and the snapshot file) left as they were at that moment.
void RunDialogue(console::Console& console, SnapshotFiles& files = SystemSnapshotFiles());

}  // namespace quorvantel::dialogue
