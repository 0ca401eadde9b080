#pragma once
// What the program needs to know about the terminal type named by TERM: the
// alternate screen, the bell, the key strings and which of the sequences the
// program draws with the terminal understands, from the terminal's terminfo
// entry, or xterm's when TERM names no entry.

#include <string>
#include <vector>

#include "terminal/key_decoder.hpp"

namespace quorvantel::terminal {

struct TerminalCapabilities {
  std::string enter_alternate_screen;  // empty: the terminal has none
  std::string leave_alternate_screen;
  std::string bell = "\a";
  std::vector<KeySequence> keys;  // the entry's key strings with their PC keys
  bool linux_console = false;     // cursor shapes by CSI ? n c instead of DECSCUSR
  bool colours = true;            // at least 8 colours, set by SGR (colors, setaf, setab)
  bool erase_characters = true;   // ECH, CSI n X (ech)
  bool hide_cursor = true;        // the cursor can be hidden (civis)
  bool cursor_shapes = true;      // DECSCUSR (the extended Ss)
  bool utf8 = true;               // false when the entry says it cannot take UTF-8 (U8#0)
};

// xterm's sequences, used when TERM is unset or has no terminfo entry.
TerminalCapabilities XtermCapabilities();

// Reads the terminfo entry of `term` (the output terminal is `fd`).
TerminalCapabilities LookUpCapabilities(const std::string& term, int fd);

}  // namespace quorvantel::terminal
