#pragma once
// The Terminal of a POSIX process: standard input and standard output, which
// may be a real terminal (xterm-like emulators, tmux, ssh, the Linux console)
// or redirected to files and pipes.
//
// How main uses it:
//
//   try {
//     auto terminal = quorvantel::terminal::OpenTerminal();
//     ... run the program with *terminal ...
//   } catch (const quorvantel::terminal::TerminalUnusable& refusal) {
//     std::fprintf(stderr, "%s\n", refusal.what());
//     return 1;
//   }
//
// OpenTerminal reads TERM, NO_COLOR and the character set of the locale
// (LC_ALL / LC_CTYPE / LANG; the program's own locale is left unchanged).
//
// Where the screen goes: standard output when it is a terminal; otherwise
// the process's controlling terminal (/dev/tty), so that `quorvantel > file`
// and `quorvantel | cat` still show the form (unless TERM is "dumb"); with
// neither, nowhere (ShowsScreen() is false). Keys always come from standard input, and the
// fatal report always goes to standard output.
//
// On a terminal it switches to raw modes (only echo and output processing
// off when the terminal shows the screen but is not the keyboard), asks for
// the start-up cursor position when the keyboard is the terminal that shows
// the screen, and installs the signal handlers. The answer is not waited for
// at start: it is taken out of the keys whenever it arrives (it is never
// typed, and keys around it keep their order), and StartupCursor waits for
// it only when it has not come yet, at most until 200 ms after the question.
// A terminal that does not answer thus delays nothing but that one call, and
// the first frame is drawn at once on every terminal. The screen is drawn on the
// alternate screen from the first Present that has something to show; on a
// terminal without one it is drawn over what the terminal shows, and only
// the cells the program writes are touched. While the terminal is smaller
// than 80 x 24 it shows a notice instead, and keys typed on it meanwhile are
// dropped: nothing typed goes to a form that cannot be seen.
//
// A fatal report written while the screen is drawn becomes part of what is
// drawn, so that a repaint (a resize, a continue after a stop, the way back
// from the notice) shows it again. Destroying the terminal gives everything
// back (modes, and of cursor and colours exactly what was changed, the
// user's own screen) and writes the report, if there was one, once more on
// the user's screen; std::terminate, exit() and the ending signals give the
// terminal back too, the report included. Only one PosixTerminal may exist
// at a time.

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "console/terminal.hpp"
#include "terminal/key_decoder.hpp"
#include "terminal/renderer.hpp"
#include "terminal/tty_capabilities.hpp"

namespace quorvantel::terminal {

using console::CursorView;
using console::KeyEvent;
using console::ScreenMemory;
using console::ScreenPosition;
using console::Terminal;

// The terminal cannot show the screen (TERM=dumb); what() is the one-line
// message for standard error, and the program ends with status 1.
class TerminalUnusable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What the terminal back end learns from the process at start.
struct TerminalSetup {
  int input_fd = 0;
  int output_fd = 1;
  std::optional<std::string> term;  // TERM; nullopt when unset
  bool no_color = false;            // NO_COLOR set and not empty
  bool utf8 = false;                // the locale's character set is UTF-8
  // Where the screen goes when standard output is not a terminal; empty:
  // nowhere.
  std::string controlling_terminal = "/dev/tty";
};

// Reads TERM, NO_COLOR and the locale's character set of this process.
TerminalSetup SetupFromEnvironment();

// Whether a locale name (language[_territory][.codeset][@modifier]) names
// UTF-8 as its character set, spelt in any case, with or without "-" or "_"
// ("en_US.UTF-8", "C.utf8").
bool LocaleNameSaysUtf8(std::string_view name);

class PosixTerminal final : public Terminal {
 public:
  explicit PosixTerminal(const TerminalSetup& setup);
  ~PosixTerminal() override;
  PosixTerminal(const PosixTerminal&) = delete;
  PosixTerminal& operator=(const PosixTerminal&) = delete;

