#include "scripting/command_line.hpp"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "base/error_numbers.hpp"
#include "base/fault.hpp"
#include "console/console.hpp"
#include "console/screen_memory.hpp"
#include "dialogue/dialogue.hpp"
#include "dialogue/form_layout.hpp"
#include "scripting/quoted_input.hpp"
#include "scripting/run_command_line.hpp"
#include "support/fake_terminal.hpp"
#include "support/in_scratch_directory.hpp"
#include "version.hpp"

namespace quorvantel::scripting {
namespace {

struct DateCase {
  const char* argument;
  const char* line;  // the result line, without its line feed
};

// Dates whose texts are known from the conversion's own reference cases,
// written in the forms the number grammar accepts.
const DateCase kDates[] = {
    {"5/3/2024", " 5/03/2024\tTUESDAY\t25/08/1445"},
    {"15/3/2024", "15/03/2024\tFRIDAY\t05/09/1445"},
    {"15/11/2024", "15/11/2024\tFRIDAY\t14/05/1446"},
    {"1/1/2000", " 1/01/2000\tSATURDAY\t24/09/1420"},
    {"1/1/1900", " 1/01/1900\tMONDAY\t30/08/1317"},
    {"18/4/1901", "18/04/1901\tTHURSDAY\t29/12/1318"},
    {"21/1/2023", "21/01/2023\tSATURDAY\t29/06/1444"},
    {"20/2/2023", "20/02/2023\tMONDAY\t30/07/1444"},
    {"15/9/2023", "15/09/2023\tFRIDAY\t30/02/1445"},
    {"4/10/1582", " 4/10/1582\tTHURSDAY\t17/09/990"},
    {"15/10/1582", "15/10/1582\tFRIDAY\t18/09/990"},
    {"&H1F/1/2000", "31/01/2000\tMONDAY\t25/10/1420"},
    {"1e1/1d0/2.0e3", "10/01/2000\tMONDAY\t04/10/1420"},
    // The whole range, out to its ends.
    {"16/7/622", "16/07/622\tFRIDAY\t02/01/1"},
    {"1/1/1", " 1/01/1\tSATURDAY\t18/05/-641"},
    {"1/1/-1", " 1/01/-1\tTHURSDAY\t06/05/-642"},
    {"31/12/9999", "31/12/9999\tFRIDAY\t29/03/9666"},
    {"1/1/-4713", " 1/01/-4713\tMONDAY\t20/08/-5499"},
};

// Entries that are no real day in the range, read as the form reads them
// (--lenient): rolled over, fractions kept, any year.
const DateCase kLenientDates[] = {
    {" 1.5 / 1 / 2000 ", "1.5/01/2000\tSUNDAY\t24.5/09/1420"},
    {"5/10/1582", " 5/10/1582\tFRIDAY\t18/09/990"},
    {"1/1/0", " 1/01/0\tTHURSDAY\t06/05/-642"},
    {"3/12/1469", " 3/12/1469\tSUNDAY\t28/06/874"},  // out of step
    {"1/13/1999", " 1/13/1999\tSATURDAY\t24/09/1420"},
    {"0/1/2000", " 0/01/2000\tFRIDAY\t23/09/1420"},
    {"-3/1/2000", "-3/01/2000\tTUESDAY\t20/09/1420"},
};

struct BadCase {
  const char* argument;
  const char* reason;
};

const BadCase kBadDates[] = {
    {"1/1/1E30", "year 1e+30 is outside -4713...9999"},
    {"3/12/1469",
     "the reckoning gives 28/06/874, out of step with 27/05/874 the day before; --lenient shows "
     "it"},
    {"29/2/1900", "no 29 February in 1900"},
    {"1/1/1E39", "Overflow"},  // the number itself is too large
    {"5.5%/1/2000", "Type mismatch"},
    {"1/1", "expected DAY/MONTH/YEAR or YYYY-MM-DD"},
    {"1/1/2000/1", "expected DAY/MONTH/YEAR or YYYY-MM-DD"},
    {"1,5/1/2000", "expected DAY/MONTH/YEAR or YYYY-MM-DD"},
    {"a/1/2000", "expected DAY/MONTH/YEAR or YYYY-MM-DD"},
    {"1/1/2000 x", "expected DAY/MONTH/YEAR or YYYY-MM-DD"},
    {"", "expected DAY/MONTH/YEAR or YYYY-MM-DD"},
};

std::string Lines(std::initializer_list<std::string_view> lines) {
  std::string text;
  for (std::string_view line : lines) (text += line) += '\n';
  return text;
}

TEST(CommandLine, ConvertsEachArgumentToTheFormsTexts) {
  for (const DateCase& c : kDates) {
    const Outcome run = RunWith({c.argument});
    EXPECT_EQ(run.out, std::string(c.line) + "\n") << c.argument;
    EXPECT_EQ(run.err, "") << c.argument;
    EXPECT_EQ(run.status, kStatusConverted) << c.argument;
  }
}

TEST(CommandLine, ReadsLenientlyAsTheFormReadsEntries) {
  for (const DateCase& c : kLenientDates) {
    const Outcome run = RunWith({"--lenient", c.argument});
    EXPECT_EQ(run.out, std::string(c.line) + "\n") << c.argument;
    EXPECT_EQ(run.err, "") << c.argument;
    EXPECT_EQ(run.status, kStatusConverted) << c.argument;
    EXPECT_EQ(RunWith({c.argument}).status, kStatusSomeFailed) << c.argument;
  }
  // Leniently read, a far year can make the arithmetic fail.
  const BadCase faults[] = {
      {"1/1/1E30", "Overflow"},               // the conversion overflows
      {"1/1/1E10", "Illegal function call"},  // the new moon's sine gives up
  };
  for (const BadCase& c : faults) {
    const Outcome run = RunWith({"--lenient", c.argument});
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "quorvantel: \"" + std::string(c.argument) + "\": " + c.reason + "\n");
  }
}

TEST(CommandLine, NamesTheReasonForEachRefusedArgument) {
  for (const BadCase& c : kBadDates) {
    const Outcome run = RunWith({"1/1/2000", c.argument, "2/1/2000"});
    EXPECT_EQ(run.out,
              Lines({" 1/01/2000\tSATURDAY\t24/09/1420", " 2/01/2000\tSUNDAY\t25/09/1420"}))
        << c.argument;
    EXPECT_EQ(run.err, "quorvantel: \"" + std::string(c.argument) + "\": " + c.reason + "\n");
    EXPECT_EQ(run.status, kStatusSomeFailed) << c.argument;
  }
}

TEST(CommandLine, ReadsStandardInputLineByLine) {
  std::string input;
  std::string expected_out;
  std::string expected_err;
  unsigned line_number = 0;
  for (const DateCase& c : kDates) {
    input += std::string(c.argument) + "\n";
    expected_out += std::string(c.line) + "\n";
    ++line_number;
  }
  for (const BadCase& c : kBadDates) {
    input += std::string(c.argument) + "\r\n";  // a carriage return before the line feed is dropped
    ++line_number;
    expected_err += "quorvantel: line " + std::to_string(line_number) + ": \"" + c.argument +
                    "\": " + c.reason + "\n";
  }
  input += "5/3/2024";  // a last line without a line feed counts
  expected_out += " 5/03/2024\tTUESDAY\t25/08/1445\n";

  for (const bool in_memory : {false, true}) {
    const Outcome run = RunWith({"-"}, input, in_memory);
    EXPECT_EQ(run.out, expected_out) << "in memory: " << in_memory;
    EXPECT_EQ(run.err, expected_err) << "in memory: " << in_memory;
    EXPECT_EQ(run.status, kStatusSomeFailed);
  }
}

// Many lines are converted in pieces side by side; results and messages must
// still come out in the order of the lines, also when both streams are one,
// and the same bytes for one worker and for several, whatever the bounds of
// the batches and their pieces.
TEST(CommandLine, KeepsTheOrderOfManyLines) {
  // Lines of every kind in a mixed order, the input and the one stream of
  // results and messages expected, for the first `count` of them.
  const auto mixed = [](std::size_t count, std::string& input, std::string& expected) {
    const std::size_t kinds = std::size(kDates) + std::size(kBadDates);
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t kind = (i * 7919) % kinds;
      if (kind < std::size(kDates)) {
        input += std::string(kDates[kind].argument) + "\n";
        expected += std::string(kDates[kind].line) + "\n";
      } else {
        const BadCase& bad = kBadDates[kind - std::size(kDates)];
        input += std::string(bad.argument) + "\n";
        expected += "quorvantel: line " + std::to_string(i + 1) + ": \"" + bad.argument +
                    "\": " + bad.reason + "\n";
      }
    }
  };
  struct Shape {
    const char* name;
    std::size_t lines;
    unsigned workers;
    BatchLimits limits;
  };
  // Tiny batches make a round of the workers every few lines, so they get
  // fewer lines.
  const Shape shapes[] = {
      {"default", 50000, 0, {}},
      {"one worker", 50000, 1, {}},
      {"three workers", 50000, 3, {}},
      {"three workers, pieces of one line", 50000, 3, {64, 1 << 20, 1, 1 << 20}},
      {"one worker, small batches", 5000, 1, {100, 1000, 7, 50}},
      {"eight workers, batches of 7 lines", 5000, 8, {7, 1 << 20, 2, 1 << 20}},
      {"eight workers, batches of 40 bytes", 5000, 8, {1 << 16, 40, 1 << 10, 9}},
  };
  char name[] = "quorvantel";
  char dash[] = "-";
  char* argv[] = {name, dash, nullptr};
  for (const Shape& shape : shapes) {
    std::string input;
    std::string expected;
    mixed(shape.lines, input, expected);
    std::FILE* in = std::tmpfile();
    std::fwrite(input.data(), 1, input.size(), in);
    std::rewind(in);
    BatchSettings settings;
    settings.workers = shape.workers;
    settings.limits = shape.limits;
    std::FILE* both = std::tmpfile();
    EXPECT_EQ(RunCommandLine(2, argv, in, both, both, settings), kStatusSomeFailed) << shape.name;
    const std::string output = ReadAll(both);
    std::fclose(both);
    std::fclose(in);
    EXPECT_EQ(output.size(), expected.size()) << shape.name;
    EXPECT_TRUE(output == expected)
        << shape.name << ": first difference at byte "
        << std::mismatch(output.begin(), output.end(), expected.begin(), expected.end()).first -
               output.begin();
  }
}

