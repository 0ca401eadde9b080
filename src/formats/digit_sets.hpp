#pragma once
// The sets of digits the text format and the month views write numbers in:
// one small table (digit_sets.cpp), an entry a set, named as --digits takes
// it:
//   ascii         0 to 9, the default;
//   arabic-indic  the Arabic-Indic digits U+0660 to U+0669, UTF-8.
// Every digit of every set takes one column. The machine formats (iso, csv,
// json) and the messages keep ASCII digits.

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace quorvantel::formats {

struct DigitSet {
  std::string_view name;
  std::array<std::string_view, 10> digits;  // the digits 0 to 9 as written
};

// "ascii", the set when none is chosen.
const DigitSet& DefaultDigitSet();

// The set of that name, or nullptr when there is none.
const DigitSet* FindDigitSet(std::string_view name);

// The names of the sets, in the order of the table.
std::vector<std::string_view> DigitSetNames();

// Appends `text` to `out` with each ASCII digit written in `digits`; every
// other character as it is.
void AppendInDigits(std::string& out, std::string_view text, const DigitSet& digits);

// `text` with each ASCII digit written in `digits`.
std::string InDigits(std::string_view text, const DigitSet& digits);

}  // namespace quorvantel::formats
