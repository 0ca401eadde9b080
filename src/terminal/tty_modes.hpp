#pragma once
// The terminal's input and output modes while the program runs.

#include <termios.h>

namespace quorvantel::terminal {

// The raw modes made from the user's own: no echo, no line editing, no
// signal keys and no flow control (Ctrl-C, Ctrl-Z, Ctrl-S and Ctrl-Q arrive
// as codes 3, 26, 19 and 17), carriage return left as 13, output sent as it
// is; reads return as soon as one byte is there.
termios RawModes(const termios& user_modes);

}  // namespace quorvantel::terminal
