/*
 * Checks two lookups on error numbers, the text for a number and whether it counts as a start-up
 * failure, by walking literal tables and naming the number when a check fails.
 */
#include "base/error_messages.hpp"

#include <gtest/gtest.h>

#include "base/error_numbers.hpp"

namespace quorvantel {
namespace {

TEST(ErrorMessagesTest, TheNumbersThisProgramRaisesHaveTheirTexts) {
  struct Case {
    int number;
    const char* text;
  };
  // The entries 1, 2, 8 and 254 have no text of their own and give the same one as 255, so the
  // table holds the fallback as well as the named texts.
  const Case cases[] = {
      {5, "Illegal function call"},
      {6, "Overflow"},
      {11, "Division by zero"},
      {14, "Out of string space"},
      {16, "String formula too complex"},
      {53, "File not found"},
      {54, "Bad file mode"},
      {57, "Device I/O error"},
      {61, "Disk full"},
      {62, "Input past end of file"},
      {67, "Too many files"},
      {68, "Device unavailable"},
      {70, "Permission denied"},
      {71, "Disk not ready"},
      {72, "Disk-media error"},
      {75, "Path/File access error"},
      {76, "Path not found"},
      {255, "Unprintable error"},
      {1, "Unprintable error"},
      {8, "Unprintable error"},
      {2, "Unprintable error"},
      {254, "Unprintable error"},
      {error::kBreak, "*Break*"},
      {error::kSystemTooOld, "Requires DOS 2.10 or later"},
      {error::kStartupInitialization, "Error during run-time initialization"},
      {error::kStartupOutOfMemory, "Out of memory"},
  };
  for (const Case& c : cases) EXPECT_EQ(MessageText(c.number), c.text) << c.number;
}

TEST(ErrorMessagesTest, OnlyTheStartUpFailuresAreStartUpFailures) {
  for (const int number : {error::kSystemTooOld, error::kStartupInitialization,
                           error::kStartupOutOfMemory}) {
    EXPECT_TRUE(IsStartupFailure(number)) << number;
  }
  // A break and a quiet end also stop the program, yet they must not be classed as start-up
  // failures; 0 and 255 check numbers outside the named set.
  for (const int number : {error::kOverflow, error::kDiskFull, error::kBreak, error::kQuietEnd,
                           255, 0}) {
    EXPECT_FALSE(IsStartupFailure(number)) << number;
  }
}

}  // namespace
}  // namespace quorvantel
