#pragma once
// The terminal's input and output modes while the program runs.

#include <termios.h>

namespace quorvantel::terminal {

// The raw modes made from the user's own, for the terminal that is the
// program's keyboard: no echo, no line editing, no signal keys and no flow
// control (Ctrl-C, Ctrl-Z, Ctrl-S and Ctrl-Q arrive as codes 3, 26, 19 and
// 17), carriage return left as 13, output sent as it is; reads return as
// soon as one byte is there.
termios RawModes(const termios& user_modes);

// The modes for a terminal that only shows the screen while the keys come
// from elsewhere (a file or a pipe on standard input): output sent as it is
// and nothing typed echoed over the form; line editing, the signal keys
// (Ctrl-C, Ctrl-Z) and flow control stay as the user had them, since the
// program never reads this terminal.
termios ScreenOnlyModes(const termios& user_modes);

}  // namespace quorvantel::terminal
