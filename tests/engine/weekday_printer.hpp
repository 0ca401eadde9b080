#pragma once
// Weekdays in test messages by their number, 1 (Sunday) to 7 (Saturday).

#include <ostream>

#include "engine/weekday.hpp"

namespace quorvantel::engine {

inline void PrintTo(Weekday weekday, std::ostream* out) {
  *out << "weekday " << static_cast<int>(weekday);
}

}  // namespace quorvantel::engine
