#pragma once
// The one place where a fault becomes the end of the run: the report line
// (or the break report, or the start-up failure form), the "Hit any key to
// return to system" pause when a person is at the console, and the exit
// status.

#include <string>

#include "base/fault.hpp"

namespace quorvantel::console {

class Console;
class Terminal;

// Exit statuses. A fatal error and the break report end with a failure
// status, so that shells and scripts that run the program can tell.
inline constexpr int kExitNormal = 0;
inline constexpr int kExitFatalError = 1;
inline constexpr int kExitBreak = 130;  // as for a program interrupted from the keyboard

// The location of a call site as "SSSS:OOOO", upper-case hexadecimal. The
// segment is a 16-bit hash of the source file's base name (FNV-1a over its
// bytes, the upper and lower halves of the 32-bit result joined by XOR) and
// the offset is the line number modulo 10000h. Both are the same from run
// to run and from one build directory to another.
std::string LocationOf(CallSite site);

// CR LF, the message, " in module MOXR     at address ", the location, CR LF.
std::string ReportLine(int number, CallSite site);

// CR LF, the message, CR LF: a start-up failure, without a location.
std::string StartupFailureText(int number);

// Reports the fault through the console's terminal and returns the exit
// status for it. The display is brought up to date first, so the report
// starts at the console's cursor. Fatal errors and the break report end with
// the pause when standard input and output are both the console; the end of
// redirected input reports nothing and ends normally.
int ReportFatal(const Fault& fault, Console& console);

// A start-up failure found before a console exists.
int ReportStartupFailure(int number, Terminal& terminal);

}  // namespace quorvantel::console
