// Prints a digest of the engine's and the number layer's results over long
// walks, one line per walk: its name, how many results it took in, and a
// 64-bit FNV-1a hash of their bits (faults count by their error number).
// Built for every wide type and every processor, the lines must be the same
// everywhere; scripts/test.sh and scripts/test_arm64.sh compare them between
// builds. The walks draw their inputs from integers alone, so every build
// sees the same ones.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/fault.hpp"
#include "engine/conversion.hpp"
#include "engine/wide_sine.hpp"
#include "numbers/number_reading.hpp"
#include "numbers/number_text.hpp"
#include "wide/wide.hpp"

namespace {

using quorvantel::engine::Converter;
using quorvantel::engine::Conversion;
using quorvantel::Fault;
using quorvantel::engine::Real;

class Digest {
 public:
  void Bytes(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
      hash_ ^= bytes[i];
      hash_ *= 0x100000001B3u;
    }
  }
  void Word(std::uint64_t word) { Bytes(&word, sizeof word); }
  void Float(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    Word(bits);
  }
  void Text(std::string_view text) {
    Word(text.size());
    Bytes(text.data(), text.size());
  }
  void Count() { ++count_; }
  void Print(const char* name) const {
    std::printf("%-20s %12llu %016llx\n", name, static_cast<unsigned long long>(count_),
                static_cast<unsigned long long>(hash_));
    std::fflush(stdout);
  }

 private:
  std::uint64_t hash_ = 0xCBF29CE484222325u;
  std::uint64_t count_ = 0;
};

void AddConversion(Digest& digest, const Conversion& conversion) {
  digest.Float(conversion.hegira.day);
  digest.Float(conversion.hegira.month);
  digest.Float(conversion.hegira.year);
  digest.Word(static_cast<std::uint64_t>(conversion.weekday));
  digest.Float(conversion.julian_date);
}

// Every whole-numbered day 0 to 31 of every month of the years −4713 to 9999.
void EveryDay() {
  Digest digest;
  Converter converter;
  for (int year = -4713; year <= 9999; ++year) {
    for (int month = 1; month <= 12; ++month) {
      for (int day = 0; day <= 31; ++day) {
        digest.Count();
        try {
          AddConversion(digest, converter.Convert({static_cast<Real>(day), static_cast<Real>(month),
                                                   static_cast<Real>(year)}));
        } catch (const Fault& fault) {
          digest.Word(0xFA000000u + static_cast<std::uint64_t>(fault.number()));
        }
      }
    }
  }
  digest.Print("every-day");
}

// Any binary32 day, month and year within and around the engine's range:
// fractions, negative values, far years.
void AnyTriple() {
  Digest digest;
  Converter converter;
  std::mt19937_64 random(0x51A7);
  for (int i = 0; i < 200000; ++i) {
    auto draw = [&](std::uint64_t range, std::uint64_t offset) {
      // A quarter of the values whole, the rest with a fraction in 1/4096.
      const auto whole = static_cast<std::int64_t>(random() % range) - static_cast<std::int64_t>(offset);
      const std::uint64_t bits = random();
      const auto fraction = (bits & 3) == 0 ? 0 : static_cast<std::int64_t>(bits >> 52);
      return static_cast<Real>(static_cast<double>(whole) + static_cast<double>(fraction) / 4096.0);
    };
    const Real day = draw(40, 4);
    const Real month = draw(16, 2);
    // Far years are slow to convert (no new moon there is kept): a few.
    const Real year = (random() & 63) == 0 ? draw(400000, 200000) : draw(30000, 10000);
    digest.Count();
    try {
      AddConversion(digest, converter.Convert({day, month, year}));
    } catch (const Fault& fault) {
      digest.Word(0xFA000000u + static_cast<std::uint64_t>(fault.number()));
    }
  }
  digest.Print("any-triple");
}

