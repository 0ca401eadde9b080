/*
 * Tests what happens when a fault ends the program: the text written, the pause for a key and the
 * exit code returned. The error number decides the course: ordinary errors name a location, a
 * break and the start-up failures do not, and the end of redirected input writes nothing. The fake
 * terminal logs its calls as letters in order, so comparing the log checks the sequence of steps
 * as well as their presence.
 */
#include "console/fatal_report.hpp"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "base/error_numbers.hpp"
#include "base/fault.hpp"
#include "console/console.hpp"
#include "support/fake_terminal.hpp"

namespace quorvantel::console {
namespace {

using fake::FakeTerminal;

constexpr const char* kPauseLines = "\r\nHit any key to return to system\r\n";

TEST(FatalReportTest, TheReportLineByteForByte) {
  // The location comes from LocationOf, whose own form the next test checks, so these lines hold
  // just the wording around it.
  const CallSite site{"/work/src/engine/hegira.cpp", 0x12A};
  EXPECT_EQ(ReportLine(6, site),
            "\r\nOverflow in module MOXR     at address " + LocationOf(site) + "\r\n");
  EXPECT_EQ(ReportLine(8, site),
            "\r\nUnprintable error in module MOXR     at address " + LocationOf(site) + "\r\n");
}

TEST(FatalReportTest, TheLocationNamesTheFileAndLineTheSameWayEveryTime) {
  const std::string location = LocationOf({"src/console/console.cpp", 0x1234F});
  EXPECT_TRUE(std::regex_match(location, std::regex("[0-9A-F]{4}:234F"))) << location;
  // Only the base name counts, so every build directory gives the same text.
  EXPECT_EQ(location, LocationOf({"/elsewhere/console.cpp", 0x234F}));
  // The line is the same in both, so a difference can come from the base name alone.
  EXPECT_NE(location.substr(0, 4), LocationOf({"src/console/text.cpp", 0x234F}).substr(0, 4));
}

TEST(FatalReportTest, AFaultCarriesTheCallSiteOfTheFailingOperation) {
  FakeTerminal terminal;
  Console console(terminal);
  try {
    // Row 0 is out of range. The fault must name console.cpp, where the operation failed, and not
    // this file, which called it.
    console.MoveCursor(0, 1);
    FAIL() << "no fault";
  } catch (const Fault& fault) {
    const std::string file = fault.site().file;
    EXPECT_EQ(file.substr(file.find_last_of('/') + 1), "console.cpp");
    EXPECT_GT(fault.site().line, 0u);
  }
}

class ReportFatalTest : public ::testing::Test {
 protected:
  int Report(int number) { return ReportFatal(Fault(number, site), console); }

  const CallSite site{"dialogue/main.cpp", 77};
  FakeTerminal terminal;
  Console console{terminal};
};

TEST_F(ReportFatalTest, OnTheConsoleTheReportEndsWithThePause) {
  // The keys a and b are typed before the prompt and get dropped; x arrives after that and is the
  // key that ends the pause.
  terminal.Type("ab").TypeAfterDiscard("x");
  EXPECT_EQ(Report(error::kOverflow), kExitFatalError);
  EXPECT_EQ(terminal.report, ReportLine(error::kOverflow, site) + kPauseLines);
  // The display first, then the report, the pause, the dropped keys and one
  // key typed after them.
  EXPECT_EQ(terminal.log, "PRRSDWR");
  EXPECT_EQ(terminal.pauses, std::vector<int>{200});
  EXPECT_EQ(terminal.keys_left(), 0u);
}

TEST_F(ReportFatalTest, WithoutAPersonAtTheConsoleThereIsNoPause) {
  struct Case {
    bool input_is_console;
    bool output_is_console;
  };
  for (const Case& c : {Case{false, true}, Case{true, false}, Case{false, false}}) {
    SCOPED_TRACE(::testing::Message() << c.input_is_console << c.output_is_console);
    // The cases share one terminal, and its report and log grow with each call, so both are
    // cleared before they are compared.
    terminal.report.clear();
    terminal.log.clear();
    terminal.SetInputIsConsole(c.input_is_console);
    terminal.SetOutputIsConsole(c.output_is_console);
    EXPECT_EQ(Report(error::kDiskFull), kExitFatalError);
    EXPECT_EQ(terminal.report, ReportLine(error::kDiskFull, site));
    EXPECT_EQ(terminal.log.find('W'), std::string::npos);
    EXPECT_EQ(terminal.log.find('S'), std::string::npos);
  }
}

TEST_F(ReportFatalTest, TheBreakReportIsWrittenAtTheCursorWithoutALocation) {
  terminal.TypeAfterDiscard("x");
  EXPECT_EQ(Report(error::kBreak), kExitBreak);
  // Unlike the other reports, this one has no line break in front.
  EXPECT_EQ(terminal.report, std::string("*Break*") + kPauseLines);
  EXPECT_EQ(terminal.log.substr(0, 3), "PDR");  // keys typed before are dropped first
}

TEST_F(ReportFatalTest, TheEndOfRedirectedInputEndsQuietly) {
  EXPECT_EQ(Report(error::kQuietEnd), kExitNormal);
  EXPECT_EQ(terminal.report, "");
  EXPECT_EQ(terminal.log, "P");
}

TEST_F(ReportFatalTest, StartUpFailuresHaveNoLocationAndNoPause) {
  struct Case {
    int number;
    const char* text;
  };
  const Case cases[] = {
      {error::kSystemTooOld, "\r\nRequires DOS 2.10 or later\r\n"},
      {error::kStartupInitialization, "\r\nError during run-time initialization\r\n"},
      {error::kStartupOutOfMemory, "\r\nOut of memory\r\n"},
  };
  for (const Case& c : cases) {
    terminal.report.clear();
    EXPECT_EQ(Report(c.number), kExitFatalError);
    EXPECT_EQ(terminal.report, c.text);
    EXPECT_EQ(StartupFailureText(c.number), c.text);
  }
  // The recorded pauses are not cleared between the cases, so this one check covers the three of
  // them.
  EXPECT_TRUE(terminal.pauses.empty());
}

}  // namespace
}  // namespace quorvantel::console