TEST(CommandLine, StandardInputEdgeCases) {
  EXPECT_EQ(RunWith({"-"}, "").status, kStatusConverted);
  EXPECT_EQ(RunWith({"-"}, "").out, "");

  const Outcome crlf = RunWith({"-"}, "1/1/2000\r\n2/1/2000\r");
  EXPECT_EQ(crlf.out,
            Lines({" 1/01/2000\tSATURDAY\t24/09/1420", " 2/01/2000\tSUNDAY\t25/09/1420"}));
  EXPECT_EQ(crlf.status, kStatusConverted);

  // An empty line is not a date; the line numbers count it.
  const Outcome blank = RunWith({"-"}, "1/1/2000\n\n2/1/2000\n");
  EXPECT_EQ(blank.err, "quorvantel: line 2: \"\": expected DAY/MONTH/YEAR or YYYY-MM-DD\n");
  EXPECT_EQ(blank.status, kStatusSomeFailed);

  // Arguments and standard input mix, in the order given.
  const Outcome mixed = RunWith({"1/1/2000", "-", "3/1/2000"}, "2/1/2000\n");
  EXPECT_EQ(mixed.out, Lines({" 1/01/2000\tSATURDAY\t24/09/1420", " 2/01/2000\tSUNDAY\t25/09/1420",
                              " 3/01/2000\tMONDAY\t26/09/1420"}));
}

