// The line editor with the console, driven by arbitrary key events and
// ended by Enter. The line never grows past 255 characters, every cursor
// the console shows lies on the screen, nothing is ever written into the
// screen memory past the shown 25 rows, and, when the line has room below
// its first cell (no scrolling), the cells from there hold exactly the
// returned line followed by blanks where a longer line stood. Ctrl-C and
// Ctrl-Break end the entry with the break fault and nothing else does.

#include <algorithm>
#include <cstdint>
#include <string>

#include "base/error_numbers.hpp"
#include "base/fault.hpp"
#include "console/console.hpp"
#include "console/pc_keys.hpp"
#include "console/read_number.hpp"
#include "fuzz_check.hpp"
#include "support/fake_terminal.hpp"

namespace console = quorvantel::console;
using console::KeyEvent;
using quorvantel::Fault;

namespace {

// The fake terminal, checking the cursor of each picture the console
// presents. (It keeps no record of the pictures: comparing whole screens at
// every key would make each run hundreds of times slower.)
class CheckingTerminal : public console::fake::FakeTerminal {
 public:
  using FakeTerminal::FakeTerminal;
  void Present(const console::ScreenMemory&, const console::CursorView& cursor) override {
    QV_REQUIRE(cursor.row >= 1 && cursor.row <= console::kRows);
    QV_REQUIRE(cursor.column >= 1 && cursor.column <= console::kColumns);
  }
};

bool NothingPastShownRows(const console::ScreenMemory& memory) {
  return std::all_of(memory.begin() + console::kShownBytes, memory.end(),
                     [](std::uint8_t b) { return b == 0; });
}

// Two bytes make one key event: mostly characters (the editing control
// codes among them), the rest extended keys by scan code, and now and then
// Ctrl-Break.
KeyEvent KeyFrom(std::uint8_t kind, std::uint8_t code) {
  if (kind == 0xFF) return KeyEvent::Break();
  if (kind >= 0xC0) return KeyEvent::Extended(code);
  if (code == 0) code = 1;
  // Enter only from the end of the script, so that long lines are reached.
  if (code == console::pc_keys::kEnter && kind < 0xB0) code = 'x';
  return KeyEvent::Character(code);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quorvantel::fuzzing::InputReader input(data, size);
  const std::uint8_t where = input.Byte();
  const std::uint8_t how = input.Byte();
  const console::ScreenPosition start{1 + where % console::kRows,
                                      1 + input.Byte() % console::kColumns};

  CheckingTerminal terminal(start);
  terminal.SetKeysArriveOneByOne((how & 1) != 0);
  while (input.left() >= 2) {
    const std::uint8_t kind = input.Byte();
    terminal.Press(KeyFrom(kind, input.Byte()));
  }
  terminal.Press(KeyEvent::Character(console::pc_keys::kEnter));

  console::Console screen(terminal);
  screen.ShowCursor();
  if ((how & 2) != 0) screen.SetColour(1 + (how >> 2) % 31);
  // Where typing begins, as the console places the first character.
  const int first_row = screen.CursorRow();
  const int first_column = screen.CursorColumn();
  std::string line;
  try {
    line = console::EditLine(screen);
  } catch (const Fault& fault) {
    QV_REQUIRE(fault.number() == quorvantel::error::kBreak);
    QV_REQUIRE(NothingPastShownRows(screen.memory()));
    return 0;
  }
  screen.Present();
  QV_REQUIRE(NothingPastShownRows(screen.memory()));

  QV_REQUIRE(line.size() <= console::kMaxEditLength);
  QV_REQUIRE(screen.row() >= 1 && screen.row() <= console::kRows);
  QV_REQUIRE(screen.column() >= 1 && screen.column() <= console::kColumns);

  // A line that starts high enough never scrolls the window: 256 cells from
  // its first one stay above row 25.
  const std::size_t first = console::CellOffset(first_row, first_column) / 2;
  if (first + console::kMaxEditLength + 1 >
      static_cast<std::size_t>(console::kWindowRows * console::kColumns)) {
    return 0;
  }
  const console::ScreenMemory& memory = screen.memory();
  for (std::size_t i = 0; i < line.size(); ++i) {
    QV_REQUIRE(memory[2 * (first + i)] == static_cast<std::uint8_t>(line[i]));
  }
  for (std::size_t i = line.size(); i <= console::kMaxEditLength; ++i) {
    const std::uint8_t code = memory[2 * (first + i)];
    QV_REQUIRE(code == 0 || code == ' ');
  }
  return 0;
}
