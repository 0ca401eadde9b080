#pragma once
// The error numbers of the whole program: those a fault carries, and the
// ends of the run that are not numbered errors. Every layer raises its own:
// the engine only the two of its arithmetic.

namespace quorvantel::error {

// The engine's arithmetic: an invalid operation or a function outside its
// domain, and a value beyond the binary32 range.
inline constexpr int kIllegalFunctionCall = 5;
inline constexpr int kOverflow = 6;

// Texts and their memory.
inline constexpr int kDivisionByZero = 11;
inline constexpr int kOutOfStringSpace = 14;
inline constexpr int kStringFormulaTooComplex = 16;

// Files and devices.
inline constexpr int kFileNotFound = 53;
inline constexpr int kBadFileMode = 54;
inline constexpr int kDeviceIoError = 57;
inline constexpr int kDiskFull = 61;
inline constexpr int kInputPastEndOfFile = 62;
inline constexpr int kTooManyFiles = 67;
inline constexpr int kDeviceUnavailable = 68;
inline constexpr int kPermissionDenied = 70;
inline constexpr int kDiskNotReady = 71;
inline constexpr int kDiskMediaError = 72;
inline constexpr int kPathFileAccessError = 75;
inline constexpr int kPathNotFound = 76;

// The ends of the run that are not numbered errors. They are raised as
// faults like every error (so nothing deep in the code ends the process)
// and are told apart by ReportFatal at the top of the program.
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
