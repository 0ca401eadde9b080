/*
 * Tries each ESC [ in the buffer in turn and changes the buffer only once a whole report has
 * matched.
 */
#include "terminal/cursor_report.hpp"

#include <algorithm>
#include <cstddef>

#include "console/screen_memory.hpp"

namespace quorvantel::terminal {

bool TakeCursorReport(std::string& bytes, console::ScreenPosition& position) {
  for (std::size_t start = bytes.find("\x1b["); start != std::string::npos;
       start = bytes.find("\x1b[", start + 1)) {
    std::size_t at = start + 2;
    int numbers[2] = {0, 0};
    bool valid = true;
    for (int i = 0; i < 2 && valid; ++i) {
      const std::size_t digits_start = at;
      // Stopping at five digits keeps the number within 99999, so the int cannot overflow; a sixth
      // digit then fails the separator test.
      while (at < bytes.size() && bytes[at] >= '0' && bytes[at] <= '9' && at - digits_start < 5) {
        numbers[i] = numbers[i] * 10 + (bytes[at] - '0');
        ++at;
      }
      const char expected = i == 0 ? ';' : 'R';
      valid = at > digits_start && at < bytes.size() && bytes[at] == expected;
      ++at;
    }
    if (valid) {
      position = {std::clamp(numbers[0], 1, console::kRows),
                  std::clamp(numbers[1], 1, console::kColumns)};
      // `at` already stands one past the R, so the whole report goes.
      bytes.erase(start, at - start);
      return true;
    }
  }
  return false;
}

}  // namespace quorvantel::terminal
