/*
 * Turns the command line into an Options value and writes the option part of the help, both from
 * the table kOptions. ParseOptions walks the arguments once, sorts operands from options, finds
 * the table entry by long name or letter, settles where its value comes from and calls the entry's
 * apply function. Apply functions store into Options and report a bad value as text; the first
 * such text ends the walk. Operands and several values are kept as views into argv, which must
 * therefore outlive the result.
 */
#include "scripting/options.hpp"

#include <algorithm>
#include <charconv>

#include "scripting/quoted_input.hpp"

namespace quorvantel::scripting {

namespace {

// Applies an option to `options`; returns what is wrong with its value, or
// an empty string.
using Apply = std::string (*)(Options& options, std::string_view value);

struct Option {
  std::string_view name;   // the long name, without "--"
  char letter;             // the one-letter name, 0 for none
  std::string_view value;  // the value's placeholder in the help; empty: takes none
  std::string_view help;
  Apply apply;
};

// Builds a message such as: unknown format "x" (text, iso, json, csv). The names come from the
// caller's list, so the message follows what the lookup accepts.
std::string Choices(std::string_view what, std::string_view given,
                    const std::vector<std::string_view>& names) {
  std::string problem = "unknown " + std::string(what) + " ";
  AppendQuotedInput(problem, given);
  problem += " (";
  for (std::size_t index = 0; index < names.size(); ++index) {
    if (index > 0) problem += ", ";
    problem += names[index];
  }
  return problem + ")";
}

// The order here is the order of the help. The lambdas capture nothing, which lets them convert to
// the plain function pointer Apply.
const Option kOptions[] = {
    {"help", 'h', {}, "show this help and exit",
     [](Options& options, std::string_view) {
       options.help = true;
       return std::string();
     }},
    {"version", 0, {}, "show the version and exit",
     [](Options& options, std::string_view) {
       options.version = true;
       return std::string();
     }},
    {"from-hegira", 0, {}, "DATEs are Hegira dates: give their Miladi dates",
     [](Options& options, std::string_view) {
       options.conversion.direction = Direction::kFromHegira;
       return std::string();
     }},
    {"format", 0, "FORMAT", "text (default), iso, json or csv",
     [](Options& options, std::string_view value) {
       const formats::OutputFormat* format = formats::FindOutputFormat(value);
       if (format == nullptr) return Choices("format", value, formats::OutputFormatNames());
       options.conversion.format = format;
       return std::string();
     }},
    {"names", 0, "NAMES", "form (default), latin or arabic month and weekday names",
     [](Options& options, std::string_view value) {
       const std::optional<formats::NameSet> names = formats::FindNameSet(value);
       if (!names) return Choices("name set", value, formats::NameSetNames());
       options.conversion.style.names = *names;
       return std::string();
     }},
    {"keep-lines", 0, {}, "one output line for every DATE, refused ones too",
     [](Options& options, std::string_view) {
       options.conversion.keep_lines = true;
       return std::string();
     }},
    {"lenient", 0, {}, "read DATEs as the form does: any numbers, rolled over",
     [](Options& options, std::string_view) {
       options.conversion.lenient = true;
       return std::string();
     }},
    {"adjust", 0, "N", "shift the Hegira calendar by N days, -3 to 3",
     [](Options& options, std::string_view value) {
       int days = 0;
       const char* const end = value.data() + value.size();
       // std::from_chars takes a minus sign but no plus sign, so a leading "+" is stepped over:
       // "+2" is read from "2".
       const char* const start = !value.empty() && value[0] == '+' ? value.data() + 1 : value.data();
       const auto [stop, error] = std::from_chars(start, end, days);
       // Checking that reading stopped at the end refuses text after the number, as in "2x". The
       // range is spelled out in the message and in the help line, so both have to change along
       // with kMostAdjust.
       if (value.empty() || error != std::errc() || stop != end || days < -kMostAdjust ||
           days > kMostAdjust) {
         std::string problem = "--adjust ";
         AppendQuotedInput(problem, value);
         return problem + ": not a whole number from -3 to 3";
       }
       options.conversion.adjust = days;
       return std::string();
     }},
    {"month", 0, "MONTH/YEAR", "a Miladi month as a grid with its Hegira days",
     [](Options& options, std::string_view value) {
       // --month and --month-hegira set the same two fields, so the later one on the command line
       // wins. The text is stored unread; MakeMonthView checks it.
       options.month_kind = MonthKind::kMiladi;
       options.month = value;
       return std::string();
     }},
    {"month-hegira", 0, "MONTH/YEAR", "a Hegira month as a grid with its Miladi days",
     [](Options& options, std::string_view value) {
       options.month_kind = MonthKind::kHegira;
       options.month = value;
       return std::string();
     }},
    {"calendar", 0, "NAME", "an ICU calendar: umm-al-qura, civil, astronomical-icu",
     [](Options& options, std::string_view value) {
       options.calendar = value;
       return std::string();
     }},
    {"compare", 0, {}, "this program's Hegira date beside each ICU calendar's",
     [](Options& options, std::string_view) {
       options.compare = true;
       return std::string();
     }},
};

// A dash counts only when another dash or an ASCII letter follows. "-" alone and text such as
// "-5/3/2024" are thus operands, which lets a date begin with a minus sign.
bool LooksLikeOption(std::string_view argument) {
  if (argument.size() < 2 || argument[0] != '-') return false;
  const char next = argument[1];
  return next == '-' || (next >= 'A' && next <= 'Z') || (next >= 'a' && next <= 'z');
}

// The name must match in full; abbreviations are not accepted. Returns null when there is no such
// entry.
const Option* FindLong(std::string_view name) {
  for (const Option& option : kOptions) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

const Option* FindLetter(char letter) {
  for (const Option& option : kOptions) {
    // The test for 0 keeps entries without a letter from ever matching.
    if (option.letter != 0 && option.letter == letter) return &option;
  }
  return nullptr;
}

}  // namespace

ParsedOptions ParseOptions(int argc, char** argv) {
  ParsedOptions parsed;
  Options& options = parsed.options;
  const auto unknown = [&](std::string_view argument) {
    parsed.problem = "unknown option ";
    AppendQuotedInput(parsed.problem, argument);
  };
  bool options_ended = false;
  // Starts after the program name and stops as soon as a problem is recorded, so the message is
  // about the first mistake. Options applied before it stay set in the result.
  for (int index = 1; index < argc && parsed.problem.empty(); ++index) {
    const std::string_view argument = argv[index];
    if (options_ended || !LooksLikeOption(argument)) {
      options.operands.push_back(argument);
      continue;
    }
    // The first "--" is dropped and makes everything after it an operand, a second "--" included.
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
      // Only the first "=" splits name from value, so a value may contain more of them. In
      // "--month=3/2024" it is at 5 in the name, and the first 5 + 2 = 7 characters, "--month",
      // are what a message quotes.
      const std::size_t equals = name.find('=');
      if (equals != std::string_view::npos) {
        value = name.substr(equals + 1);
        name = name.substr(0, equals);
        has_value = true;
        written = argument.substr(0, equals + 2);
      }
      option = FindLong(name);
    } else {
      option = FindLetter(argument[1]);
      written = argument.substr(0, 2);
      // Whatever follows the letter is its value; letters can't be grouped. "-hx" is -h with the
      // value "x", which is refused below because -h takes none.
      if (argument.size() > 2) {
        value = argument.substr(2);
        has_value = true;
      }
    }
    if (option == nullptr) {
      unknown(written);
      break;
    }
    if (option->value.empty() && has_value) {
      parsed.problem = "option ";
      AppendQuotedInput(parsed.problem, written);
      parsed.problem += " takes no value";
      break;
    }
    // An empty value after "=" still counts as given, so "--format=" does not reach for the next
    // argument.
    if (!option->value.empty() && !has_value) {
      if (index + 1 >= argc) {
        parsed.problem = "option ";
        AppendQuotedInput(parsed.problem, written);
        parsed.problem += " needs a value";
        break;
      }
      // The next argument is taken whatever it looks like, even with a leading dash, so "--adjust
      // -2" works. Advancing index keeps it from being read again as an operand or option.
      value = argv[++index];
    }
    // An empty string means the value was accepted and lets the loop go on.
    parsed.problem = option->apply(options, value);
  }
  return parsed;
}

std::string OptionHelp() {
  std::string help;
  for (const Option& option : kOptions) {
    std::string left = "  ";
    // Both branches add four characters, "-h, " or four blanks, so the long names line up.
    left += option.letter != 0 ? std::string{'-', option.letter, ',', ' '} : std::string("    ");
    left += "--";
    left += option.name;
    if (!option.value.empty()) {
      left += '=';
      left += option.value;
    }
    // Pads to column 24, or by two blanks when the left part is too long for that: "  -h, --help"
    // grows from 12 to 24 characters, while the 31 of --month-hegira=MONTH/YEAR with its indent
    // become 33.
    left.resize(std::max<std::size_t>(24, left.size() + 2), ' ');
    help += left;
    help += option.help;
    help += '\n';
  }
  return help;
}

}  // namespace quorvantel::scripting
