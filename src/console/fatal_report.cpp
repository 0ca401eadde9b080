/*
 * Turns a fault into text on the terminal and an exit status. ReportFatal brings the display up to
 * date, then chooses by number: silence, the start-up form, the break text or the full report
 * line. The last two finish in CommonEnding, which holds the screen for a person to read.
 */
#include "console/fatal_report.hpp"

#include <cstdint>
#include <cstdio>
#include <string_view>

#include "base/error_messages.hpp"
#include "base/error_numbers.hpp"
#include "console/console.hpp"
#include "console/terminal.hpp"

namespace quorvantel::console {

namespace {

constexpr std::string_view kLineBreak = "\r\n";
constexpr std::string_view kModuleName = "MOXR    ";
constexpr std::string_view kPausePrompt = "Hit any key to return to system";
constexpr int kPauseMilliseconds = 200;

std::string_view BaseName(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The 32-bit product wraps by design. Folding keeps both halves in play: 1234ABCDh becomes 1234h
// XOR ABCDh = B9F9h.
std::uint16_t FileHash(std::string_view name) {
  std::uint32_t hash = 2166136261u;
  for (const char c : name) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  return static_cast<std::uint16_t>((hash >> 16) ^ (hash & 0xFFFFu));
}

// The pause is offered only to a person at the console: keys typed before it
// are dropped, so only a key pressed after the prompt ends the wait.
void CommonEnding(Terminal& terminal) {
  // With either stream redirected there may be nobody to press a key, and the run would hang.
  if (!terminal.InputIsConsole() || !terminal.OutputIsConsole()) return;
  terminal.WriteReport(std::string(kLineBreak) + std::string(kPausePrompt));
  terminal.Pause(kPauseMilliseconds);
  terminal.DiscardKeys();
  terminal.WaitKey();
  terminal.WriteReport(kLineBreak);
}

}  // namespace

// A null file name hashes as an empty one. Two groups of four digits and the colon need ten bytes
// with the terminator.
std::string LocationOf(CallSite site) {
  char text[16];
  std::snprintf(text, sizeof text, "%04X:%04X",
                static_cast<unsigned>(FileHash(BaseName(site.file ? site.file : ""))),
                site.line & 0xFFFFu);
  return text;
}

std::string ReportLine(int number, CallSite site) {
  std::string line(kLineBreak);
  line += MessageText(number);
  line += " in ";
  line += "module ";
  line += kModuleName;
  line += " at address ";
  line += LocationOf(site);
  line += kLineBreak;
  return line;
}

std::string StartupFailureText(int number) {
  std::string text(kLineBreak);
  text += MessageText(number);
  text += kLineBreak;
  return text;
}

int ReportStartupFailure(int number, Terminal& terminal) {
  terminal.WriteReport(StartupFailureText(number));
  return kExitFatalError;
}

int ReportFatal(const Fault& fault, Console& console) {
  Terminal& terminal = console.terminal();
  console.Present();
  const int number = fault.number();
  // Tested before any text is looked up, because this number has none and would print as
  // unprintable.
  if (number == error::kQuietEnd) return kExitNormal;
  if (IsStartupFailure(number)) return ReportStartupFailure(number, terminal);
  if (number == error::kBreak) {
    // Goes through the console so that a key held by WaitForKey is dropped as well.
    console.DiscardKeys();
    terminal.WriteReport(MessageText(number));
    CommonEnding(terminal);
    return kExitBreak;
  }
  terminal.WriteReport(ReportLine(number, fault.site()));
  CommonEnding(terminal);
  return kExitFatalError;
}

}  // namespace quorvantel::console
