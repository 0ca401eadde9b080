/*
 * Fills the capabilities from a terminfo entry, or falls back to xterm's when it cannot be loaded.
 * LookUpCapabilities makes the entry current with setupterm, queries it by name and frees it at
 * the end, so the queries belong between those two steps. Results are copied into strings that
 * outlive the entry.
 */
#include "terminal/tty_capabilities.hpp"

// Before the curses headers, whose macros have everyday names.
#include <curses.h>
#include <term.h>

#include <array>
#include <utility>

#include "console/pc_keys.hpp"

// The curses headers define macros with everyday names; none is needed here.
#undef lines
#undef columns
#undef bell

namespace quorvantel::terminal {

namespace {

// tigetstr returns null for an absent capability and -1 for a name that is not a string
// capability; both become empty.
std::string StringCapability(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  return value;
}

}  // namespace

TerminalCapabilities XtermCapabilities() {
  TerminalCapabilities caps;
  caps.enter_alternate_screen = "\x1b[?1049h";
  caps.leave_alternate_screen = "\x1b[?1049l";
  return caps;
}

TerminalCapabilities LookUpCapabilities(const std::string& term, int fd) {
  int status = 0;
  // Passing a status pointer makes setupterm return an error; with null it would print a message
  // and exit the program.
  if (term.empty() || setupterm(term.c_str(), fd, &status) != OK || status != 1) {
    return XtermCapabilities();
  }
  TerminalCapabilities caps;
  caps.enter_alternate_screen = StringCapability("smcup");
  caps.leave_alternate_screen = StringCapability("rmcup");
  // An alternate screen that cannot be left again is not entered.
  if (caps.leave_alternate_screen.empty()) caps.enter_alternate_screen.clear();
  if (std::string bell = StringCapability("bel"); !bell.empty()) caps.bell = bell;
  caps.linux_console = term == "linux" || term.starts_with("linux-");
  // A missing number comes back negative and fails the test.
  caps.colours = tigetnum("colors") >= 8 && !StringCapability("setaf").empty() &&
                 !StringCapability("setab").empty();
  caps.erase_characters = !StringCapability("ech").empty();
  caps.hide_cursor = !StringCapability("civis").empty();
  caps.cursor_shapes = !StringCapability("Ss").empty();
  // Only an explicit 0 turns UTF-8 off; an absent U8 is negative and leaves it on.
  caps.utf8 = tigetnum("U8") != 0;

  namespace pc = console::pc_keys;
  auto f = [](int n) { return pc::FunctionKey(n).plain; };
  const std::array<std::pair<const char*, std::uint8_t>, 23> keys{{
      {"kcuu1", pc::kUp},   {"kcud1", pc::kDown}, {"kcub1", pc::kLeft},    {"kcuf1", pc::kRight},
      {"khome", pc::kHome}, {"kend", pc::kEnd},   {"kpp", pc::kPgUp},      {"knp", pc::kPgDn},
      {"kich1", pc::kIns},  {"kdch1", pc::kDel},  {"kcbt", pc::kShiftTab}, {"kf1", f(1)},
      {"kf2", f(2)},        {"kf3", f(3)},        {"kf4", f(4)},           {"kf5", f(5)},
      {"kf6", f(6)},        {"kf7", f(7)},        {"kf8", f(8)},           {"kf9", f(9)},
      {"kf10", f(10)},      {"kf11", f(11)},      {"kf12", f(12)},
  }};
  for (const auto& [name, scan] : keys) {
    std::string sequence = StringCapability(name);
    if (!sequence.empty()) caps.keys.emplace_back(std::move(sequence), KeyEvent::Extended(scan));
  }
  del_curterm(cur_term);
  return caps;
}

}  // namespace quorvantel::terminal
