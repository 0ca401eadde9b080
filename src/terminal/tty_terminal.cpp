#include "terminal/tty_terminal.hpp"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "terminal/cursor_report.hpp"
#include "terminal/tty_modes.hpp"
#include "terminal/tty_signals.hpp"

namespace quorvantel::terminal {

using console::kShownBytes;
namespace {

using Clock = std::chrono::steady_clock;

// A lone ESC is the Esc key once the terminal has sent nothing more for this
// long; the bytes of one escape sequence arrive well within it.
constexpr auto kEscapeDelay = std::chrono::milliseconds(25);
// How long after the cursor position request the answer is waited for, at
// the first moment the position is needed.
constexpr auto kCursorReportWait = std::chrono::milliseconds(200);
constexpr std::size_t kReadChunk = 4096;

bool IsUtf8Codeset(const char* codeset) {
  if (codeset == nullptr) return false;
  std::string name;
  for (const char* c = codeset; *c != '\0'; ++c) {
    if (*c != '-' && *c != '_')
      name += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
  }
  return name == "utf8";
}

bool ShowsNothing(const ScreenMemory& screen, const CursorView& cursor) {
  if (cursor.shape != CursorShape::kHidden) return false;
  for (std::size_t at = 0; at < kShownBytes; at += 2) {
    const std::uint8_t code = screen[at];
    const bool blank_glyph = code == 0 || code == ' ' || code == 255;
    if (!blank_glyph || (screen[at + 1] & 0xF0) != 0) return false;
  }
  return true;
}

std::string CursorTo(int row, int column) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

// Whether the bytes end in what could still become a cursor position report
// (ESC [ row ; column R) once more bytes come: ESC, ESC [, then up to five
// digits, then ";" and up to five digits.
bool EndsInCursorReportStart(std::string_view bytes) {
  const std::size_t start = bytes.rfind('\x1b');
  if (start == std::string_view::npos) return false;
  const std::string_view tail = bytes.substr(start + 1);
  if (tail.empty()) return true;
  if (tail[0] != '[') return false;
  std::size_t at = 1;
  for (int field = 0; field < 2; ++field) {
    const std::size_t digits = at;
    while (at < tail.size() && tail[at] >= '0' && tail[at] <= '9') ++at;
    if (at - digits > 5) return false;
    if (at == tail.size()) return true;
    if (field == 1 || tail[at] != ';' || at == digits) return false;
    ++at;
  }
  return false;
}

}  // namespace

bool LocaleNameSaysUtf8(std::string_view name) {
  name = name.substr(0, name.find('@'));  // the modifier, after the codeset
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) return false;
  return IsUtf8Codeset(std::string(name.substr(dot + 1)).c_str());
}

TerminalSetup SetupFromEnvironment() {
  TerminalSetup setup;
  if (const char* term = std::getenv("TERM")) setup.term = term;
  const char* no_color = std::getenv("NO_COLOR");
  setup.no_color = no_color != nullptr && no_color[0] != '\0';
  // The character set comes from the user's locale. A locale name that says
  // UTF-8 is taken at its word: loading the locale to ask it would take a
  // good part of the time to the first frame. Any other name is loaded and
  // asked; the program's own locale is then put back, so nothing else in the
  // program changes with it.
  const char* locale = nullptr;
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    locale = std::getenv(variable);
    if (locale != nullptr && locale[0] != '\0') break;
  }
  if (locale != nullptr && LocaleNameSaysUtf8(locale)) {
    setup.utf8 = true;
    return setup;
  }
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  const std::string previous = current != nullptr ? current : "C";
  if (std::setlocale(LC_CTYPE, "") != nullptr) setup.utf8 = IsUtf8Codeset(nl_langinfo(CODESET));
  std::setlocale(LC_CTYPE, previous.c_str());
  return setup;
}

