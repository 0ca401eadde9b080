#pragma once

namespace quorvantel::dialogue {

// The interactive program on this process's terminal: runs the dialogue,
// turns a fault into its report, puts the terminal back and returns the exit
// status (0 normal end, 1 fatal error or unusable terminal, 130 break).
int RunInteractive();

}  // namespace quorvantel::dialogue
