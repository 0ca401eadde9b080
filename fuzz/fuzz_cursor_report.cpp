// The reading of the terminal's cursor position report over arbitrary input
// bytes. A second reading, by a regular expression, says where the first
// well-formed report (ESC [ 1 to 5 digits ; 1 to 5 digits R) starts; the
// report must be found exactly when there is one, the bytes around it must
// stay as they were, in order, and the position must be its row and column
// clamped to the screen. Without a report nothing changes. Reports are taken
// again and again until none is left, as the terminal would if several
// arrived, since taking one can join the bytes around it into another.
//
// A second line is built from the same input with every ESC removed and one
// report of chosen row and column put in the middle, so that every input also
// checks a report among keys.

#include <algorithm>
#include <cstdint>
#include <regex>
#include <string>

#include "console/screen_memory.hpp"
#include "console/terminal.hpp"
#include "fuzz_check.hpp"
#include "terminal/cursor_report.hpp"

using quorvantel::console::ScreenPosition;
using quorvantel::terminal::TakeCursorReport;
namespace console = quorvantel::console;

namespace {

const std::regex& ReportPattern() {
  static const std::regex pattern(std::string("\x1b\\[([0-9]{1,5});([0-9]{1,5})R"));
  return pattern;
}

// Takes one report and checks the answer against the regular expression;
// returns whether one was taken.
bool TakeAndCheck(std::string& bytes) {
  const std::string before = bytes;
  // The search starts at the first ESC [, where any report must begin.
  const std::size_t first = before.find("\x1b[");
  const auto from = before.begin() + static_cast<std::ptrdiff_t>(std::min(first, before.size()));
  std::smatch match;
  const bool expected =
      first != std::string::npos && std::regex_search(from, before.end(), match, ReportPattern());

  constexpr ScreenPosition kUntouched{-7, -9};
  ScreenPosition position = kUntouched;
  const bool taken = TakeCursorReport(bytes, position);
  QV_REQUIRE(taken == expected);
  if (!taken) {
    QV_REQUIRE(bytes == before);
    QV_REQUIRE(position.row == kUntouched.row && position.column == kUntouched.column);
    return false;
  }
  const auto start = static_cast<std::size_t>(match[0].first - before.begin());
  const auto length = static_cast<std::size_t>(match.length(0));
  QV_REQUIRE(bytes == before.substr(0, start) + before.substr(start + length));
  const int row = std::stoi(match[1].str());
  const int column = std::stoi(match[2].str());
  QV_REQUIRE(position.row == std::clamp(row, 1, console::kRows));
  QV_REQUIRE(position.column == std::clamp(column, 1, console::kColumns));
  return true;
}

// 1 to 5 digits for `value`, with leading zeros when `width` asks for more
// digits than the value has.
std::string Digits(std::uint32_t value, int width) {
  std::string digits = std::to_string(value % 100000);
  while (static_cast<int>(digits.size()) < width) digits.insert(0, "0");
  return digits.substr(digits.size() - std::min<std::size_t>(digits.size(), 5));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  while (TakeAndCheck(bytes)) {
  }

  // One report among keys that hold no ESC: it is found, whole.
  quorvantel::fuzzing::InputReader reader(data, size);
  const std::uint32_t row = reader.Word();
  const std::uint32_t column = reader.Word();
  const std::uint8_t widths = reader.Byte();
  std::string keys(reinterpret_cast<const char*>(data) + (size - reader.left()), reader.left());
  keys.erase(std::remove(keys.begin(), keys.end(), '\x1b'), keys.end());
  const std::size_t middle = keys.size() / 2;
  const std::string row_digits = Digits(row, widths & 7);
  const std::string column_digits = Digits(column, (widths >> 4) & 7);
  std::string line = keys.substr(0, middle) + "\x1b[" + row_digits + ";" + column_digits + "R" +
                     keys.substr(middle);
  ScreenPosition position;
  QV_REQUIRE(TakeCursorReport(line, position));
  QV_REQUIRE(line == keys);
  QV_REQUIRE(position.row == std::clamp(std::stoi(row_digits), 1, console::kRows));
  QV_REQUIRE(position.column == std::clamp(std::stoi(column_digits), 1, console::kColumns));
  return 0;
}
