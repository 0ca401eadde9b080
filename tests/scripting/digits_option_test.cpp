// --digits: the text format and the month views in the chosen digits; the
// machine formats and the messages in ASCII digits.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "formats/digit_sets.hpp"
#include "formats/utf8_text.hpp"
#include "scripting/hegira_calendar.hpp"
#include "scripting/month_view.hpp"
#include "scripting/run_command_line.hpp"

namespace quorvantel::scripting {
namespace {

// The result is dereferenced, so the name must be one FindDigitSet knows. The grid tests keep the
// address of this set in their settings.
const formats::DigitSet& ArabicIndic() { return *formats::FindDigitSet("arabic-indic"); }

// `text` with its Arabic-Indic digits written in ASCII again.
std::string InAscii(std::string_view text) {
  std::string ascii;
  while (!text.empty()) {
    char32_t code = 0;
    // One character is decoded at a time, since an Arabic-Indic digit is two bytes long. A length
    // of 0 means the bytes are no UTF-8 sequence; the text returned then matches no expected
    // output, so the comparison fails visibly.
    const std::size_t length = formats::Utf8SequenceAt(text, code);
    if (length == 0) return "(not UTF-8)";
    if (code >= 0x0660 && code <= 0x0669) {
      // U+0663, for example, is 3 past U+0660 and becomes '3'.
      ascii += static_cast<char>('0' + (code - 0x0660));
    } else {
      // Everything else is copied byte for byte, so a difference other than in the digits still
      // shows when the texts are compared.
      ascii.append(text.substr(0, length));
    }
    text.remove_prefix(length);
  }
  return ascii;
}

// A search by bytes is enough: in UTF-8 no byte of a longer sequence has the value of an ASCII
// digit.
bool HasAsciiDigit(std::string_view text) {
  return text.find_first_of("0123456789") != std::string_view::npos;
}

// Splits at line feeds and drops them. Empty lines inside the text are kept, but a final line feed
// adds none: "a\n\nb\n" gives "a", "" and "b".
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    // Without a further line feed, end is npos and the length is huge; substr cuts it to what is
    // left.
    lines.push_back(text.substr(start, end - start));
    start = end == std::string::npos ? text.size() : end + 1;
  }
  return lines;
}

// The option goes before the given arguments, so a test can run the same list with and without it.
// The list is taken by value, which leaves the caller's unchanged.
Outcome WithDigits(std::vector<std::string> arguments, std::string_view input = {}) {
  arguments.insert(arguments.begin(), "--digits=arabic-indic");
  return RunWith(std::move(arguments), input);
}

TEST(DigitsOption, TextFormatWritesItsDatesInArabicIndicDigits) {
  const struct {
    std::vector<std::string> arguments;
    std::string_view out;
  } cases[] = {
      {{"5/3/2024", "15/3/2024"},
       " ٥/٠٣/٢٠٢٤\tTUESDAY\t٢٥/٠٨/١٤٤٥\n١٥/٠٣/٢٠٢٤\tFRIDAY\t٠٥/٠٩/١٤٤٥\n"},
      {{"--names=arabic", "15/3/2024"}, "١٥/٠٣/٢٠٢٤\tالجمعة\t٠٥/٠٩/١٤٤٥\tرمضان\n"},
      {{"--from-hegira", "1/9/1445"}, "١١/٠٣/٢٠٢٤\tMONDAY\t٠١/٠٩/١٤٤٥\n"},
      {{"--adjust=1", "15/3/2024"}, "١٥/٠٣/٢٠٢٤\tFRIDAY\t٠٦/٠٩/١٤٤٥\n"},
      {{"--after-sunset", "14/3/2024"}, "١٤/٠٣/٢٠٢٤\tTHURSDAY\t٠٥/٠٩/١٤٤٥\tevening\n"},
      // Signs, points and exponents as they are.
      {{"--lenient", "1.5/1/-44"}, "١.٥/٠١/-٤٤\tMONDAY\t١١.٥/٠١/-٦٨٦\n"},
  };
  for (const auto& entry : cases) {
    const Outcome run = WithDigits(entry.arguments);
    EXPECT_EQ(run.status, kStatusConverted) << entry.arguments.back() << run.err;
    EXPECT_EQ(run.out, entry.out) << entry.arguments.back();
  }
  // Every number of every line, the comparison's and standard input's too,
  // and nothing else.
  const struct {
    std::vector<std::string> arguments;
    std::string_view input;
  } lines[] = {
      {{"--compare", "1/1/2000", "4/10/1582"}, {}},
      {{"--calendar=umm-al-qura", "--names=latin", "-"}, "1/1/2000\n2024-03-15\n"},
      {{"--keep-lines", "-"}, "1/1/2000\n29/2/1900\n7/7/2024\n"},
  };
  // The same run in both digit sets: mapping the digits back must give the ASCII output exactly,
  // so padding, tabs and names may not change.
  for (const auto& entry : lines) {
    const Outcome ascii = RunWith(entry.arguments, entry.input);
    const Outcome arabic = WithDigits(entry.arguments, entry.input);
    EXPECT_EQ(InAscii(arabic.out), ascii.out) << entry.arguments[0];
    // InAscii leaves ASCII digits as they are, so the equality above would also hold if some had
    // never been replaced; this check rules that out.
    EXPECT_FALSE(HasAsciiDigit(arabic.out)) << arabic.out;
    EXPECT_NE(arabic.out, ascii.out);
    // The messages keep ASCII digits.
    EXPECT_EQ(arabic.err, ascii.err);
    EXPECT_EQ(arabic.status, ascii.status);
  }
  // Both the quoted argument and the year in the reason stay in ASCII digits.
  const Outcome refused = WithDigits({"29/2/1900"});
  EXPECT_EQ(refused.err, "quorvantel: \"29/2/1900\": no 29 February in 1900\n");
}

