#pragma once
// What every fuzz target shares: a property that does not hold stops the run
// at once with the property's name, so that libFuzzer keeps the input that
// broke it.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace quorvantel::fuzzing {

[[noreturn]] inline void PropertyBroken(const char* property, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: property broken: %s\n", file, line, property);
  std::abort();
}

// Reads the fuzz input front to back; past its end every value is 0, so a
// short input is as good as any other.
class InputReader {
 public:
  InputReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  bool empty() const { return at_ >= size_; }
  std::size_t left() const { return empty() ? 0 : size_ - at_; }

  std::uint8_t Byte() { return empty() ? 0 : data_[at_++]; }

  std::uint32_t Word() {
    std::uint32_t word = 0;
    for (int i = 0; i < 4; ++i) word |= static_cast<std::uint32_t>(Byte()) << (8 * i);
    return word;
  }

  float Float() {
    const std::uint32_t bits = Word();
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

}  // namespace quorvantel::fuzzing

#define QV_REQUIRE(condition)         \
  ((condition) ? static_cast<void>(0) \
               : ::quorvantel::fuzzing::PropertyBroken(#condition, __FILE__, __LINE__))
