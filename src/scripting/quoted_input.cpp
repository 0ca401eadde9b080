#include "scripting/quoted_input.hpp"

namespace quorvantel::scripting {

namespace {

constexpr std::string_view kCutMark = "...";

// The length of the well-formed UTF-8 sequence of 2 to 4 bytes at the start
// of `text` (no overlong form, no surrogate, nothing above U+10FFFF), with
// its code point in `code`; 0 when there is none.
std::size_t SequenceAt(std::string_view text, char32_t& code) {
  const auto byte = [&](std::size_t index) { return static_cast<unsigned char>(text[index]); };
  const unsigned lead = byte(0);
  std::size_t length;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07u;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t index = 1; index < length; ++index) {
    if ((byte(index) & 0xC0u) != 0x80u) return 0;
    code = (code << 6) | (byte(index) & 0x3Fu);
  }
  if (length == 3 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) return 0;
  if (length == 4 && (code < 0x10000 || code > 0x10FFFF)) return 0;
  return length;
}

// Characters that are text but that a terminal takes as a control, or that
// reorder or break the message around them.
bool EscapedCharacter(char32_t code) {
  return (code >= 0x80 && code <= 0x9F) || code == 0x2028 || code == 0x2029 || code == 0x061C ||
         code == 0x200E || code == 0x200F || (code >= 0x202A && code <= 0x202E) ||
         (code >= 0x2066 && code <= 0x2069);
}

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
    const std::size_t sequence = byte >= 0x80 ? SequenceAt(text.substr(at), code) : 0;
    const std::size_t length = sequence == 0 ? 1 : sequence;
    if (at + length > kQuotedInputBytes) break;
    if (byte == '\\' || byte == '"') {
      into += '\\';
      into += static_cast<char>(byte);
    } else if (byte >= 0x20 && byte < 0x7F) {
      into += static_cast<char>(byte);
    } else if (sequence != 0 && !EscapedCharacter(code)) {
      into.append(text, at, length);
    } else {
      for (std::size_t index = 0; index < length; ++index) {
        AppendEscapedByte(into, static_cast<unsigned char>(text[at + index]));
      }
    }
    at += length;
  }
  into += '"';
  if (at < text.size()) into += kCutMark;
}

std::string QuotedInput(std::string_view text) {
  std::string quoted;
  AppendQuotedInput(quoted, text);
  return quoted;
}

}  // namespace quorvantel::scripting
