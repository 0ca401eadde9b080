#pragma once
// The message texts of the program's error numbers, and the numbers of the
// ends of the run that are not numbered errors. Those are raised as faults
// like every error (so nothing deep in the code ends the process) and are
// told apart by ReportFatal at the top of the program.

#include <string_view>

namespace quorvantel::error {

// Ctrl-C or Ctrl-Break during numeric field entry: the "*Break*" report.
inline constexpr int kBreak = 0x8000;
// Redirected standard input exhausted while polling for a key: the run ends
// at once, with no message and exit status 0.
inline constexpr int kQuietEnd = 0x8001;
// Start-up failures, reported without a location and without the pause.
inline constexpr int kSystemTooOld = 0x8002;
inline constexpr int kStartupInitialization = 0x8003;
inline constexpr int kStartupOutOfMemory = 0x8004;

}  // namespace quorvantel::error

namespace quorvantel {

// The message of an error number. Every number without a text of its own
// (1 to 254 included) gets the text of 255, "Unprintable error". The
// start-up failures have their own texts.
std::string_view MessageText(int number);

bool IsStartupFailure(int number);

}  // namespace quorvantel
