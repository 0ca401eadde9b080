/*
 * Copies input into a message one character at a time, sorting each by its first byte or its
 * decoded code point and escaping what must not appear raw.
 */
#include "scripting/quoted_input.hpp"

#include "formats/utf8_text.hpp"

namespace quorvantel::scripting {

namespace {

constexpr std::string_view kCutMark = "...";

void AppendEscapedByte(std::string& into, unsigned char byte) {
  constexpr char kDigits[] = "0123456789abcdef";
  into += '\\';
  into += 'x';
  into += kDigits[byte >> 4];
  into += kDigits[byte & 0x0Fu];
}

}  // namespace

void AppendQuotedInput(std::string& into, std::string_view text) {
  into += '"';
  std::size_t at = 0;
  while (at < text.size()) {
    const unsigned char byte = static_cast<unsigned char>(text[at]);
    char32_t code = 0;
    const std::size_t sequence = byte >= 0x80 ? formats::Utf8SequenceAt(text.substr(at), code) : 0;
    // A byte that begins no valid sequence is taken alone, so the loop always advances.
    const std::size_t length = sequence == 0 ? 1 : sequence;
    // Counts input bytes, not the longer escaped output, before appending, so no character is
    // split: after 63 bytes, a two-byte character would make 65 and ends the quote.
    if (at + length > kQuotedInputBytes) break;
    if (byte == '\\' || byte == '"') {
      into += '\\';
      into += static_cast<char>(byte);
    } else if (byte >= 0x20 && byte < 0x7F) {
      into += static_cast<char>(byte);
    } else if (sequence != 0 && !formats::DisturbsTheLine(code)) {
      into.append(text, at, length);
    } else {
      for (std::size_t index = 0; index < length; ++index) {
        AppendEscapedByte(into, static_cast<unsigned char>(text[at + index]));
      }
    }
    at += length;
  }
  into += '"';
  // Bytes are left over only when the limit ended the loop.
  if (at < text.size()) into += kCutMark;
}

std::string QuotedInput(std::string_view text) {
  std::string quoted;
  AppendQuotedInput(quoted, text);
  return quoted;
}

}  // namespace quorvantel::scripting