TEST(DigitsOption, MachineFormatsAndMessagesKeepAsciiDigits) {
  const std::vector<std::vector<std::string>> runs = {
      {"15/3/2024", "4/10/1582", "29/2/1900", "1/1/300000"},
      {"--compare", "1/1/2000"},
      {"--from-hegira", "1/9/1445", "30/2/1445"},
      {"--month=3/2024"},
      {"--month-hegira=9/1445", "--names=arabic"},
      {"--keep-lines", "1/1/2000", "x"},
      {"--after-sunset", "--month=7/2024"},
  };
  for (const char* format : {"--format=iso", "--format=csv", "--format=json"}) {
    // A copy for each format, because the format is inserted into it.
    for (std::vector<std::string> arguments : runs) {
      arguments.insert(arguments.begin(), format);
      // After the insertion, index 1 is the first argument of the run itself.
      SCOPED_TRACE(std::string(format) + " " + arguments[1]);
      const Outcome ascii = RunWith(arguments);
      const Outcome arabic = WithDigits(arguments);
      // Equal outputs would prove nothing if there were no digits in them to change.
      EXPECT_TRUE(HasAsciiDigit(ascii.out)) << ascii.out;
      EXPECT_EQ(arabic.out, ascii.out);
      EXPECT_EQ(arabic.err, ascii.err);
      EXPECT_EQ(arabic.status, ascii.status);
    }
  }
  // The month views' refusals.
  const Outcome month = WithDigits({"--month", "13/2024"});
  EXPECT_EQ(month.status, kStatusSomeFailed);
  // Only the first line of the message is compared.
  EXPECT_EQ(month.err.substr(0, month.err.find('\n')),
            "quorvantel: \"13/2024\": not a month: give MONTH/YEAR, the month 1 to 12");
}

// A line as the terminal shows it: without the reverse video's sequences.
std::string Shown(std::string line) {
  // The sequences themselves contain the ASCII digits 7 and 27, which would otherwise count as
  // digits of the grid and shift its columns.
  for (const std::string_view sequence : {"\x1b[7m", "\x1b[27m"}) {
    // Each search starts again from the front until the sequence is gone, so several highlighted
    // places in a line are all handled.
    for (std::size_t at; (at = line.find(sequence)) != std::string::npos;) {
      line.erase(at, sequence.size());
    }
  }
  return line;
}

// The character columns of a line where each digit stands.
std::vector<std::size_t> DigitColumns(std::string_view line) {
  // Columns count characters, not bytes. In "1 2" the digits stand in columns 0 and 2 in either
  // set, though the second Arabic-Indic digit begins at byte 3. Accepting both sets lets one
  // function measure both grids.
  std::vector<std::size_t> columns;
  for (std::size_t column = 0; !line.empty(); ++column) {
    char32_t code = 0;
    const std::size_t length = formats::Utf8SequenceAt(line, code);
    if (length == 0) break;
    if ((code >= '0' && code <= '9') || (code >= 0x0660 && code <= 0x0669)) {
      columns.push_back(column);
    }
    line.remove_prefix(length);
  }
  return columns;
}

