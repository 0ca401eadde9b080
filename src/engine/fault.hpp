#pragma once
// A fault is how every failing operation of the program ends the run: it is
// raised where the failure happens, carries the program's error number and
// the place in the source that raised it, and is turned into the fatal report
// and the exit in one place at the top of the program.

#include <cstdint>
#include <exception>

namespace quorvantel {

// The program's error numbers (the ones it can raise).
namespace error {
inline constexpr int kIllegalFunctionCall = 5;
inline constexpr int kOverflow = 6;
inline constexpr int kDivisionByZero = 11;
inline constexpr int kOutOfStringSpace = 14;
inline constexpr int kStringFormulaTooComplex = 16;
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
}  // namespace error

// The call site of a failing operation. The defaults pick up the caller's
// file and line, so `RaiseFault(n)` names the line that called it.
struct CallSite {
  const char* file;
  unsigned line;

  static constexpr CallSite Here(const char* file = __builtin_FILE(),
                                 unsigned line = __builtin_LINE()) noexcept {
    return CallSite{file, line};
  }
};

class Fault : public std::exception {
 public:
  Fault(int number, CallSite site) noexcept : number_(number), site_(site) {}
  int number() const noexcept { return number_; }
  CallSite site() const noexcept { return site_; }
  const char* what() const noexcept override { return "quorvantel fault"; }

 private:
  int number_;
  CallSite site_;
};

[[noreturn]] inline void RaiseFault(int number, CallSite site = CallSite::Here()) {
  throw Fault(number, site);
}

}  // namespace quorvantel
