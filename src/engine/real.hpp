#pragma once
// The engine's number: every quantity the reckoning names and every value
// of its results is an IEEE binary32 `Real` (real_arithmetic.hpp evaluates
// the formulas between them).

#include <cfloat>

namespace quorvantel::engine {

using Real = float;
static_assert(sizeof(Real) == 4 && FLT_MANT_DIG == 24, "Real must be IEEE binary32");

}  // namespace quorvantel::engine
