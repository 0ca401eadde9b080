// DATEs written YYYY-MM-DD, "today" in any case and a byte-order mark at the
// start of the input, as the command line takes them.

#include <gtest/gtest.h>

#include <string>

#include "scripting/run_command_line.hpp"

namespace quorvantel::scripting {
namespace {

struct Case {
  std::vector<std::string> arguments;
  const char* out;
  const char* err;
};

TEST(IsoInput, ReadsYyyyMmDdAsIso8601Means) {
  const Case cases[] = {
      // Proleptic Gregorian with astronomical years, given back as the
      // program's calendar dates the day.
      {{"2025-01-01"}, " 1/01/2025\tWEDNESDAY\t02/07/1446\n", ""},
      {{"1582-10-14"}, " 4/10/1582\tTHURSDAY\t17/09/990\n", ""},
      {{"1582-10-15"}, "15/10/1582\tFRIDAY\t18/09/990\n", ""},
      {{"0000-12-30"}, " 1/01/1\tSATURDAY\t18/05/-641\n", ""},
      {{" -4712-01-01\t"}, " 8/02/-4713\tTHURSDAY\t28/09/-5499\n", ""},
      // With --from-hegira, a Hegira year, month and day.
      {{"--from-hegira", "1445-09-01"}, "11/03/2024\tMONDAY\t01/09/1445\n", ""},
      // Days that do not exist, and texts that are no date.
      {{"2024-02-30"}, "", "quorvantel: \"2024-02-30\": no 30 February in 2024 (ISO 8601)\n"},
      {{"1900-02-29"}, "", "quorvantel: \"1900-02-29\": no 29 February in 1900 (ISO 8601)\n"},
      {{"2024-13-01"}, "", "quorvantel: \"2024-13-01\": no month 13\n"},
      {{"10000-01-01"}, "", "quorvantel: \"10000-01-01\": year 10000 is outside -4713...9999\n"},
      {{"2024-3-15"}, "", "quorvantel: \"2024-3-15\": expected DAY/MONTH/YEAR or YYYY-MM-DD\n"},
      {{"24-03-15"}, "", "quorvantel: \"24-03-15\": expected DAY/MONTH/YEAR or YYYY-MM-DD\n"},
      {{"x"}, "", "quorvantel: \"x\": expected DAY/MONTH/YEAR or YYYY-MM-DD\n"},
  };
  for (const Case& c : cases) {
    const Outcome run = RunWith(c.arguments);
    EXPECT_EQ(run.out, c.out) << c.arguments.back();
    EXPECT_EQ(run.err, c.err) << c.arguments.back();
  }
}

TEST(IsoInput, TheIsoOutputReadsBackToTheSameLines) {
  const std::string days =
      "1/1/-4713\n16/7/622\n4/10/1582\n15/10/1582\n1/1/1\n31/12/-1\n29/2/2000\n31/12/9999\n";
  const Outcome first = RunWith({"--format=iso", "-"}, days);
  ASSERT_EQ(first.status, kStatusConverted) << first.err;
  std::string isos;
  for (std::size_t at = 0; at < first.out.size(); at = first.out.find('\n', at) + 1) {
    isos += first.out.substr(at, first.out.find('\t', at) - at) + "\n";
  }
  const Outcome again = RunWith({"--format=iso", "-"}, isos);
  EXPECT_EQ(again.err, "");
  EXPECT_EQ(again.out, first.out);
  // And a Hegira date's ISO text back through --from-hegira.
  const Outcome hegira = RunWith({"--from-hegira", "--format=iso", "0990-09-17"});
  EXPECT_EQ(hegira.out, "1582-10-14\tTHURSDAY\t0990-09-17\n");
}

TEST(IsoInput, TodayInAnyCaseAndAByteOrderMarkAtTheStart) {
  const std::string today = RunWith({"today"}).out;
  ASSERT_FALSE(today.empty());
  EXPECT_EQ(RunWith({"TODAY"}).out, today);
  EXPECT_EQ(RunWith({" Today "}).out, today);
  EXPECT_EQ(RunWith({"todays"}).err,
            "quorvantel: \"todays\": expected DAY/MONTH/YEAR or YYYY-MM-DD\n");
  // The mark is skipped at the start of the input only.
  const Outcome marked = RunWith({"-"},
                                 "\xef\xbb\xbf"
                                 "15/3/2024\n\xef\xbb\xbf"
                                 "16/3/2024\n");
  EXPECT_EQ(marked.out, "15/03/2024\tFRIDAY\t05/09/1445\n");
  EXPECT_EQ(
      marked.err,
      "quorvantel: line 2: \"\\xef\\xbb\\xbf16/3/2024\": expected DAY/MONTH/YEAR or YYYY-MM-DD\n");
  EXPECT_EQ(RunWith({"-"},
                    "\xef\xbb\xbf"
                    "2024-03-15\n")
                .out,
            "15/03/2024\tFRIDAY\t05/09/1445\n");
}

}  // namespace
}  // namespace quorvantel::scripting
