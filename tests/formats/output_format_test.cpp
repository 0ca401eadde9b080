/*
 * Checks the lookup of output formats by name and the lines that the text format appends for
 * converted dates.
 */
#include "formats/output_format.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace quorvantel::formats {
namespace {

TEST(OutputFormats, EveryListedNameFindsItsOwnFormat) {
  const std::vector<std::string_view> names = OutputFormatNames();
  // With an empty list the loop and the size comparison would pass without checking anything.
  ASSERT_FALSE(names.empty());
  // Holds each address once, so a format found under two names leaves the set smaller than the
  // list.
  std::set<const OutputFormat*> formats;
  for (const std::string_view name : names) {
    const OutputFormat* format = FindOutputFormat(name);
    ASSERT_NE(format, nullptr) << name;
    formats.insert(format);
  }
  EXPECT_EQ(formats.size(), names.size()) << "two names give the same format";
  EXPECT_EQ(FindOutputFormat("text"), &DefaultOutputFormat());
}

TEST(OutputFormats, AnUnknownNameFindsNone) {
  // A match must be exact: other case, a trailing blank, a shortened name and a lengthened one all
  // fail.
  for (const char* name : {"", "TEXT", "text ", "tex", "texts"}) {
    EXPECT_EQ(FindOutputFormat(name), nullptr) << '"' << name << '"';
  }
}

// One line per conversion, appended to what the output already holds.
TEST(TextFormat, MiladiWeekdayAndHegiraSeparatedByTabs) {
  engine::Converter converter;
  std::string out = "before\n";
  const OutputFormat& text = *FindOutputFormat("text");
  text.Append(converter.Convert({15, 3, 2024}), out);
  text.Append(converter.Convert({5, 3, 2024}), out);
  text.Append(converter.Convert({1.5f, 1, 2000}), out);
  // The half day carries over: 1.5 gives 24.5, unpadded.
  EXPECT_EQ(out,
            "before\n"
            "15/03/2024\tFRIDAY\t05/09/1445\n"
            " 5/03/2024\tTUESDAY\t25/08/1445\n"
            "1.5/01/2000\tSUNDAY\t24.5/09/1420\n");
}

}  // namespace
}  // namespace quorvantel::formats
