#include "terminal/tty_capabilities.hpp"

#include <term.h>
#include <curses.h>

#include <array>
#include <utility>

// The curses headers define macros with everyday names; none is needed here.
#undef lines
#undef columns
#undef bell

namespace quorvantel::terminal {

namespace {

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
  if (term.empty() || setupterm(term.c_str(), fd, &status) != OK || status != 1) {
    return XtermCapabilities();
  }
  TerminalCapabilities caps;
  caps.enter_alternate_screen = StringCapability("smcup");
  caps.leave_alternate_screen = StringCapability("rmcup");
  if (caps.leave_alternate_screen.empty()) caps.enter_alternate_screen.clear();
  if (std::string bell = StringCapability("bel"); !bell.empty()) caps.bell = bell;
  caps.linux_console = term == "linux" || term.starts_with("linux-");
  caps.colours = tigetnum("colors") >= 8 && !StringCapability("setaf").empty() &&
                 !StringCapability("setab").empty();
  caps.erase_characters = !StringCapability("ech").empty();
  caps.hide_cursor = !StringCapability("civis").empty();
  caps.cursor_shapes = !StringCapability("Ss").empty();
  caps.utf8 = tigetnum("U8") != 0;

  const std::array<std::pair<const char*, std::uint8_t>, 23> keys{{
      {"kcuu1", 72}, {"kcud1", 80}, {"kcub1", 75}, {"kcuf1", 77}, {"khome", 71}, {"kend", 79},
      {"kpp", 73},   {"knp", 81},   {"kich1", 82}, {"kdch1", 83}, {"kcbt", 15},  {"kf1", 59},
      {"kf2", 60},   {"kf3", 61},   {"kf4", 62},   {"kf5", 63},   {"kf6", 64},   {"kf7", 65},
      {"kf8", 66},   {"kf9", 67},   {"kf10", 68},  {"kf11", 133}, {"kf12", 134},
  }};
  for (const auto& [name, scan] : keys) {
    std::string sequence = StringCapability(name);
    if (!sequence.empty()) caps.keys.emplace_back(std::move(sequence), KeyEvent::Extended(scan));
  }
  del_curterm(cur_term);
  return caps;
}

}  // namespace quorvantel::terminal