// Every Miladi date of the Hegira days 1, 15, 29 and 30 of every month of
// the Hegira years −200 to 9700.
void Reverse() {
  Digest digest;
  Converter converter;
  for (int year = -200; year <= 9700; ++year) {
    if (year == 0) continue;
    for (int month = 1; month <= 12; ++month) {
      for (const int day : {1, 15, 29, 30}) {
        digest.Count();
        const std::vector<Conversion> matches = converter.MiladiDatesOf(
            {static_cast<Real>(day), static_cast<Real>(month), static_cast<Real>(year)});
        digest.Word(matches.size());
        for (const Conversion& match : matches) {
          digest.Float(match.miladi.day);
          digest.Float(match.miladi.month);
          digest.Float(match.miladi.year);
        }
      }
    }
  }
  digest.Print("reverse");
}

// A wide value by its fields: sign and exponent, and the 64-bit significand.
void AddWide(Digest& digest, quorvantel::wide::Wide value) {
#if QV_WIDE_IS_NATIVE
  std::uint64_t significand;
  std::uint16_t sign_exponent;
  std::memcpy(&significand, &value, sizeof significand);
  std::memcpy(&sign_exponent, reinterpret_cast<const unsigned char*>(&value) + 8,
              sizeof sign_exponent);
#else
  const std::uint64_t significand = value.significand();
  const std::uint16_t sign_exponent = value.sign_exponent();
#endif
  digest.Word(sign_exponent);
  digest.Word(significand);
}

// The engine's sine of wide values with random 64-bit significands, binades
// 2^−40 to 2^30.
void Sine() {
  Digest digest;
  std::mt19937_64 random(0x5117E);
  for (int i = 0; i < 2000000; ++i) {
    const std::uint64_t bits = random();
    const auto exponent = static_cast<std::uint16_t>(16383 - 40 + static_cast<int>(bits % 71));
    const auto sign = static_cast<std::uint16_t>((bits >> 7) & 1 ? 0x8000 : 0);
    const auto x = quorvantel::wide::WideFromBits(static_cast<std::uint16_t>(sign | exponent),
                                                  random() | (std::uint64_t{1} << 63));
    digest.Count();
    AddWide(digest, quorvantel::engine::WideSine(x));
  }
  digest.Print("sine");
}

// The texts of every 512th binary32 value and the readings of those texts
// and of decimal texts made from integers.
void Numbers() {
  Digest texts;
  Digest readings;
  for (std::uint64_t bits = 0; bits <= 0xFFFFFFFFu; bits += 509) {
    float value;
    const auto narrow = static_cast<std::uint32_t>(bits);
    std::memcpy(&value, &narrow, sizeof value);
    const std::string text = quorvantel::numbers::NumberText(value);
    texts.Count();
    texts.Text(text);
    const quorvantel::numbers::NumberReading reading = quorvantel::numbers::NumberFromLine(text);
    readings.Count();
    readings.Word(static_cast<std::uint64_t>(reading.outcome));
    readings.Float(reading.value);
  }
  std::mt19937_64 random(0xD1617);
  for (int i = 0; i < 1000000; ++i) {
    const std::uint64_t digits = random() % 1000000000000000000u;
    const int power = static_cast<int>(random() % 700) - 350;
    const std::string line = std::to_string(digits) + "E" + std::to_string(power);
    const quorvantel::numbers::NumberReading reading = quorvantel::numbers::NumberFromLine(line);
    readings.Count();
    readings.Word(static_cast<std::uint64_t>(reading.outcome));
    readings.Float(reading.value);
  }
  texts.Print("number-texts");
  readings.Print("number-readings");
}

}  // namespace

int main(int argc, char** argv) {
  // The walks named on the command line, or all of them in turn.
  const std::pair<const char*, void (*)()> walks[] = {
      {"every-day", EveryDay}, {"any-triple", AnyTriple}, {"reverse", Reverse},
      {"sine", Sine},          {"numbers", Numbers},
  };
  for (const auto& [name, walk] : walks) {
    bool chosen = argc == 1;
    for (int i = 1; i < argc; ++i) chosen = chosen || std::string_view(argv[i]) == name;
    if (chosen) walk();
  }
  return 0;
}