TEST(DigitsOption, GridsInArabicIndicDigitsKeepTheAsciiGridsColumns) {
  MonthViewSettings plain;
  MonthViewSettings arabic_names;
  arabic_names.names = formats::FindNameSet("arabic");
  MonthViewSettings latin_highlighted;
  latin_highlighted.names = formats::FindNameSet("latin");
  // A fixed day, so the result does not depend on the clock. It is 10 Muharram 1446, so it falls
  // in both grids that use these settings, 7/2024 and 1/1446.
  latin_highlighted.today = WholeDate{16, 7, 2024};
  latin_highlighted.highlight = true;
  MonthViewSettings umm_al_qura;
  umm_al_qura.calendar = FindCalendar("umm-al-qura");
  MonthViewSettings evenings;
  evenings.after_sunset = true;
  const struct {
    MonthKind kind;
    const char* month;
    // A reference to one of the settings above, which outlive the table.
    const MonthViewSettings& settings;
  } grids[] = {
      {MonthKind::kMiladi, "3/2024", plain},
      {MonthKind::kMiladi, "7/2024", arabic_names},
      {MonthKind::kMiladi, "7/2024", latin_highlighted},
      {MonthKind::kMiladi, "10/1582", plain},
      {MonthKind::kMiladi, "5/2912", plain},
      {MonthKind::kMiladi, "11/2174", umm_al_qura},
      {MonthKind::kHegira, "9/1445", plain},
      {MonthKind::kHegira, "12/1445", arabic_names},
      {MonthKind::kHegira, "1/1446", latin_highlighted},
      {MonthKind::kHegira, "9/1445", evenings},
  };
  for (const auto& grid : grids) {
    SCOPED_TRACE(grid.month);
    const MonthView ascii = MakeMonthView(grid.kind, grid.month, grid.settings);
    // A copy that differs from the ASCII grid's settings in the digits alone, so any other
    // difference comes from them.
    MonthViewSettings settings = grid.settings;
    settings.digits = &ArabicIndic();
    const MonthView arabic = MakeMonthView(grid.kind, grid.month, settings);
    ASSERT_TRUE(ascii.ok && arabic.ok) << ascii.reason;
    EXPECT_EQ(InAscii(arabic.text), ascii.text);
    const std::vector<std::string> ascii_lines = Lines(ascii.text);
    const std::vector<std::string> arabic_lines = Lines(arabic.text);
    // Stops here on a difference, since the loop indexes both lists by the same row.
    ASSERT_EQ(arabic_lines.size(), ascii_lines.size());
    for (std::size_t row = 0; row < ascii_lines.size(); ++row) {
      const std::string line = Shown(arabic_lines[row]);
      const std::string ascii_line = Shown(ascii_lines[row]);
      EXPECT_EQ(formats::CharacterCount(line), formats::CharacterCount(ascii_line)) << line;
      EXPECT_EQ(DigitColumns(line), DigitColumns(ascii_line)) << line;
      // Every number but those of the reasons, which are messages.
      if (line.rfind("-- ", 0) != 0) {
        // The rfind from position 0 can match only at the start, so just the lines that begin with
        // "-- " are exempt.
        EXPECT_FALSE(HasAsciiDigit(line)) << line;
      }
    }
  }
  // The command line hands --digits to the grid.
  MonthViewSettings settings;
  settings.digits = &ArabicIndic();
  // The remaining settings are defaults, as on a command line without other options. The month is
  // given once after "=" and once as a separate argument, and both must reach the grid.
  EXPECT_EQ(WithDigits({"--month=7/2024"}).out,
            MakeMonthView(MonthKind::kMiladi, "7/2024", settings).text);
  EXPECT_EQ(WithDigits({"--month-hegira", "1/1446"}).out,
            MakeMonthView(MonthKind::kHegira, "1/1446", settings).text);
  // The line feeds at both ends pin the whole line, with its three numbers in Arabic-Indic digits
  // and its names untouched.
  EXPECT_NE(WithDigits({"--month-hegira", "1/1446"})
                .out.find("\n+ ١٠ Muharram ١٤٤٦ = ١٦ July "
                          "٢٠٢٤ (Ashura)\n"),
            std::string::npos);
}

// The names listed by --choices, those in the error message and those in the help must be the same
// two.
TEST(DigitsOption, TakesOnlyTheSetsOfTheTable) {
  const Outcome listed = RunWith({"--choices=digits"});
  EXPECT_EQ(listed.status, kStatusConverted);
  EXPECT_EQ(listed.out, "ascii\narabic-indic\n");
  EXPECT_EQ(RunWith({"--digits=ascii", "15/3/2024"}).out, RunWith({"15/3/2024"}).out);
  // An unknown set is a usage error: nothing is converted, although the date after it is good.
  const Outcome refused = RunWith({"--digits=persian", "15/3/2024"});
  EXPECT_EQ(refused.status, kStatusUsageError);
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(refused.err.substr(0, refused.err.find('\n')),
            "quorvantel: unknown digit set \"persian\" (ascii, arabic-indic)");
  EXPECT_NE(
      RunWith({"--help"})
          .out.find(
              "      --digits=DIGITS   ascii (default) or arabic-indic (iso, csv, json: ascii)\n"),
      std::string::npos);
}

}  // namespace
}  // namespace quorvantel::scripting
