#pragma once
// The options of the scripting forms, read from the command line by one
// table (options.cpp): an option is an entry there, with its long name, an
// optional one-letter name, whether it takes a value, its line of the help
// and what it sets in Options. Every option is written --name or, taking a
// value, --name=VALUE or --name VALUE; a one-letter name is written -x (and
// -x VALUE or -xVALUE); an option whose value may be left out takes the
// next argument as its value only when that is no option. An option whose values are a list names
// them from where they are defined (the formats, the name sets, the calendars), for its help, its
// message and --choices, which the shell completion asks.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/digit_sets.hpp"
#include "formats/names.hpp"
#include "formats/output_format.hpp"
#include "scripting/line_conversion.hpp"
#include "scripting/month_view.hpp"

namespace quorvantel::scripting {

struct Options {
  bool help = false;
  bool version = false;
  ConversionSettings conversion;
  std::vector<std::string_view> operands;    // the DATEs and "-", in order
  std::optional<MonthKind> month_kind;       // --month, --month-hegira
  std::optional<std::string_view> month;     // their MONTH/YEAR; none: the current month
  std::optional<std::string_view> choices;  // --choices=OPTION
  std::string listing;                      // what --choices writes, one value a line
};

struct ParsedOptions {
  Options options;
  // Empty when the command line was understood; otherwise what is wrong
  // with it, quoting the argument: `unknown option "--x"`.
  std::string problem;
};

ParsedOptions ParseOptions(int argc, char** argv);

// The option lines of the help, one per option, in the order of the table.
std::string OptionHelp();

// Why `given` is none of the `names` of `what` ("calendar", "format"):
// "unknown calendar "x" (quorvantel, umm-al-qura, ...)".
std::string Choices(std::string_view what, std::string_view given,
                    const std::vector<std::string_view>& names);

// The help's texts begin in this column, and its lines are this wide.
inline constexpr std::size_t kHelpColumn = 24;
inline constexpr std::size_t kHelpWidth = 80;

// Appends `left` (the option as written), `text` from kHelpColumn on (or
// two blanks after a longer `left`) and a line feed; a text that would pass
// kHelpWidth goes on in lines of its own from kHelpColumn, broken at blanks.
void AppendHelpLine(std::string& help, std::string_view left, std::string_view text);

}  // namespace quorvantel::scripting
