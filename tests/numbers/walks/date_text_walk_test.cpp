// Every whole field value below 10^7 in magnitude, in each position, gives
// the general text.

#include "numbers/date_text.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "support/walk_sample.hpp"

#include "numbers/date_text_fields.hpp"

namespace quorvantel::numbers {
namespace {

using testing::FieldPosition;

TEST(DateTextEveryWholeField, First) { FieldPosition(0).CheckEveryWholeValue(); }
TEST(DateTextEveryWholeField, Second) { FieldPosition(1).CheckEveryWholeValue(); }
TEST(DateTextEveryWholeField, Third) { FieldPosition(2).CheckEveryWholeValue(); }

}  // namespace
}  // namespace quorvantel::numbers