// Lines up to the longest taken arrive whole, across many reads; a longer one
// is refused by its number and length, and the lines after it go on.
TEST(CommandLine, RefusesLinesLongerThanTheLimit) {
  const std::string date = "1/1/2000";
  const std::string result = " 1/01/2000\tSATURDAY\t24/09/1420\n";
  const std::string longest = std::string(kLongestLine - date.size(), ' ') + date;
  const std::string one_more = " " + longest;
  const std::string huge = std::string(3 << 20, ' ') + date;
  const std::string limit = std::to_string(kLongestLine);
  struct LongCase {
    const char* name;
    std::string input;
    std::string out;
    std::string err;
  };
  const LongCase cases[] = {
      {"the longest line", longest + "\n" + longest, result + result, ""},
      {"with a carriage return", longest + "\r\n" + date + "\n", result + result, ""},
      {"one byte more", date + "\n" + one_more + "\n" + date + "\n", result + result,
       "quorvantel: line 2: " + std::to_string(kLongestLine + 1) + " bytes: longer than " + limit +
           " bytes, skipped\n"},
      {"one byte more with a carriage return", one_more + "\r\n", "",
       "quorvantel: line 1: " + std::to_string(kLongestLine + 1) + " bytes: longer than " + limit +
           " bytes, skipped\n"},
      {"many blocks long, then short lines", huge + "\n\n" + date, result,
       "quorvantel: line 1: " + std::to_string(huge.size()) + " bytes: longer than " + limit +
           " bytes, skipped\n"
           "quorvantel: line 2: \"\": expected DAY/MONTH/YEAR or YYYY-MM-DD\n"},
      {"the last line, without a line feed", date + "\n" + huge, result,
       "quorvantel: line 2: " + std::to_string(huge.size()) + " bytes: longer than " + limit +
           " bytes, skipped\n"},
  };
  for (const LongCase& c : cases) {
    for (const bool in_memory : {false, true}) {
      const Outcome run = RunWith({"-"}, c.input, in_memory);
      EXPECT_EQ(run.out, c.out) << c.name << ", in memory: " << in_memory;
      EXPECT_EQ(run.err, c.err) << c.name << ", in memory: " << in_memory;
      EXPECT_EQ(run.status, c.err.empty() ? kStatusConverted : kStatusSomeFailed) << c.name;
    }
  }
}

