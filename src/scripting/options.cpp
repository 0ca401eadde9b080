/*
 * Reads the command line into an Options by way of one table, kOptions, whose entries each carry a
 * function that checks a value and stores it. ParseOptions walks the arguments once, finds the
 * entry for each option, settles where its value comes from and calls that function; the first
 * non-empty text it returns ends the walk and becomes the problem reported. The help and the
 * --choices listings are built from the same table, so they follow its order and its value lists.
 * A --choices request is answered only after the walk has ended without a problem.
 */
#include "scripting/options.hpp"

#include <algorithm>
#include <charconv>
#include <string>

#include "scripting/hegira_calendar.hpp"
#include "scripting/quoted_input.hpp"

namespace quorvantel::scripting {

namespace {

// Applies an option to `options`; returns what is wrong with its value, or
// an empty string.
using Apply = std::string (*)(Options& options, std::string_view value);
// The values an option takes, when they are a list: what --choices lists
// and what "{choices}" or "{list}" in its help stands for.
using Values = std::vector<std::string> (*)();

// The entries of kOptions fill these fields by position, so a new field belongs at the end, with a
// default, unless every entry is changed too.
struct Option {
  std::string_view name;   // the long name, without "--"
  char letter;             // the one-letter name, 0 for none
  std::string_view value;  // the value's placeholder in the help; empty: takes none
  // Its line of the help; "{choices}" stands for "a (default), b or c" and
  // "{list}" for "a, b, c", of `values`.
  std::string_view help;
  Apply apply;
  Values values = nullptr;
  bool value_optional = false;  // the value may be left out
};

// Copies the views into strings of their own, so that fixed names and values made on the spot, as
// in AdjustValues, can share the one type Values.
std::vector<std::string> Strings(const std::vector<std::string_view>& views) {
  return {views.begin(), views.end()};
}

std::vector<std::string> FormatValues() { return Strings(formats::OutputFormatNames()); }
std::vector<std::string> NameSetValues() { return Strings(formats::NameSetNames()); }
std::vector<std::string> DigitSetValues() { return Strings(formats::DigitSetNames()); }

// Counts from -kMostAdjust up to kMostAdjust, both included. The help of --adjust and its message
// write the bound out as 3, so they have to change along with kMostAdjust.
std::vector<std::string> AdjustValues() {
  std::vector<std::string> values;
  for (int days = -kMostAdjust; days <= kMostAdjust; ++days) values.push_back(std::to_string(days));
  return values;
}

std::vector<std::string> CalendarValues() { return Strings(CalendarNames()); }

// "a (default), b or c", or "a, b, c".
template <typename Names>
std::string Listed(const Names& values, bool with_default) {
  std::string text;
  for (std::size_t index = 0; index < values.size(); ++index) {
    // No separator goes before the first value, and " or " goes only before the last one when the
    // default is marked: of three values, index 1 gets ", " and index 2 gets " or ". A single
    // value gives just "a (default)".
    if (index > 0) text += with_default && index + 1 == values.size() ? " or " : ", ";
    text += values[index];
    if (with_default && index == 0) text += " (default)";
  }
  return text;
}

}  // namespace

// Stands between two unnamed namespaces because the header declares it, while it needs Listed
// above it and the functions in the table below call it.
std::string Choices(std::string_view what, std::string_view given,
                    const std::vector<std::string_view>& names) {
  std::string problem = "unknown " + std::string(what) + " ";
  AppendQuotedInput(problem, given);
  return problem + " (" + Listed(names, false) + ")";
}

namespace {

// The order here is the order of the help and of --choices=options. The functions capture nothing,
// which is what lets them convert to the plain pointer Apply. An entry whose value may be left out
// but has no list must write nullptr for `values` to reach the last field. When an option is given
// twice, the later value replaces the earlier.
const Option kOptions[] = {
    {"help",
     'h',
     {},
     "show this help and exit",
     [](Options& options, std::string_view) {
       options.help = true;
       return std::string();
     }},
    {"version",
     0,
     {},
     "show the version and exit",
     [](Options& options, std::string_view) {
       options.version = true;
       return std::string();
     }},
    {"from-hegira",
     0,
     {},
     "DATEs are Hegira dates: give their Miladi dates",
     [](Options& options, std::string_view) {
       options.conversion.direction = Direction::kFromHegira;
       return std::string();
     }},
    {"format", 0, "FORMAT", "{choices}",
     [](Options& options, std::string_view value) {
       const formats::OutputFormat* format = formats::FindOutputFormat(value);
       if (format == nullptr) return Choices("format", value, formats::OutputFormatNames());
       options.conversion.format = format;
       return std::string();
     },
     FormatValues},
    {"names", 0, "NAMES", "{choices} month and weekday names",
     [](Options& options, std::string_view value) {
       const formats::NameSet* const names = formats::FindNameSet(value);
       if (names == nullptr) return Choices("name set", value, formats::NameSetNames());
       options.conversion.style.names = names;
       return std::string();
     },
     NameSetValues},
    {"digits", 0, "DIGITS", "{choices} (iso, csv, json: ascii)",
     [](Options& options, std::string_view value) {
       const formats::DigitSet* const digits = formats::FindDigitSet(value);
       if (digits == nullptr) return Choices("digit set", value, formats::DigitSetNames());
       options.conversion.style.digits = digits;
       return std::string();
     },
     DigitSetValues},
    {"keep-lines",
     0,
     {},
     "one output line for every DATE, refused ones too",
     [](Options& options, std::string_view) {
       options.conversion.keep_lines = true;
       return std::string();
     }},
    {"lenient",
     0,
     {},
     "read DATEs as the form does: any numbers, rolled over",
     [](Options& options, std::string_view) {
       options.conversion.lenient = true;
       return std::string();
     }},
    {"adjust", 0, "N", "add N days to the Hegira date, -3 to 3",
     [](Options& options, std::string_view value) {
       int days = 0;
       const char* const end = value.data() + value.size();
       // from_chars reads a minus sign but no plus sign, so a leading "+" is stepped over first:
       // "+2" is read from the "2" and gives 2.
       const char* const start =
           !value.empty() && value[0] == '+' ? value.data() + 1 : value.data();
       const auto [stop, error] = std::from_chars(start, end, days);
       // The comparison of stop with end refuses trailing text: "2x" parses as 2 but stops before
       // the "x". A lone "+" leaves nothing to read and fails through the error code, as does a
       // number too large for int.
       if (value.empty() || error != std::errc() || stop != end || days < -kMostAdjust ||
           days > kMostAdjust) {
         std::string problem = "--adjust ";
         AppendQuotedInput(problem, value);
         return problem + ": not a whole number from -3 to 3";
       }
       options.conversion.adjust = days;
       return std::string();
     },
     AdjustValues},
    {"after-sunset",
     0,
     {},
     "DATEs are evenings: the Hegira day begins at sunset",
     [](Options& options, std::string_view) {
       options.conversion.after_sunset = true;
       return std::string();
     }},
    {"month", 0, "M/Y", "a Miladi month (none: this one): grid of Hegira days",
     [](Options& options, std::string_view value) {
       // Both month options write the same two fields, so the last one given decides the kind and
       // the month together: "--month 3/2024 --month-hegira" ends as the current Hegira month.
       options.month_kind = MonthKind::kMiladi;
       options.month = value.empty() ? std::nullopt : std::optional(value);
       return std::string();
     },
     nullptr, true},
    {"month-hegira", 0, "M/Y", "a Hegira month (none: this one): grid of Miladi days",
     [](Options& options, std::string_view value) {
       options.month_kind = MonthKind::kHegira;
       options.month = value.empty() ? std::nullopt : std::optional(value);
       return std::string();
     },
     nullptr, true},
    {"calendar", 0, "NAME", "quorvantel (default) or another: --choices=calendar",
     [](Options& options, std::string_view value) {
       const CalendarEntry* const calendar = FindCalendar(value);
       if (calendar == nullptr) return Choices("calendar", value, CalendarNames());
       options.conversion.calendar = calendar;
       return std::string();
     },
     CalendarValues},
    {"compare",
     0,
     {},
     "each date in every calendar, side by side",
     [](Options& options, std::string_view) {
       options.conversion.compare = true;
       return std::string();
     }},
    {"choices", 0, "OPTION", "the values --OPTION takes, one a line, and exit",
     [](Options& options, std::string_view value) {
       // Only notes the request; ParseOptions makes the listing once all arguments are read, so a
       // mistake in a later argument is reported instead of a listing.
       options.choices = value;
       return std::string();
     }},
};

// Replaces the first of each mark with the list made from `values`; a text without marks comes
// back unchanged.
std::string HelpOf(const Option& option) {
  std::string help(option.help);
  for (const bool with_default : {true, false}) {
    const std::string_view mark = with_default ? "{choices}" : "{list}";
    const std::size_t at = help.find(mark);
    if (at != std::string::npos && option.values != nullptr) {
      help.replace(at, mark.size(), Listed(option.values(), with_default));
    }
  }
  return help;
}

// The listing --choices=OPTION writes into options.listing, or what is
// wrong with OPTION.
std::string ListChoices(Options& options, std::string_view wanted) {
  // "options" is no entry of the table but a word answered below, so it is put in by hand to
  // appear in the message among the accepted names.
  std::vector<std::string_view> listed = {"options"};
  for (const Option& option : kOptions) {
    if (option.values != nullptr) listed.push_back(option.name);
  }
  if (wanted == "options") {
    for (const Option& option : kOptions) {
      if (option.letter != 0) options.listing += std::string{'-', option.letter, '\n'};
      options.listing += "--";
      options.listing += option.name;
      // The "=" tells the reader of the listing that a value must follow: "--format=" but
      // "--month", which may stand alone.
      if (!option.value.empty() && !option.value_optional) options.listing += '=';
      options.listing += '\n';
    }
    return std::string();
  }
  for (const Option& option : kOptions) {
    if (option.values == nullptr || option.name != wanted) continue;
    for (const std::string& value : option.values()) options.listing += value + '\n';
    return std::string();
  }
  std::string problem = "--choices ";
  AppendQuotedInput(problem, wanted);
  return problem + ": no list of values (" + Listed(listed, false) + ")";
}

// A lone "-" and a dash followed by a digit are not options, so "-" can be an operand and "-3" a
// value or operand. "--" does count as one, which keeps an option with an optional value from
// swallowing it.
bool LooksLikeOption(std::string_view argument) {
  if (argument.size() < 2 || argument[0] != '-') return false;
  const char next = argument[1];
  return next == '-' || (next >= 'A' && next <= 'Z') || (next >= 'a' && next <= 'z');
}

const Option* FindLong(std::string_view name) {
  for (const Option& option : kOptions) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

// Entries without a letter hold 0, which must never match.
const Option* FindLetter(char letter) {
  for (const Option& option : kOptions) {
    if (option.letter != 0 && option.letter == letter) return &option;
  }
  return nullptr;
}

}  // namespace

// The operands, the month and the --choices value are views into argv, so argv must outlive the
// result. After a problem the options hold only what was read before it.
ParsedOptions ParseOptions(int argc, char** argv) {
  ParsedOptions parsed;
  Options& options = parsed.options;
  const auto unknown = [&](std::string_view argument) {
    parsed.problem = "unknown option ";
    AppendQuotedInput(parsed.problem, argument);
  };
  bool options_ended = false;
  for (int index = 1; index < argc && parsed.problem.empty(); ++index) {
    const std::string_view argument = argv[index];
    if (options_ended || !LooksLikeOption(argument)) {
      options.operands.push_back(argument);
      continue;
    }
    if (argument == "--") {
      options_ended = true;
      continue;
    }
    const Option* option;
    std::string_view value;
    bool has_value = false;
    std::string_view written = argument;  // the option as named in a message
    if (argument[1] == '-') {
      std::string_view name = argument.substr(2);
      const std::size_t equals = name.find('=');
      if (equals != std::string_view::npos) {
        value = name.substr(equals + 1);
        name = name.substr(0, equals);
        has_value = true;
        // `equals` counts from after the two dashes, hence the 2: for "--format=x" it is 6, and
        // the first 8 characters give "--format".
        written = argument.substr(0, equals + 2);
      }
      option = FindLong(name);
    } else {
      option = FindLetter(argument[1]);
      written = argument.substr(0, 2);
      if (argument.size() > 2) {
        // All that follows the letter is its value, so letters cannot be joined: "-hx" is refused
        // because -h takes no value.
        value = argument.substr(2);
        has_value = true;
      }
    }
    if (option == nullptr) {
      unknown(written);
      break;
    }
    // Tests has_value and not the value itself, so "--help=" with nothing after the sign is
    // refused as well.
    if (option->value.empty() && has_value) {
      parsed.problem = "option ";
      AppendQuotedInput(parsed.problem, written);
      parsed.problem += " takes no value";
      break;
    }
    if (!option->value.empty() && !has_value && option->value_optional) {
      // "--month 3/2024" takes the next argument, while "--month --lenient" leaves the value
      // empty. To put an operand right after a bare --month, "--" has to come between them.
      if (index + 1 < argc && !LooksLikeOption(argv[index + 1])) value = argv[++index];
    } else if (!option->value.empty() && !has_value) {
      if (index + 1 >= argc) {
        parsed.problem = "option ";
        AppendQuotedInput(parsed.problem, written);
        parsed.problem += " needs a value";
        break;
      }
      // A required value is taken whatever it looks like, even "--lenient"; the increment keeps
      // the loop from reading it again.
      value = argv[++index];
    }
    parsed.problem = option->apply(options, value);
  }
  if (parsed.problem.empty() && options.choices) {
    parsed.problem = ListChoices(options, *options.choices);
  }
  return parsed;
}

void AppendHelpLine(std::string& help, std::string_view left, std::string_view text) {
  // At least two blanks always separate the columns: a `left` of 14 characters is padded to column
  // 24, one of 30 starts its text at 32.
  const std::size_t start = std::max(kHelpColumn, left.size() + 2);
  help.append(left);
  help.append(start - left.size(), ' ');
  // The sizes are unsigned, so a start past the width must give 0 rather than wrap round to a huge
  // room.
  std::size_t room = start < kHelpWidth ? kHelpWidth - start : 0;
  while (text.size() > room) {
    // The search includes position `room` itself, since a blank there still lets exactly `room`
    // characters fit. Without a usable blank the loop ends and the rest is written whole, past the
    // width.
    const std::size_t blank = text.rfind(' ', room);
    if (blank == std::string_view::npos || blank == 0) break;
    help.append(text.substr(0, blank));
    help += '\n';
    help.append(kHelpColumn, ' ');
    text.remove_prefix(blank + 1);
    room = kHelpWidth - kHelpColumn;
  }
  help.append(text);
  help += '\n';
}

std::string OptionHelp() {
  std::string help;
  for (const Option& option : kOptions) {
    std::string left = "  ";
    // Four blanks take the place of "-h, ", so the long names line up whether or not an option has
    // a letter.
    left += option.letter != 0 ? std::string{'-', option.letter, ',', ' '} : std::string("    ");
    left += "--";
    left += option.name;
    if (!option.value.empty()) {
      left += option.value_optional ? "[=" : "=";
      left += option.value;
      if (option.value_optional) left += ']';
    }
    AppendHelpLine(help, left, HelpOf(option));
  }
  return help;
}

}  // namespace quorvantel::scripting
