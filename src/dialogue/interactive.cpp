#include "dialogue/interactive.hpp"

#include <cstdio>
#include <exception>
#include <memory>
#include <new>

#include "base/error_numbers.hpp"
#include "base/fault.hpp"
#include "console/console.hpp"
#include "console/fatal_report.hpp"
#include "dialogue/dialogue.hpp"
#include "dialogue/snapshot.hpp"
#include "terminal/tty_terminal.hpp"

namespace quorvantel::dialogue {

int RunReported(console::Console& console, SnapshotFiles& files, std::string* file_note) {
  SnapshotHold hold(files);
  try {
    RunDialogue(console, hold);
    console.Present();
    return console::kExitNormal;
  } catch (const SnapshotFault& fault) {
    if (file_note != nullptr) *file_note = fault.Explanation();
    return console::ReportFatal(fault, console);
  } catch (const Fault& fault) {
    return console::ReportFatal(fault, console);
  } catch (const std::bad_alloc&) {
    return console::ReportFatal(Fault(error::kOutOfStringSpace, CallSite::Here()), console);
  }
}

int RunInteractive() {
  std::unique_ptr<terminal::PosixTerminal> terminal;
  try {
    terminal = terminal::OpenTerminal();
  } catch (const terminal::TerminalUnusable& refusal) {
    std::fprintf(stderr, "%s\n", refusal.what());
    return console::kExitFatalError;
  }
  if (!terminal->ShowsScreen()) {
    std::fputs("quorvantel: no terminal to show the screen on: it is not shown\n", stderr);
  }
  std::string file_note;
  int status = console::kExitFatalError;
  try {
    console::Console console(*terminal);
    status = RunReported(console, SystemSnapshotFiles(), &file_note);
  } catch (const std::exception& unexpected) {
    // Not a fault of the program's own: give the terminal back first, then
    // say what happened where the user can read it.
    terminal.reset();
    std::fprintf(stderr, "quorvantel: %s\n", unexpected.what());
    return console::kExitFatalError;
  }
  // After the report, and after the user's screen is back, where it stays.
  terminal.reset();
  if (!file_note.empty()) std::fprintf(stderr, "quorvantel: %s\n", file_note.c_str());
  return status;
}

}  // namespace quorvantel::dialogue