// Input quoted in a message can hold anything; the message shows it with
// visible escapes, whole up to the NUL and beyond, and cut when it is long.
TEST(CommandLine, QuotesInputSafelyInMessages) {
  const Outcome title = RunWith({"-"}, "\033]0;INJECTED\007x/1/2000\n");
  EXPECT_EQ(title.err,
            "quorvantel: line 1: \"\\x1b]0;INJECTED\\x07x/1/2000\": expected DAY/MONTH/YEAR or "
            "YYYY-MM-DD\n");

  // A zero-width space before a good date is shown, in a refusal, in an
  // option's message and in the month view's.
  EXPECT_EQ(
      RunWith({"-"},
              "\xe2\x80\x8b"
              "1/1/2000\n")
          .err,
      "quorvantel: line 1: \"\\xe2\\x80\\x8b1/1/2000\": expected DAY/MONTH/YEAR or YYYY-MM-DD\n");
  EXPECT_TRUE(RunWith({"--format=json\xe2\x80\x8b", "1/1/2000"})
                  .err.starts_with("quorvantel: unknown format \"json\\xe2\\x80\\x8b\" "));
  EXPECT_EQ(RunWith({"--month", "3/2024\xe2\x80\x8b"}).err,
            "quorvantel: \"3/2024\\xe2\\x80\\x8b\": Redo from start\n");

  const Outcome nul = RunWith({"-"}, std::string("1/1/20\0"
                                                 "00\n1/1/2000\n",
                                                 19));
  EXPECT_EQ(nul.err,
            "quorvantel: line 1: \"1/1/20\\x0000\": expected DAY/MONTH/YEAR or YYYY-MM-DD\n");
  EXPECT_EQ(nul.out, " 1/01/2000\tSATURDAY\t24/09/1420\n");

  const Outcome argument = RunWith({"1/1/2000\x9b\xff",
                                    "\xC2\x9B"
                                    "2J"});
  EXPECT_EQ(argument.err,
            "quorvantel: \"1/1/2000\\x9b\\xff\": expected DAY/MONTH/YEAR or YYYY-MM-DD\n"
            "quorvantel: \"\\xc2\\x9b2J\": expected DAY/MONTH/YEAR or YYYY-MM-DD\n");

  const Outcome option = RunWith({"--\033[2J"});
  EXPECT_EQ(option.err.substr(0, option.err.find('\n')),
            "quorvantel: unknown option \"--\\x1b[2J\"");

  const std::string long_line = std::string(1000, '9') + "/1/2000";
  const Outcome cut = RunWith({"-"}, long_line + "\n");
  EXPECT_EQ(cut.err,
            "quorvantel: line 1: \"" + std::string(kQuotedInputBytes, '9') + "\"...: Overflow\n");
}

