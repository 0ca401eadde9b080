/*
 * Looks up digit sets in one constant table and rewrites a text's ASCII digits through the chosen
 * set's entries.
 */
#include "formats/digit_sets.hpp"

namespace quorvantel::formats {

namespace {

constexpr DigitSet kDigitSets[] = {
    {"ascii", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}},
    {"arabic-indic", {"٠", "١", "٢", "٣", "٤", "٥", "٦", "٧", "٨", "٩"}},
};

}  // namespace

// Relies on ascii staying the first entry.
const DigitSet& DefaultDigitSet() { return kDigitSets[0]; }

const DigitSet* FindDigitSet(std::string_view name) {
  for (const DigitSet& set : kDigitSets) {
    if (set.name == name) return &set;
  }
  return nullptr;
}

std::vector<std::string_view> DigitSetNames() {
  std::vector<std::string_view> names;
  for (const DigitSet& set : kDigitSets) names.push_back(set.name);
  return names;
}

void AppendInDigits(std::string& out, std::string_view text, const DigitSet& digits) {
  for (const char c : text) {
    // Bytes of a multi-byte UTF-8 character are 0x80 or above, so none is taken for a digit.
    if (c >= '0' && c <= '9') {
      out += digits.digits[static_cast<std::size_t>(c - '0')];
    } else {
      out += c;
    }
  }
}

std::string InDigits(std::string_view text, const DigitSet& digits) {
  // Compared by address: a copy of the ascii set goes through the loop instead, with the same
  // result.
  if (&digits == &DefaultDigitSet()) return std::string(text);
  std::string written;
  AppendInDigits(written, text, digits);
  return written;
}

}  // namespace quorvantel::formats
