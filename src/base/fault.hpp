#pragma once
// A fault is how every failing operation of the program ends the run: it is
// raised where the failure happens, carries the program's error number
// (error_numbers.hpp) and the place in the source that raised it, and is
// turned into the fatal report and the exit in one place at the top of the
// program.

#include <exception>

namespace quorvantel {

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