// An output that cannot be written: a descriptor not open for writing, a
// full device, a pipe nobody reads (with SIGPIPE ignored, as a parent may
// leave it). The message names the system's reason, for the results and for
// --help and --version alike, and it is the last: the refused line that
// made the results be written, and the lines after it, say nothing more.
class IgnoringBrokenPipes {
 public:
  IgnoringBrokenPipes() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &before_);
  }
  ~IgnoringBrokenPipes() { sigaction(SIGPIPE, &before_, nullptr); }

 private:
  struct sigaction before_ {};
};

std::FILE* BrokenPipe() {
  int ends[2];
  if (pipe(ends) != 0) return nullptr;
  close(ends[0]);
  return fdopen(ends[1], "w");
}

TEST(CommandLine, NamesTheReasonAnOutputFails) {
  const IgnoringBrokenPipes ignoring;
  struct Output {
    const char* name;
    std::FILE* (*open)();
    const char* reason;
  };
  const Output outputs[] = {
      {"read-only", [] { return std::fopen("/dev/null", "r"); }, "Bad file descriptor"},
      {"full", [] { return std::fopen("/dev/full", "w"); }, "No space left on device"},
      {"broken pipe", BrokenPipe, "Broken pipe"},
  };
  const std::vector<std::vector<std::string>> commands = {
      {"1/1/2000", "2/1/2000"}, {"1/1/2000", "x", "y"}, {"-"}, {"--help"}, {"--version"},
      {"--choices=names"}};
  std::string input = "1/1/2000\nx\n";
  for (int line = 0; line < 100000; ++line) input += line % 10 == 0 ? "y\n" : "2/1/2000\n";
  for (const Output& output : outputs) {
    if (std::string_view(output.name) == "full" && !std::filesystem::exists("/dev/full")) continue;
    for (const std::vector<std::string>& command : commands) {
      std::vector<std::string> arguments = {"quorvantel"};
      arguments.insert(arguments.end(), command.begin(), command.end());
      std::vector<char*> argv = ArgvOf(arguments);
      std::FILE* in = std::tmpfile();
      std::fwrite(input.data(), 1, input.size(), in);
      std::rewind(in);
      std::FILE* out = output.open();
      ASSERT_NE(out, nullptr) << output.name;
      std::FILE* err = std::tmpfile();
      EXPECT_EQ(RunCommandLine(static_cast<int>(arguments.size()), argv.data(), in, out, err),
                kStatusSomeFailed)
          << output.name << ", " << command[0];
      EXPECT_EQ(ReadAll(err), std::string("quorvantel: standard output: ") + output.reason + "\n")
          << output.name << ", " << command[0];
      std::fclose(out);
      std::fclose(err);
      std::fclose(in);
    }
  }
}

// A read error of standard input is named by the system's reason too.
TEST(CommandLine, NamesTheReasonStandardInputFails) {
  std::FILE* directory = std::fopen(".", "r");
  ASSERT_NE(directory, nullptr);
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  char name[] = "quorvantel";
  char dash[] = "-";
  char* argv[] = {name, dash, nullptr};
  EXPECT_EQ(RunCommandLine(2, argv, directory, out, err), kStatusSomeFailed);
  EXPECT_EQ(ReadAll(err), "quorvantel: standard input: Is a directory\n");
  std::fclose(directory);
  std::fclose(out);
  std::fclose(err);
}

