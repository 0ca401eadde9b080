// Runs the POSIX terminal back end on whatever terminal it is started on,
// for the pseudo-terminal tests: it draws the test pattern and answers keys.
//
//   q  ends normally           f  writes a fatal report and its key pause
//   i  insert cursor           e  ends through an uncaught exception
//   h  hidden cursor           p  answers like the answer loop: Present and
//   x  changes one cell           KeyWaiting back to back until a key comes
//   b  beeps                   n  stores to an address nothing is mapped at
//   v  overflows its stack     s  shows the start-up cursor on row 24, as
//                                 "S:row,column" (asked for only then), and
//                                 on row 25 the keys before it, oldest
//                                 first, as "H:" and their codes
// Any other key is shown on row 24.
// When the input ends it reports "Input past end of file after" the last key
// and ends with exit status 3.

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "terminal/tty_terminal.hpp"
#include "tty_driver/pattern.hpp"

namespace console = quorvantel::console;
namespace terminal = quorvantel::terminal;

namespace {

// A store the processor refuses: the page at address 0 is never mapped.
void StoreToUnmappedPage() {
  volatile std::uintptr_t address = 64;
  *reinterpret_cast<volatile int*>(address) = 1;
}

// Recursion with a frame of its own at every level until the stack is gone
// (the depth it would stop at is far beyond any stack).
volatile int overflow_depth = 1 << 30;
int Overflow(int depth) {
  volatile char frame[1024];
  frame[static_cast<std::size_t>(depth) % sizeof frame] = static_cast<char>(depth);
  if (depth == overflow_depth) return frame[0];
  return Overflow(depth + 1) + frame[0];
}

std::string Describe(const console::KeyEvent& key) {
  char text[16];
  const char kind = key.kind == console::KeyEvent::Kind::kExtended ? 'E' : 'C';
  std::snprintf(text, sizeof text, "K:%c%03d", kind, key.code);
  return text;
}

int Run() {
  auto terminal = quorvantel::terminal::OpenTerminal();
  console::ScreenMemory screen{};
  terminal::testing::FillPattern(screen);
  console::CursorView cursor{5, 10, console::CursorShape::kUnderline};
  terminal->Present(screen, cursor);
  std::string last_key = "no key";
  std::string history = "H:";
  for (;;) {
    const console::KeyEvent key = terminal->WaitKey();
    if (key.kind == console::KeyEvent::Kind::kEndOfInput) {
      terminal->WriteReport("\r\nInput past end of file after " + last_key + "\r\n");
      return 3;
    }
    last_key = Describe(key);
    const std::string entry = " " + last_key.substr(2);
    if (key == console::KeyEvent::Character('q')) break;
    if (key == console::KeyEvent::Character('s')) {
      const console::ScreenPosition start = terminal->StartupCursor();
      terminal::testing::PutText(screen, 24, 1,
                                 "S:" + std::to_string(start.row) + "," + std::to_string(start.column) + "   ");
      terminal::testing::PutText(screen, 25, 1, history + std::string(console::kColumns - history.size(), ' '));
    } else if (key == console::KeyEvent::Character('i')) {
      cursor.shape = console::CursorShape::kInsert;
    } else if (key == console::KeyEvent::Character('h')) {
      cursor.shape = console::CursorShape::kHidden;
    } else if (key == console::KeyEvent::Character('x')) {
      screen[console::CellOffset(10, 20)] = 'X';
      screen[console::CellOffset(10, 20) + 1] = 0x0E;
      cursor = {10, 21, console::CursorShape::kUnderline};
    } else if (key == console::KeyEvent::Character('b')) {
      terminal->Beep();
    } else if (key == console::KeyEvent::Character('e')) {
      throw std::runtime_error("uncaught");
    } else if (key == console::KeyEvent::Character('n')) {
      StoreToUnmappedPage();
    } else if (key == console::KeyEvent::Character('v')) {
      last_key = std::to_string(Overflow(0));
    } else if (key == console::KeyEvent::Character('p')) {
      while (!terminal->KeyWaiting()) terminal->Present(screen, cursor);
    } else if (key == console::KeyEvent::Character('f')) {
      terminal->Present(screen, cursor);
      terminal->WriteReport("\r\nOverflow in module MOXR     at address 0000:0000\r\n");
      if (terminal->InputIsConsole() && terminal->OutputIsConsole()) {
        terminal->WriteReport("\r\nHit any key to return to system");
        terminal->Pause(50);
        terminal->DiscardKeys();
        terminal->WaitKey();
        terminal->WriteReport("\r\n");
      }
      return 0;
    } else {
      terminal::testing::PutText(screen, 24, 1, Describe(key) + "   ");
    }
    history += entry;
    while (history.size() > console::kColumns) history.erase(2, 5);  // the oldest key goes
    terminal->Present(screen, cursor);
  }
  return 0;
}

}  // namespace

int main() {
  try {
    return Run();
  } catch (const terminal::TerminalUnusable& refusal) {
    std::fprintf(stderr, "%s\n", refusal.what());
    return 1;
  }
}
