// AppendShortestFloatText over any bit pattern of a finite float: the text is
// byte for byte the C++ library's shortest text of the value (std::to_chars),
// and it reads back as the same float.

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "formats/shortest_float_text.hpp"
#include "fuzz_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quorvantel::fuzzing::InputReader input(data, size);
  const float value = input.Float();
  if (!std::isfinite(value)) return 0;
  std::string text;
  quorvantel::formats::AppendShortestFloatText(text, value);

  char library[64];
  const auto result = std::to_chars(library, library + sizeof library, value);
  QV_REQUIRE(text == std::string_view(library, result.ptr));
  QV_REQUIRE(std::strtof(text.c_str(), nullptr) == value);
  return 0;
}