TEST(CommandLine, HelpVersionAndUsageErrors) {
  const Outcome help = RunWith({"--help"});
  EXPECT_EQ(help.status, kStatusConverted);
  EXPECT_EQ(help.out.rfind("Usage: quorvantel", 0), 0u);
  EXPECT_EQ(help.err, "");

  const Outcome version = RunWith({"--version"});
  EXPECT_EQ(version.out, "quorvantel " + std::string(kVersion) + "\n");
  EXPECT_EQ(version.status, kStatusConverted);

  struct UsageCase {
    std::vector<std::string> arguments;
    const char* first_line;
  };
  const UsageCase usage_cases[] = {
      {{"--frobnicate"}, "quorvantel: unknown option \"--frobnicate\"\n"},
      {{"1/1/2000", "-x"}, "quorvantel: unknown option \"-x\"\n"},
      {{"--format"}, "quorvantel: option \"--format\" needs a value\n"},
      {{"--format=xml"}, "quorvantel: unknown format \"xml\" (text, iso, json, csv)\n"},
      {{"--names", "greek"}, "quorvantel: unknown name set \"greek\" (form, latin, arabic)\n"},
      {{"--adjust=4"}, "quorvantel: --adjust \"4\": not a whole number from -3 to 3\n"},
      {{"--adjust", "1.5"}, "quorvantel: --adjust \"1.5\": not a whole number from -3 to 3\n"},
      {{"--help=yes"}, "quorvantel: option \"--help\" takes no value\n"},
      {{"--lenient=1"}, "quorvantel: option \"--lenient\" takes no value\n"},
      {{"-hx"}, "quorvantel: option \"-h\" takes no value\n"},
      {{"--Format=csv"}, "quorvantel: unknown option \"--Format\"\n"},
  };
  for (const UsageCase& c : usage_cases) {
    const Outcome run = RunWith(c.arguments);
    EXPECT_EQ(run.status, kStatusUsageError) << c.first_line;
    EXPECT_EQ(run.out, "") << c.first_line;
    // The problem in one line and where the help is, not the whole help.
    EXPECT_EQ(run.err,
              std::string(c.first_line) + "Try 'quorvantel --help' for more information.\n");
  }

  // A negative day is a date, not an option; after "--" anything is a date.
  EXPECT_EQ(RunWith({"-3/1/2000"}).err, "quorvantel: \"-3/1/2000\": no day -3\n");
  EXPECT_EQ(RunWith({"--", "--help"}).err,
            "quorvantel: \"--help\": expected DAY/MONTH/YEAR or YYYY-MM-DD\n");
}

TEST(CommandLine, FindsTheMiladiDatesOfHegiraDates) {
  const Outcome run = RunWith({"--from-hegira", "25/8/1445", "30/2/1445"});
  EXPECT_EQ(run.out, Lines({" 5/03/2024\tTUESDAY\t25/08/1445", "15/09/2023\tFRIDAY\t30/02/1445"}));
  EXPECT_EQ(run.status, kStatusConverted);

  // Days outside the range and days out of step are found only when
  // reading leniently.
  const Outcome early = RunWith({"--from-hegira", "1/1/9700", "28/06/874"});
  EXPECT_EQ(early.out, " 1/01/1470\tMONDAY\t28/06/874\n");
  EXPECT_EQ(early.err,
            "quorvantel: \"1/1/9700\": its Miladi date is outside -4713...9999; --lenient shows "
            "it\n");
  const Outcome lenient = RunWith({"--lenient", "--from-hegira", "28/06/874"});
  EXPECT_EQ(lenient.out, Lines({" 3/12/1469\tSUNDAY\t28/06/874", " 1/01/1470\tMONDAY\t28/06/874"}));
  const Outcome stepped = RunWith({"--from-hegira", "2/3/300"});
  EXPECT_EQ(stepped.out, "16/10/912\tFRIDAY\t02/03/300\n");

  const Outcome none = RunWith({"--from-hegira", "-"}, "1/13/1445\n29/12/1318\n1.5/1/1445\n");
  EXPECT_EQ(none.out, "18/04/1901\tTHURSDAY\t29/12/1318\n");
  EXPECT_EQ(none.err,
            "quorvantel: line 1: \"1/13/1445\": no month 13\n"
            "quorvantel: line 3: \"1.5/1/1445\": day 1.5 is not a whole number\n");
  EXPECT_EQ(none.status, kStatusSomeFailed);
  const Outcome lenient_none =
      RunWith({"--lenient", "--from-hegira", "-"}, "1/13/1445\n1.5/1/1445\n");
  EXPECT_EQ(lenient_none.err,
            "quorvantel: line 1: \"1/13/1445\": no Miladi date has this Hegira date\n"
            "quorvantel: line 2: \"1.5/1/1445\": no Miladi date has this Hegira date\n");
}

