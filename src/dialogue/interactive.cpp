#include "dialogue/interactive.hpp"

#include <cstdio>
#include <exception>
#include <memory>
#include <new>

#include "console/console.hpp"
#include "console/fatal_report.hpp"
#include "terminal/tty_terminal.hpp"
#include "dialogue/dialogue.hpp"
#include "engine/fault.hpp"

namespace quorvantel::dialogue {

int RunReported(console::Console& console, SnapshotFiles& files) {
  try {
    RunDialogue(console, files);
    console.Present();
    return console::kExitNormal;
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
  try {
    console::Console console(*terminal);
    return RunReported(console);
  } catch (const std::exception& unexpected) {
    // Not a fault of the program's own: give the terminal back first, then
    // say what happened where the user can read it.
    terminal.reset();
    std::fprintf(stderr, "quorvantel: %s\n", unexpected.what());
    return console::kExitFatalError;
  }
}

}  // namespace quorvantel::dialogue
