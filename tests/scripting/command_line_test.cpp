#include "scripting/command_line.hpp"

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "console/console.hpp"
#include "engine/error_messages.hpp"
#include "console/screen_memory.hpp"
#include "dialogue/dialogue.hpp"
#include "dialogue/form_layout.hpp"
#include "engine/fault.hpp"
#include "support/fake_terminal.hpp"
#include "support/in_scratch_directory.hpp"
#include "version.hpp"

namespace quorvantel::scripting {
namespace {

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

std::string ReadAll(std::FILE* file) {
  std::rewind(file);
  std::string text;
  char block[4096];
  std::size_t got;
  while ((got = std::fread(block, 1, sizeof block, file)) > 0) text.append(block, got);
  return text;
}

// Runs the command line with `input` as standard input, given through a real
// file (read through its descriptor) or an in-memory stream (no descriptor).
Outcome RunWith(std::vector<std::string> arguments, std::string_view input = {},
            bool in_memory = false) {
  arguments.insert(arguments.begin(), "quorvantel");
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  std::string memory(input);
  std::FILE* in;
  if (in_memory) {
    in = fmemopen(memory.data(), memory.size(), "r");
  } else {
    in = std::tmpfile();
    std::fwrite(input.data(), 1, input.size(), in);
    std::rewind(in);
  }
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  Outcome run;
  run.status = RunCommandLine(static_cast<int>(arguments.size()), argv.data(), in, out, err);
  run.out = ReadAll(out);
  run.err = ReadAll(err);
  std::fclose(in);
  std::fclose(out);
  std::fclose(err);
  return run;
}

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
    {" 1.5 / 1 / 2000 ", "1.5/01/2000\tSUNDAY\t24.5/09/1420"},
    {"1/1/1900", " 1/01/1900\tMONDAY\t30/08/1317"},
    {"18/4/1901", "18/04/1901\tTHURSDAY\t29/12/1318"},
    {"21/1/2023", "21/01/2023\tSATURDAY\t29/06/1444"},
    {"20/2/2023", "20/02/2023\tMONDAY\t30/07/1444"},
    {"15/9/2023", "15/09/2023\tFRIDAY\t30/02/1445"},
    {"4/10/1582", " 4/10/1582\tTHURSDAY\t17/09/990"},
    {"5/10/1582", " 5/10/1582\tFRIDAY\t18/09/990"},
    {"16/7/622", "16/07/622\tFRIDAY\t02/01/1"},
    {"1/1/1", " 1/01/1\tSATURDAY\t18/05/-641"},
    {"1/1/0", " 1/01/0\tTHURSDAY\t06/05/-642"},
    {"1/1/-1", " 1/01/-1\tTHURSDAY\t06/05/-642"},
    {"31/12/9999", "31/12/9999\tFRIDAY\t29/03/9666"},
    {"&H1F/1/2000", "31/01/2000\tMONDAY\t25/10/1420"},
    {"1/13/1999", " 1/13/1999\tSATURDAY\t24/09/1420"},
    {"0/1/2000", " 0/01/2000\tFRIDAY\t23/09/1420"},
    {"1e1/1d0/2.0e3", "10/01/2000\tMONDAY\t04/10/1420"},
};

struct BadCase {
  const char* argument;
  const char* reason;
};

const BadCase kBadDates[] = {
    {"1/1/1E30", "Overflow"},               // the conversion overflows
    {"1/1/1E10", "Illegal function call"},  // the new moon's sine gives up
    {"1/1/1E39", "Overflow"},               // the number itself is too large
    {"5.5%/1/2000", "Type mismatch"},
    {"1/1", "Redo from start"},
    {"1/1/2000/1", "Redo from start"},
    {"1,5/1/2000", "Redo from start"},
    {"a/1/2000", "Redo from start"},
    {"1/1/2000 x", "Redo from start"},
    {"", "Redo from start"},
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

TEST(CommandLine, NamesTheReasonForEachRefusedArgument) {
  for (const BadCase& c : kBadDates) {
    const Outcome run = RunWith({"1/1/2000", c.argument, "2/1/2000"});
    EXPECT_EQ(run.out, Lines({" 1/01/2000\tSATURDAY\t24/09/1420", " 2/01/2000\tSUNDAY\t25/09/1420"}))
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

// Many lines are converted in slices side by side; results and messages must
// still come out in the order of the lines, also when both streams are one.
TEST(CommandLine, KeepsTheOrderOfManyLines) {
  std::string input;
  std::string expected;
  unsigned line_number = 0;
  const std::size_t kinds = std::size(kDates) + std::size(kBadDates);
  for (std::size_t i = 0; i < 50000; ++i) {
    const std::size_t kind = (i * 7919) % kinds;
    ++line_number;
    if (kind < std::size(kDates)) {
      input += std::string(kDates[kind].argument) + "\n";
      expected += std::string(kDates[kind].line) + "\n";
    } else {
      const BadCase& bad = kBadDates[kind - std::size(kDates)];
      input += std::string(bad.argument) + "\n";
      expected += "quorvantel: line " + std::to_string(line_number) + ": \"" + bad.argument +
                  "\": " + bad.reason + "\n";
    }
  }
  std::FILE* in = std::tmpfile();
  std::fwrite(input.data(), 1, input.size(), in);
  std::rewind(in);
  std::FILE* both = std::tmpfile();
  char name[] = "quorvantel";
  char dash[] = "-";
  char* argv[] = {name, dash, nullptr};
  EXPECT_EQ(RunCommandLine(2, argv, in, both, both), kStatusSomeFailed);
  const std::string output = ReadAll(both);
  EXPECT_EQ(output.size(), expected.size());
  EXPECT_TRUE(output == expected) << "first difference at byte "
                                  << std::mismatch(output.begin(), output.end(), expected.begin(),
                                                   expected.end()).first - output.begin();
  std::fclose(in);
  std::fclose(both);
}

TEST(CommandLine, StandardInputEdgeCases) {
  EXPECT_EQ(RunWith({"-"}, "").status, kStatusConverted);
  EXPECT_EQ(RunWith({"-"}, "").out, "");

  const Outcome crlf = RunWith({"-"}, "1/1/2000\r\n2/1/2000\r");
  EXPECT_EQ(crlf.out, Lines({" 1/01/2000\tSATURDAY\t24/09/1420", " 2/01/2000\tSUNDAY\t25/09/1420"}));
  EXPECT_EQ(crlf.status, kStatusConverted);

  // An empty line is not a date; the line numbers count it.
  const Outcome blank = RunWith({"-"}, "1/1/2000\n\n2/1/2000\n");
  EXPECT_EQ(blank.err, "quorvantel: line 2: \"\": Redo from start\n");
  EXPECT_EQ(blank.status, kStatusSomeFailed);

  // Lines far longer than one read block still arrive whole.
  const std::string long_line = std::string(200000, ' ') + "1/1/2000";
  const Outcome padded = RunWith({"-"}, long_line + "\n" + long_line);
  EXPECT_EQ(padded.out, Lines({" 1/01/2000\tSATURDAY\t24/09/1420", " 1/01/2000\tSATURDAY\t24/09/1420"}));

  // Arguments and standard input mix, in the order given.
  const Outcome mixed = RunWith({"1/1/2000", "-", "3/1/2000"}, "2/1/2000\n");
  EXPECT_EQ(mixed.out, Lines({" 1/01/2000\tSATURDAY\t24/09/1420", " 2/01/2000\tSUNDAY\t25/09/1420",
                              " 3/01/2000\tMONDAY\t26/09/1420"}));
}

TEST(CommandLine, AnOutputThatCannotBeWrittenFails) {
  std::FILE* unwritable = std::fopen("/dev/null", "r");
  std::FILE* err = std::tmpfile();
  char name[] = "quorvantel";
  char date[] = "1/1/2000";
  char* argv[] = {name, date, date, nullptr};
  EXPECT_EQ(RunCommandLine(3, argv, stdin, unwritable, err), kStatusSomeFailed);
  EXPECT_EQ(ReadAll(err), "quorvantel: standard output: Device I/O error\n");
  std::fclose(unwritable);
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
      {{"--from-hegira"}, "quorvantel: no DATE given\n"},
      {{"--"}, "quorvantel: no DATE given\n"},
  };
  for (const UsageCase& c : usage_cases) {
    const Outcome run = RunWith(c.arguments);
    EXPECT_EQ(run.status, kStatusUsageError) << c.first_line;
    EXPECT_EQ(run.out, "") << c.first_line;
    EXPECT_EQ(run.err.substr(0, std::string_view(c.first_line).size()), c.first_line);
    EXPECT_NE(run.err.find("Usage: quorvantel"), std::string::npos) << c.first_line;
  }

  // A negative day is a date, not an option; after "--" anything is a date.
  EXPECT_EQ(RunWith({"-3/1/2000"}).out, "-3/01/2000\tTUESDAY\t20/09/1420\n");
  EXPECT_EQ(RunWith({"--", "--help"}).err, "quorvantel: \"--help\": Redo from start\n");
}

TEST(CommandLine, FindsTheMiladiDatesOfHegiraDates) {
  const Outcome run = RunWith({"--from-hegira", "25/8/1445", "30/2/1445", "2/1/1", "18/5/-641"});
  EXPECT_EQ(run.out, Lines({" 5/03/2024\tTUESDAY\t25/08/1445", "15/09/2023\tFRIDAY\t30/02/1445",
                            "16/07/622\tFRIDAY\t02/01/1", " 1/01/1\tSATURDAY\t18/05/-641"}));
  EXPECT_EQ(run.status, kStatusConverted);

  const Outcome none = RunWith({"--from-hegira", "-"}, "1/13/1445\n29/12/1318\n1.5/1/1445\n");
  EXPECT_EQ(none.out, "18/04/1901\tTHURSDAY\t29/12/1318\n");
  EXPECT_EQ(none.err,
            "quorvantel: line 1: \"1/13/1445\": no Miladi date has this Hegira date\n"
            "quorvantel: line 3: \"1.5/1/1445\": no Miladi date has this Hegira date\n");
  EXPECT_EQ(none.status, kStatusSomeFailed);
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
      {"5", "3", "2024"},    {"-3", "1.5", "7"},  {"0.5", "1", "2000"}, {"&H1F", "&O14", "1999"},
      {"29", "2", "2100"},   {"1", "1", "-4713"}, {"1", "1", "20000"},  {"45", "0", "1990"},
      {"32767%", "1", "1"},  {"1", "1", "-1E5"},  {"2.5E-3", "12", "1582"},
      {"  7 ", " 11", "1 9 9 0"}, {"15", "10", "1582"}, {"", "", ""},
  };
  std::string input;
  std::string expected;
  for (const Entries& e : entries) {
    input += std::string(e.day) + "/" + e.month + "/" + e.year + "\n";
    expected += FormLine(e.day, e.month, e.year);
  }
  const Outcome run = RunWith({"-"}, input);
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