  void Present(const ScreenMemory& screen, const CursorView& cursor) override;
  void Beep() override;
  ScreenPosition StartupCursor() override;
  bool KeyWaiting() override;
  KeyEvent WaitKey() override;
  void DiscardKeys() override;
  bool InputIsConsole() const override { return input_is_terminal_; }
  bool OutputIsConsole() const override { return output_is_terminal_; }
  void WriteReport(std::string_view bytes) override;
  void Pause(int milliseconds) override;

  // Whether there is a terminal to show the screen on.
  bool ShowsScreen() const { return screen_fd_ >= 0; }

  // Bytes sent to the terminal that shows the screen so far (for measuring).
  std::uint64_t bytes_sent() const { return bytes_sent_; }

 private:
  void TakeTerminal();
  void GiveBackTerminal();
  void AskCursorPosition();
  void TakeCursorAnswer();
  void AwaitCursorAnswer();
  bool MayBeCursorAnswer() const;
  void HandleSignals();
  void Repaint();
  bool ReadInput(int timeout_ms);
  void DecodeInput();
  bool EscapeDelayOver() const;
  bool KeysUnseen() const;
  void SendToScreen(std::string_view bytes);
  void WriteToOutput(std::string_view bytes);
  void PrepareRestore();
  std::string RestoreBytes() const;
  std::string ReportForUserScreen() const;
  TerminalSize QuerySize() const;
  void ReportByte(char byte);
  void ReportNewLine();

  int input_fd_;
  int output_fd_;
  bool input_is_terminal_;
  bool output_is_terminal_;
  int screen_fd_;                    // where the screen is drawn, -1 nowhere
  bool screen_fd_opened_;            // screen_fd_ is the controlling terminal, opened here
  int tty_fd_ = -1;                  // the terminal whose modes are changed
  bool keyboard_is_screen_ = false;  // standard input is the terminal that shows the screen
  TerminalCapabilities capabilities_;
  KeyDecoder decoder_;
  Renderer renderer_;
  termios user_modes_{};
  bool have_user_modes_ = false;
  bool drawing_ = false;    // something has been drawn
  bool alternate_ = false;  // the alternate screen is in use
  bool given_back_ = false;
  std::string prepared_;         // the restore the signal handlers hold
  std::string prepared_report_;  // and the report they leave after it

  ScreenMemory last_screen_{};
  CursorView last_cursor_{};
  bool have_last_ = false;

  // The answer to the cursor position request sent at start.
  enum class CursorAnswer : std::uint8_t {
    kNotAsked,  // the keyboard is not the terminal that shows the screen
    kAwaited,   // asked, and not seen in the input yet
    kTaken,     // taken out of the input
  };
  CursorAnswer cursor_answer_ = CursorAnswer::kNotAsked;
  std::chrono::steady_clock::time_point cursor_answer_deadline_{};
  // StartupCursor has answered: an answer taken later changes nothing.
  bool startup_cursor_given_ = false;
  ScreenPosition startup_cursor_{};
  std::string input_;  // bytes read and not yet decoded
  // An over-long escape sequence whose rest is still to be dropped.
  OverlongSequence overlong_ = OverlongSequence::kNone;
  std::chrono::steady_clock::time_point last_input_{};
  std::deque<KeyEvent> keys_;
  bool end_of_input_ = false;

  // The fatal report on the screen: the last screen with the report written
  // over it from the console's cursor, as a terminal would show it.
  bool report_drawn_ = false;
  Cells report_cells_{};
  int report_row_ = 1,
      report_column_ = 1;  // where its next character goes; column 81 past the edge
  std::string report_;     // the report for the user's screen at the end
  std::uint64_t bytes_sent_ = 0;
  std::string out_;
};

// The terminal of this process; see the top of this file.
std::unique_ptr<PosixTerminal> OpenTerminal();
std::unique_ptr<PosixTerminal> OpenTerminal(const TerminalSetup& setup);

}  // namespace quorvantel::terminal