namespace {

TerminalCapabilities CapabilitiesFor(const TerminalSetup& setup, int screen_fd) {
  if (screen_fd < 0) return {};
  if (setup.term == "dumb") {
    throw TerminalUnusable("quorvantel: a terminal of type \"dumb\" cannot show the screen");
  }
  if (!setup.term || setup.term->empty()) return XtermCapabilities();
  return LookUpCapabilities(*setup.term, screen_fd);
}

// Standard output when it is a terminal, otherwise the controlling terminal
// (opened here), otherwise -1. A controlling terminal of type "dumb" is not
// taken: it could not show the screen, and the program runs as without one.
int ScreenFdFor(const TerminalSetup& setup, bool output_is_terminal) {
  if (output_is_terminal) return setup.output_fd;
  if (setup.controlling_terminal.empty() || setup.term == "dumb") return -1;
  int fd;
  do {
    fd = open(setup.controlling_terminal.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd >= 0 && isatty(fd) != 1) {
    close(fd);
    return -1;
  }
  return fd;
}

bool SameTerminal(int a, int b) {
  struct stat first {};
  struct stat second {};
  return fstat(a, &first) == 0 && fstat(b, &second) == 0 && S_ISCHR(first.st_mode) &&
         S_ISCHR(second.st_mode) && first.st_rdev == second.st_rdev;
}

// Writes all of `bytes` to `fd`, waiting while it is full; false when the
// other side has gone.
bool WriteAll(int fd, std::string_view bytes, std::uint64_t& count) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) {
        pollfd output{fd, POLLOUT, 0};
        if (poll(&output, 1, -1) < 0 && errno != EINTR) return false;
        if ((output.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) return false;
        continue;
      }
      return false;
    }
    count += static_cast<std::uint64_t>(written);
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

PosixTerminal::PosixTerminal(const TerminalSetup& setup)
    : input_fd_(setup.input_fd),
      output_fd_(setup.output_fd),
      input_is_terminal_(isatty(setup.input_fd) == 1),
      output_is_terminal_(isatty(setup.output_fd) == 1),
      screen_fd_(ScreenFdFor(setup, output_is_terminal_)),
      screen_fd_opened_(screen_fd_ >= 0 && !output_is_terminal_),
      capabilities_(CapabilitiesFor(setup, screen_fd_)),
      decoder_(setup.utf8, capabilities_.keys),
      renderer_(RenderOptions{.colour = !setup.no_color && capabilities_.colours,
                              .utf8 = setup.utf8 && capabilities_.utf8,
                              .linux_cursor = capabilities_.linux_console,
                              .clear_on_repaint = !capabilities_.enter_alternate_screen.empty(),
                              .cursor_shapes = capabilities_.cursor_shapes,
                              .hide_cursor = capabilities_.hide_cursor,
                              .erase_characters = capabilities_.erase_characters,
                              .keep_unwritten = capabilities_.enter_alternate_screen.empty()}) {
  if (ShowsScreen()) renderer_.SetSize(QuerySize());
  keyboard_is_screen_ = input_is_terminal_ && ShowsScreen() && SameTerminal(input_fd_, screen_fd_);
  tty_fd_ = input_is_terminal_ ? input_fd_ : screen_fd_;
  if (tty_fd_ >= 0 && tcgetattr(tty_fd_, &user_modes_) == 0) {
    have_user_modes_ = true;
    InstallTerminalSignals();
    TakeTerminal();
  }
  if (keyboard_is_screen_) AskCursorPosition();
}

PosixTerminal::~PosixTerminal() { GiveBackTerminal(); }

std::unique_ptr<PosixTerminal> OpenTerminal(const TerminalSetup& setup) {
  return std::make_unique<PosixTerminal>(setup);
}

std::unique_ptr<PosixTerminal> OpenTerminal() { return OpenTerminal(SetupFromEnvironment()); }

TerminalSize PosixTerminal::QuerySize() const {
  winsize size{};
  if (ioctl(screen_fd_, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) {
    return TerminalSize{};
  }
  return {size.ws_row, size.ws_col};
}

void PosixTerminal::TakeTerminal() {
  // The keyboard's terminal is raw; a terminal that only shows the screen
  // keeps its signal keys, since its keys are never read.
  const termios modes = input_is_terminal_ ? RawModes(user_modes_) : ScreenOnlyModes(user_modes_);
  prepared_.clear();
  PrepareRestore();
  tcsetattr(tty_fd_, TCSADRAIN, &modes);
  if (alternate_) SendToScreen(capabilities_.enter_alternate_screen);
}

std::string PosixTerminal::RestoreBytes() const {
  if (!ShowsScreen()) return {};
  if (alternate_) return renderer_.RestoreSequence() + capabilities_.leave_alternate_screen;
  std::string bytes;
  if (drawing_) {
    // Only the cells the program painted are blanked; the cursor goes where
    // the console's cursor is.
    bytes += renderer_.BlankSequence();
    bytes += CursorTo(std::min(last_cursor_.row, renderer_.ShownRows()),
                      std::clamp(last_cursor_.column, 1, kColumns));
  }
  bytes += renderer_.RestoreSequence();
  return bytes;
}

// The report as it stays on the user's screen after the program, one line
// break after it; empty when there is none. A line still open after a
// finished one is the question of the pause, which the end leaves unasked.
std::string PosixTerminal::ReportForUserScreen() const {
  if (!report_drawn_) return {};
  std::string_view report = report_;
  if (const std::size_t line_end = report.find_last_of('\n'); line_end != std::string::npos) {
    report = report.substr(0, line_end + 1);
  }
  const std::size_t first = report.find_first_not_of("\r\n");
  const std::size_t last = report.find_last_not_of("\r\n");
  if (first == std::string_view::npos) return {};
  return std::string(report.substr(first, last - first + 1)) + "\r\n";
}

void PosixTerminal::PrepareRestore() {
  if (!have_user_modes_) return;
  std::string bytes = RestoreBytes();
  std::string report = ReportForUserScreen();
  if (bytes == prepared_ && report == prepared_report_ && !prepared_.empty()) return;
  // A signal that ends the program leaves the report on the user's screen,
  // as the normal end does.
  PrepareTerminalRestore(screen_fd_, tty_fd_, user_modes_, bytes, report);
  prepared_ = std::move(bytes);
  prepared_report_ = std::move(report);
}

void PosixTerminal::GiveBackTerminal() {
  if (given_back_) return;
  // An answer still on its way would otherwise reach the user's shell, or be
  // echoed once the modes are back: it is waited for, within its time.
  AwaitCursorAnswer();
  given_back_ = true;
  if (have_user_modes_) {
    ForgetTerminalRestore();
    // The report stays readable on the user's own screen after the program.
    SendToScreen(RestoreBytes() + ReportForUserScreen());
    tcsetattr(tty_fd_, TCSADRAIN, &user_modes_);
    RemoveTerminalSignals();
  }
  if (screen_fd_opened_) close(screen_fd_);
}

void PosixTerminal::AskCursorPosition() {
  SendToScreen("\x1b[6n");
  cursor_answer_ = CursorAnswer::kAwaited;
  cursor_answer_deadline_ = Clock::now() + kCursorReportWait;
}

// The answer, once it is in the input, comes out of it: it is never a key,
// whenever it arrives, and the keys around it stay in order.
void PosixTerminal::TakeCursorAnswer() {
  if (cursor_answer_ != CursorAnswer::kAwaited) return;
  ScreenPosition position;
  if (!TakeCursorReport(input_, position)) return;
  cursor_answer_ = CursorAnswer::kTaken;
  if (!startup_cursor_given_) startup_cursor_ = position;
}

// Reads the input until the answer has come or its time is up; keys read
// meanwhile wait in the input.
void PosixTerminal::AwaitCursorAnswer() {
  while (cursor_answer_ == CursorAnswer::kAwaited && !end_of_input_) {
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(cursor_answer_deadline_ - Clock::now())
            .count();
    if (left <= 0) return;
    ReadInput(static_cast<int>(left));
  }
}

// Whether the unfinished sequence at the end of the input may be the first
// part of the answer, which is then waited for rather than taken for keys.
bool PosixTerminal::MayBeCursorAnswer() const {
  return cursor_answer_ == CursorAnswer::kAwaited && Clock::now() < cursor_answer_deadline_ &&
         EndsInCursorReportStart(input_);
}

ScreenPosition PosixTerminal::StartupCursor() {
  if (!startup_cursor_given_) {
    AwaitCursorAnswer();
    startup_cursor_given_ = true;
  }
  return startup_cursor_;
}

void PosixTerminal::SendToScreen(std::string_view bytes) {
  if (screen_fd_ >= 0) WriteAll(screen_fd_, bytes, bytes_sent_);
}

void PosixTerminal::WriteToOutput(std::string_view bytes) {
  std::uint64_t ignored = 0;
  WriteAll(output_fd_, bytes, ignored);
}

void PosixTerminal::HandleSignals() {
  if (!have_user_modes_) return;
  const PendingSignals pending = TakePendingSignals();
  if (pending.continued && tcgetpgrp(tty_fd_) == getpgrp()) {
    // Back in the foreground after a stop: take the terminal again and draw
    // everything, since the user's screen was shown meanwhile.
    TakeTerminal();
    renderer_.Invalidate();
  }
  if ((pending.resized || pending.continued) && ShowsScreen()) {
    renderer_.SetSize(QuerySize());
    Repaint();
  }
}

void PosixTerminal::Repaint() {
  if (!drawing_ || !have_last_) return;
  if (report_drawn_) {
    const CursorView cursor{report_row_, std::min(report_column_, kColumns), last_cursor_.shape};
    renderer_.Render(report_cells_, cursor, out_);
  } else {
    renderer_.Render(last_screen_, last_cursor_, out_);
  }
  if (out_.empty()) return;
  // What is about to be sent is undone by every way out from now on.
  PrepareRestore();
  SendToScreen(out_);
  out_.clear();
}

void PosixTerminal::Present(const ScreenMemory& screen, const CursorView& cursor) {
  HandleSignals();
  if (!ShowsScreen()) return;
  std::copy_n(screen.begin(), kShownBytes, last_screen_.begin());
  last_cursor_ = cursor;
  have_last_ = true;
  if (!drawing_) {
    // Until the program shows something the user's screen is left alone.
    if (ShowsNothing(screen, cursor)) return;
    drawing_ = true;
    alternate_ = !capabilities_.enter_alternate_screen.empty();
    out_ += capabilities_.enter_alternate_screen;
  }
  Repaint();
}

void PosixTerminal::Beep() { SendToScreen(capabilities_.bell); }

bool PosixTerminal::EscapeDelayOver() const { return Clock::now() - last_input_ >= kEscapeDelay; }

bool PosixTerminal::KeysUnseen() const {
  return input_is_terminal_ && drawing_ && renderer_.TooSmall();
}

bool PosixTerminal::ReadInput(int timeout_ms) {
  pollfd fds[2] = {{input_fd_, POLLIN, 0}, {SignalWakeFd(), POLLIN, 0}};
  const nfds_t count = fds[1].fd >= 0 ? 2 : 1;
  const int ready = poll(fds, count, timeout_ms);
  if (ready < 0) {
    // Only an interruption is worth another try; anything else would only
    // come back at once, again and again.
    if (errno != EINTR && errno != EAGAIN) end_of_input_ = true;
    return false;
  }
  if (ready == 0) return false;
  if (count == 2 && (fds[1].revents & POLLIN) != 0) HandleSignals();
  const short events = fds[0].revents;
  if ((events & POLLNVAL) != 0) {
    end_of_input_ = true;  // not an open file: there is no input at all
    return true;
  }
  if ((events & (POLLIN | POLLHUP | POLLERR)) != 0) {
    char chunk[kReadChunk];
    const ssize_t got = read(input_fd_, chunk, sizeof chunk);
    if (got > 0) {
      const bool unseen = KeysUnseen();
      // After a pause as long as the Esc delay, an over-long sequence has
      // ended: what comes now is typed.
      if (!unseen && EscapeDelayOver()) overlong_ = OverlongSequence::kNone;
      input_.append(chunk, static_cast<std::size_t>(got));
      TakeCursorAnswer();
      if (unseen) {
        // Typed while the form cannot be seen: dropped, with any part of a
        // key that came before.
        input_.clear();
        overlong_ = OverlongSequence::kNone;
        return true;
      }
      last_input_ = Clock::now();
    } else if (got == 0 || (errno != EINTR && errno != EAGAIN) || (events & POLLIN) == 0) {
      // The end of the file, or the terminal has gone away: a hang-up or an
      // error with nothing left to read ends the input.
      end_of_input_ = true;
    }
  }
  return true;
}

void PosixTerminal::DecodeInput() {
  if (!input_is_terminal_) {
    // Redirected input: every byte is a character key, as typed.
    for (char byte : input_) keys_.push_back(KeyEvent::Character(static_cast<std::uint8_t>(byte)));
    input_.clear();
    return;
  }
  const bool no_more_coming = end_of_input_ || (EscapeDelayOver() && !MayBeCursorAnswer());
  const std::string_view bytes = input_;
  std::size_t at = 0;
  while (at < bytes.size()) {
    if (overlong_ != OverlongSequence::kNone) {
      const OverlongRest rest = RestOfOverlong(overlong_, bytes.substr(at));
      at += rest.length;
      if (rest.ended) overlong_ = OverlongSequence::kNone;
      continue;
    }
    const DecodedKey decoded = decoder_.Decode(bytes.substr(at), no_more_coming);
    if (decoded.status == DecodedKey::Status::kNeedMore) break;
    if (decoded.status == DecodedKey::Status::kKey) keys_.push_back(decoded.key);
    overlong_ = UnfinishedOverlong(bytes.substr(at), decoded);
    at += decoded.length;
  }
  input_.erase(0, at);
}

bool PosixTerminal::KeyWaiting() {
  if (keys_.empty() && !end_of_input_) {
    ReadInput(0);
    DecodeInput();
  }
  return !keys_.empty() || end_of_input_;
}

KeyEvent PosixTerminal::WaitKey() {
  // A report line left open when a key is awaited is the question that the
  // key answers; it is not repeated on the user's screen at the end.
  if (const std::size_t line_end = report_.find_last_of('\n'); !report_.empty()) {
    report_.erase(line_end == std::string::npos ? 0 : line_end + 1);
  }
  for (;;) {
    if (!keys_.empty()) {
      const KeyEvent key = keys_.front();
      keys_.pop_front();
      return key;
    }
    if (end_of_input_ && input_.empty()) return KeyEvent::EndOfInput();
    int timeout_ms = -1;
    if (!input_.empty()) {
      // An unfinished sequence is decided after the Esc delay; one that may
      // be the start of the cursor position answer, when that is due.
      auto decided = last_input_ + kEscapeDelay;
      if (MayBeCursorAnswer()) decided = std::max(decided, cursor_answer_deadline_);
      timeout_ms = static_cast<int>(std::max<std::int64_t>(
          0, std::chrono::ceil<std::chrono::milliseconds>(decided - Clock::now()).count()));
    }
    ReadInput(timeout_ms);
    DecodeInput();
  }
}

void PosixTerminal::DiscardKeys() {
  // Redirected input is not typed ahead: what is still unread in the file
  // is the rest of the input, not keystrokes to throw away.
  if (!input_is_terminal_) return;
  // What is already in the terminal's queue is read before it is flushed,
  // so that the cursor position answer among it is taken, not lost.
  while (!end_of_input_ && ReadInput(0)) {
  }
  tcflush(input_fd_, TCIFLUSH);
  while (!end_of_input_ && ReadInput(0)) {
  }
  input_.clear();
  keys_.clear();
}

void PosixTerminal::ReportNewLine() {
  const int bottom = std::max(kMinimumSize.rows, renderer_.ShownRows());
  if (report_row_ < bottom) {
    ++report_row_;
    return;
  }
  // The last line: what is above moves up, as on a terminal.
  const auto row_start = [](int row) { return static_cast<std::ptrdiff_t>(CellIndex(row, 1)); };
  std::copy(report_cells_.begin() + row_start(2), report_cells_.begin() + row_start(bottom + 1),
            report_cells_.begin() + row_start(1));
  std::fill(report_cells_.begin() + row_start(bottom),
            report_cells_.begin() + row_start(bottom + 1),
            alternate_ ? (' ' | kTerminalColours) : kUnwritten);
}

void PosixTerminal::ReportByte(char byte) {
  if (byte == '\r') {
    report_column_ = 1;
    return;
  }
  if (byte == '\n') {
    ReportNewLine();
    return;
  }
  if (report_column_ > kColumns) {
    report_column_ = 1;
    ReportNewLine();
  }
  report_cells_[static_cast<std::size_t>(CellIndex(report_row_, report_column_))] =
      static_cast<std::uint8_t>(byte) | kTerminalColours;
  ++report_column_;
}

void PosixTerminal::WriteReport(std::string_view bytes) {
  if (!output_is_terminal_ || !drawing_) {
    // Standard output is a file, a pipe or a terminal on which nothing is
    // drawn: the report goes there as plain text.
    WriteToOutput(bytes);
    return;
  }
  // On the screen the report is drawn with everything else, from the
  // console's cursor on, so that every repaint shows it again.
  if (!report_drawn_) {
    report_cells_ = renderer_.CellsOf(last_screen_);
    report_row_ =
        std::clamp(last_cursor_.row, 1, std::max(kMinimumSize.rows, renderer_.ShownRows()));
    report_column_ = std::clamp(last_cursor_.column, 1, kColumns);
    report_drawn_ = true;
  }
  for (const char byte : bytes) ReportByte(byte);
  report_.append(bytes);
  Repaint();
}

void PosixTerminal::Pause(int milliseconds) {
  const auto until = Clock::now() + std::chrono::milliseconds(milliseconds);
  for (auto left = until - Clock::now(); left > Clock::duration::zero();
       left = until - Clock::now()) {
    poll(nullptr, 0, static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count()));
  }
}

}  // namespace quorvantel::terminal
