/*
 * Maps an error number to its report text by searching a fixed table, and picks out the numbers
 * that mean the program failed to start. The fatal report asks for both: the text for its message
 * and the start-up test for its layout.
 */
#include "base/error_messages.hpp"

#include <array>
#include <utility>

#include "base/error_numbers.hpp"

namespace quorvantel {

namespace {

constexpr std::string_view kUnprintable = "Unprintable error";

// Only the errors this program can meet have texts; the numbered errors of
// operations it never performs are never raised and fall to "Unprintable
// error" like any other number.
constexpr std::array<std::pair<int, std::string_view>, 22> kMessages{{
    {error::kIllegalFunctionCall, "Illegal function call"},
    {error::kOverflow, "Overflow"},
    {error::kDivisionByZero, "Division by zero"},
    {error::kOutOfStringSpace, "Out of string space"},
    {error::kStringFormulaTooComplex, "String formula too complex"},
    {error::kFileNotFound, "File not found"},
    {error::kBadFileMode, "Bad file mode"},
    {error::kDeviceIoError, "Device I/O error"},
    {error::kDiskFull, "Disk full"},
    {error::kInputPastEndOfFile, "Input past end of file"},
    {error::kTooManyFiles, "Too many files"},
    {error::kDeviceUnavailable, "Device unavailable"},
    {error::kPermissionDenied, "Permission denied"},
    {error::kDiskNotReady, "Disk not ready"},
    {error::kDiskMediaError, "Disk-media error"},
    {error::kPathFileAccessError, "Path/File access error"},
    {error::kPathNotFound, "Path not found"},
    {255, kUnprintable},
    {error::kBreak, "*Break*"},
    {error::kSystemTooOld, "Requires DOS 2.10 or later"},
    {error::kStartupInitialization, "Error during run-time initialization"},
    {error::kStartupOutOfMemory, "Out of memory"},
}};

}  // namespace

// The views point at string literals, so they stay valid for the whole run. The array size must
// equal the number of entries: a spare element would be the pair 0 and an empty text, and number 0
// would then lose its fallback.
std::string_view MessageText(int number) {
  for (const auto& [n, text] : kMessages) {
    if (n == number) return text;
  }
  return kUnprintable;
}

// True for 8002h to 8004h; the break (8000h) and the quiet end (8001h) are left to their own
// branches in ReportFatal.
bool IsStartupFailure(int number) {
  return number == error::kSystemTooOld || number == error::kStartupInitialization ||
         number == error::kStartupOutOfMemory;
}

}  // namespace quorvantel