// The text on the form's screen from (row, column) to the inside edge of the
// frame, without the blanks after it.
std::string TextOnScreen(const console::Console& console, int row, int column) {
  std::string text;
  for (int c = column; c <= dialogue::kInsideLastColumn; ++c) {
    text += static_cast<char>(console.memory()[console::CellOffset(row, c)]);
  }
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

// Types the three entries into the interactive form and gives back the
// Miladi text, the weekday and the Hegira text it shows, tab-separated. The
// input ends at the Y/N question, which ends the run with the form on screen.
std::string FormLine(const std::string& day, const std::string& month, const std::string& year) {
  console::fake::FakeTerminal terminal;
  terminal.Type(day + "\r" + month + "\r" + year + "\r");
  terminal.SetRedirectedInput(true);
  console::Console console(terminal);
  try {
    dialogue::RunDialogue(console);
    ADD_FAILURE() << "the form did not stop at the question";
  } catch (const Fault& fault) {
    EXPECT_EQ(fault.number(), error::kQuietEnd);
  }
  return TextOnScreen(console, dialogue::kMiladiRow, dialogue::kDateTextColumn) + "\t" +
         TextOnScreen(console, dialogue::kWeekdayRow, dialogue::kWeekdayColumn) + "\t" +
         TextOnScreen(console, dialogue::kHegiraRow, dialogue::kDateTextColumn) + "\n";
}

// A fresh current directory for the form's snapshot file while a test runs.
class BatchAndForm : public ::quorvantel::testing::InScratchDirectory {};

TEST_F(BatchAndForm, ShowTheSameTextsForTheSameEntries) {
  struct Entries {
    const char* day;
    const char* month;
    const char* year;
  };
  const Entries entries[] = {
      {"5", "3", "2024"},       {"-3", "1.5", "7"},
      {"0.5", "1", "2000"},     {"&H1F", "&O14", "1999"},
      {"29", "2", "2100"},      {"1", "1", "-4713"},
      {"1", "1", "20000"},      {"45", "0", "1990"},
      {"32767%", "1", "1"},     {"1", "1", "-1E5"},
      {"2.5E-3", "12", "1582"}, {"  7 ", " 11", "1 9 9 0"},
      {"15", "10", "1582"},     {"", "", ""},
  };
  std::string input;
  std::string expected;
  for (const Entries& e : entries) {
    input += std::string(e.day) + "/" + e.month + "/" + e.year + "\n";
    expected += FormLine(e.day, e.month, e.year);
  }
  const Outcome run = RunWith({"--lenient", "-"}, input);
  EXPECT_EQ(run.out, expected);
  EXPECT_EQ(run.err, "");
}

// Reads one line from `descriptor`, waiting at most five seconds for it.
std::string ReadLineWithin5s(int descriptor) {
  std::string line;
  char c;
  while (line.empty() || line.back() != '\n') {
    pollfd request{descriptor, POLLIN, 0};
    if (poll(&request, 1, 5000) <= 0 || read(descriptor, &c, 1) != 1) break;
    line += c;
  }
  return line;
}

// Each result must be out before the program waits for the next line, so a
// pipeline that answers line by line keeps going.
TEST(CommandLine, FlushesResultsBeforeWaitingForInput) {
  int to_program[2];
  int from_program[2];
  ASSERT_EQ(pipe(to_program), 0);
  ASSERT_EQ(pipe(from_program), 0);
  std::FILE* in = fdopen(to_program[0], "r");
  std::FILE* out = fdopen(from_program[1], "w");
  std::FILE* err = std::tmpfile();
  int status = -1;
  std::thread program([&] {
    char name[] = "quorvantel";
    char dash[] = "-";
    char* argv[] = {name, dash, nullptr};
    status = RunCommandLine(2, argv, in, out, err);
    std::fclose(out);
  });

  ASSERT_EQ(write(to_program[1], "5/3/2024\n", 9), 9);
  const std::string first = ReadLineWithin5s(from_program[0]);
  ASSERT_EQ(write(to_program[1], "15/3/2024\n", 10), 10);
  const std::string second = ReadLineWithin5s(from_program[0]);
  close(to_program[1]);
  program.join();

  EXPECT_EQ(first, " 5/03/2024\tTUESDAY\t25/08/1445\n");
  EXPECT_EQ(second, "15/03/2024\tFRIDAY\t05/09/1445\n");
  EXPECT_EQ(status, kStatusConverted);
  std::fclose(in);
  std::fclose(err);
  close(from_program[0]);
}

}  // namespace
}  // namespace quorvantel::scripting
