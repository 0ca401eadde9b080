#pragma once
// Runs the real program in a directory of its own on a pseudo-terminal and
// shows what it writes in a terminal emulator (support/screen_session.hpp).
// Standard input and standard output can be files instead of the terminal;
// a test can also start it in a way of its own (Launch).

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

#include "support/screen_session.hpp"

namespace quorvantel::testing {

class ProgramSession : public ScreenSession {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;

  // Where the program's standard input and output go; empty for the terminal.
  struct Streams {
    std::filesystem::path input;
    std::filesystem::path output;
  };

  ProgramSession() : ScreenSession(kRows, kColumns) {}

  // What the user's shell printed before the program: the bytes go through
  // the terminal's own output processing, as a program's output would.
  bool ShowBeforeStart(std::string_view bytes, const std::function<bool()>& shown) {
    WriteToTerminal(bytes);
    return PumpUntil(shown, 3000);
  }

  // How Start(directory, streams) starts the program; a test may change it
  // and start it so with Start(launch).
  static Launch ProgramLaunch(const std::filesystem::path& directory, const Streams& streams = {}) {
    Launch launch;
    launch.program = QV_PROGRAM;
    launch.environment = {{"TERM", "xterm-256color"}, {"LC_ALL", "C.UTF-8"}};
    launch.directory = directory;
    if (!streams.input.empty()) {
      launch.input = Stream::kFile;
      launch.input_file = streams.input;
    }
    if (!streams.output.empty()) {
      launch.output = Stream::kFile;
      launch.output_file = streams.output;
    }
    return launch;
  }
  using ScreenSession::Start;
  void Start(const std::filesystem::path& directory, const Streams& streams = {}) {
    ScreenSession::Start(ProgramLaunch(directory, streams));
  }

  // The program's wait status once it has ended, -1 if it has not within
  // the time. With `keep_pressing`, a key is typed every 100 ms meanwhile
  // (the report's "Hit any key" takes only a key pressed after its pause).
  int WaitForEnd(int limit = 5000, bool keep_pressing = false) {
    const auto deadline = Clock::now() + milliseconds(limit);
    while (keep_pressing && !Ended() && Clock::now() < deadline) {
      Type(" ", milliseconds(100));
      PtyProcess::PumpUntil([this] { return Ended(); }, milliseconds(100));
    }
    const auto left = std::chrono::ceil<milliseconds>(deadline - Clock::now());
    const std::optional<Ending> ending = PtyProcess::WaitForEnd(std::max(left, milliseconds(0)));
    return ending ? ending->status : -1;
  }

  // The same, a key typed only while some row shows `prompt` (the report's
  // "Hit any key"), so that none goes to the form meanwhile, and only while
  // the program holds the terminal: once it has given it back, the terminal
  // would echo the key on the screen. A key comes every 100 ms, or 500 ms
  // after one that the program answered with output (it is ending then).
  int WaitForEndAnswering(std::string_view prompt, int limit = 5000) {
    Clock::time_point typed{};
    std::size_t output_then = 0;
    PtyProcess::PumpUntil(
        [&] {
          if (Ended()) return true;
          const milliseconds interval(output().size() > output_then ? 500 : 100);
          if (Clock::now() - typed >= interval && RowHolding(prompt) != 0 && !Echoes()) {
            Type(" ", milliseconds(100));
            typed = Clock::now();
            output_then = output().size();
          }
          return false;
        },
        milliseconds(limit));
    const std::optional<Ending> ending = PtyProcess::WaitForEnd(milliseconds(0));
    return ending ? ending->status : -1;
  }
};

}  // namespace quorvantel::testing
