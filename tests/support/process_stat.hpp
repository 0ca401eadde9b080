#pragma once
// What the kernel shows of a running process in /proc/<pid>/stat: its state
// letter and the processor time it has used; and in /proc/<pid>/io, how
// much it has read.

#include <sys/types.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace quorvantel::testing {

class ProcessStat {
 public:
  explicit ProcessStat(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The command name in parentheses may hold blanks; the fields count on
    // after it, from field 3 (the state).
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos) return;
    found_ = true;
    std::istringstream fields(text.substr(close + 2));
    for (std::string field; fields >> field;) fields_.push_back(field);
  }

  // Whether the process was there to be read.
  bool found() const { return found_; }

  // Field `number` as proc(5) numbers them (3 is the state letter), "?"
  // when there is no such field.
  std::string Field(int number) const {
    const auto index = static_cast<std::size_t>(number - 3);
    return number >= 3 && index < fields_.size() ? fields_[index] : "?";
  }

  // User and system time (fields 14 and 15), in clock ticks.
  long ProcessorTicks() const {
    return std::atol(Field(14).c_str()) + std::atol(Field(15).c_str());
  }

 private:
  bool found_ = false;
  std::vector<std::string> fields_;
};

// The bytes the process has taken in through read calls so far (the "rchar"
// line of /proc/<pid>/io: every descriptor, the terminal's keys included),
// -1 when that cannot be read.
inline long long BytesReadBy(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/io");
  for (std::string name; in >> name;) {
    long long value = -1;
    if (!(in >> value)) break;
    if (name == "rchar:") return value;
  }
  return -1;
}

}  // namespace quorvantel::testing
