#pragma once
// Columns of Miladi dates converted towards the Hegira calendar as the
// command line converts each DATE (scripting::LineConverter), on several
// threads with a converter each. No Python here: the extension
// (core_module.cpp) hands over NumPy's buffers with the GIL released.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "scripting/line_conversion.hpp"

namespace quorvantel::python {

struct MiladiColumns {
  const std::int64_t* day;
  const std::int64_t* month;
  const std::int64_t* year;
  std::size_t size;
};

// Where each date's results go: the Hegira day, month and year and the
// weekday (1 Sunday to 7 Saturday), all 0 for a refused date; whether it
// converted; the index of its refusal's reason, -1 for none.
struct HegiraColumns {
  std::int32_t* day;
  std::int32_t* month;
  std::int32_t* year;
  std::int8_t* weekday;
  bool* valid;
  std::int32_t* reason_index;
};

// Converts every date of `in` into `out` on up to `threads` threads, the
// calling one among them, and gives the reasons of the refusals in the order
// they first occur. The results are the same whatever the number of threads;
// a helper thread the system refuses leaves its share to the others. The
// settings convert towards the Hegira calendar.
std::vector<std::string> ConvertColumns(const scripting::ConversionSettings& settings,
                                        const MiladiColumns& in, const HegiraColumns& out,
                                        int threads);

}  // namespace quorvantel::python
