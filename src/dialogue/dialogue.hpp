#pragma once
// The interactive program: the form, the three entries, the results and the
// "Any more Y/N ? " question, pass after pass, with the user's screen saved
// before the first pass and put back after the last.

#include "dialogue/snapshot.hpp"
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

// The same, with the snapshot file kept locked in `hold` from its save to
// its deletion; after a failure the hold still holds it.
void RunDialogue(console::Console& console, SnapshotHold& hold);

}  // namespace quorvantel::dialogue
