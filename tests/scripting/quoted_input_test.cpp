#include "scripting/quoted_input.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace quorvantel::scripting {
namespace {

using namespace std::string_view_literals;

struct QuoteCase {
  std::string_view input;
  std::string_view quoted;
};

const QuoteCase kQuoteCases[] = {
    {"", R"("")"},
    {"15/3/2024", R"("15/3/2024")"},
    {" 1.5 / 1 / 2000 ", R"(" 1.5 / 1 / 2000 ")"},
    // The quote and the escape character themselves, so that the quote reads
    // back unambiguously.
    {R"(say "1/1/2000")", R"("say \"1/1/2000\"")"},
    {R"(1\1\2000)", R"("1\\1\\2000")"},
    {R"(\x1b)", R"("\\x1b")"},
    // Terminal controls: a title-setting sequence, a bell, a backspace.
    {"\033]0;INJECTED\007x/1/2000", R"("\x1b]0;INJECTED\x07x/1/2000")"},
    {"1/1/2000\b\b\b\b9999", R"("1/1/2000\x08\x08\x08\x089999")"},
    {"\033[2J", R"("\x1b[2J")"},
    // NUL does not end the text; tab, carriage return, line feed, DEL.
    {"1/1/20\0"
     "00"sv,
     R"("1/1/20\x0000")"},
    {"1\t/1/2000\r\n\x7f", R"("1\x09/1/2000\x0d\x0a\x7f")"},
    // Well-formed UTF-8 is shown as it is.
    {"١/١/٢٠٠٠", R"("١/١/٢٠٠٠")"},
    {"5/3/2024 \xF0\x9F\x8C\x99", "\"5/3/2024 \xF0\x9F\x8C\x99\""},
    {"\xC2\xA0"
     "1/1/2000",
     "\"\xC2\xA0"
     "1/1/2000\""},
    {"\xEF\xBF\xBF", "\"\xEF\xBF\xBF\""},
    {"\xF4\x8F\xBF\xBF", "\"\xF4\x8F\xBF\xBF\""},
    // Characters that act as controls or reorder the line: C1 controls (the
    // 8-bit CSI), separators and bidirectional formatting.
    {"\xC2\x9B"
     "2J",
     R"("\xc2\x9b2J")"},
    {"\xC2\x80", R"("\xc2\x80")"},
    {"1/1/2000\xE2\x80\xA8x", R"("1/1/2000\xe2\x80\xa8x")"},
    {"\xE2\x80\xAE"
     "0002/1/1",
     R"("\xe2\x80\xae0002/1/1")"},
    {"\xE2\x81\xA6"
     "a"
     "\xE2\x81\xA9",
     R"("\xe2\x81\xa6a\xe2\x81\xa9")"},
    {"\xD8\x9C\xE2\x80\x8E\xE2\x80\x8F", R"("\xd8\x9c\xe2\x80\x8e\xe2\x80\x8f")"},
    // Format characters that cannot be seen: a zero-width space or a
    // byte-order mark before a good date, a word joiner, a soft hyphen, a
    // zero-width joiner between letters that stay as they are, tag
    // characters (four bytes each).
    {"\xE2\x80\x8B"
     "1/1/2000",
     R"("\xe2\x80\x8b1/1/2000")"},
    {"\xEF\xBB\xBF"
     "1/1/2000",
     R"("\xef\xbb\xbf1/1/2000")"},
    {"1/1\xE2\x81\xA0/2000", R"("1/1\xe2\x81\xa0/2000")"},
    {"1/1/20\xC2\xAD"
     "00",
     R"("1/1/20\xc2\xad00")"},
    {"\xD8\xB1\xE2\x80\x8D\xD8\xB1", "\"\xD8\xB1\\xe2\\x80\\x8d\xD8\xB1\""},
    {"\xF3\xA0\x80\x81\xF3\xA0\x81\xA1"
     "1/1/2000",
     R"("\xf3\xa0\x80\x81\xf3\xa0\x81\xa11/1/2000")"},
    // Bytes that are not well-formed UTF-8: a stray continuation, a cut
    // sequence, overlong forms, a surrogate, beyond U+10FFFF, invalid leads.
    {"\x80", R"("\x80")"},
    {"1/1/\xE2\x82", R"("1/1/\xe2\x82")"},
    {"\xE2\x82"
     "1",
     R"("\xe2\x821")"},
    {"\xC0\xAF", R"("\xc0\xaf")"},
    {"\xE0\x80\xAF", R"("\xe0\x80\xaf")"},
    {"\xF0\x80\x80\xAF", R"("\xf0\x80\x80\xaf")"},
    {"\xED\xA0\x80", R"("\xed\xa0\x80")"},
    {"\xF4\x90\x80\x80", R"("\xf4\x90\x80\x80")"},
    {"\xFE\xFF", R"("\xfe\xff")"},
};

TEST(QuotedInput, ShowsEveryByteSafely) {
  for (const QuoteCase& c : kQuoteCases) {
    EXPECT_EQ(QuotedInput(c.input), c.quoted) << "input of " << c.input.size() << " bytes";
  }
}

TEST(QuotedInput, AppendsToWhatIsThere) {
  std::string message = "line 7: ";
  AppendQuotedInput(message, "\033x");
  EXPECT_EQ(message, R"(line 7: "\x1bx")");
}

struct CutCase {
  std::string input;
  std::string quoted;
};

TEST(QuotedInput, CutsLongInputAtAWholeCharacter) {
  const std::string fits(kQuotedInputBytes, '1');
  const std::string one_less(kQuotedInputBytes - 1, '1');
  const std::string arabic_digit = "\xD9\xA1";  // two bytes
  std::string escapes;
  for (std::size_t i = 0; i < kQuotedInputBytes; ++i) escapes += "\\x1b";
  const CutCase cases[] = {
      {fits, "\"" + fits + "\""},
      {fits + "2", "\"" + fits + "\"..."},
      {std::string(100000, ' ') + "1/1/2000", "\"" + std::string(kQuotedInputBytes, ' ') + "\"..."},
      // A character that would cross the limit is left out whole.
      {one_less + arabic_digit, "\"" + one_less + "\"..."},
      {one_less + "\xC2", "\"" + one_less + "\\xc2\""},
      // Escapes count the bytes of the input, not of the quote.
      {std::string(kQuotedInputBytes, '\033'), "\"" + escapes + "\""},
      {std::string(kQuotedInputBytes + 1, '\033'), "\"" + escapes + "\"..."},
  };
  for (const CutCase& c : cases) {
    EXPECT_EQ(QuotedInput(c.input), c.quoted) << "input of " << c.input.size() << " bytes";
  }
}

}  // namespace
}  // namespace quorvantel::scripting
