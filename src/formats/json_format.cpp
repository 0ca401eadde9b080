// "json": one JSON object a line (JSON Lines). A conversion gives
//   {"miladi":{"day":15,"month":3,"year":2024},"hegira":{"day":5,"month":9,
//    "year":1445},"weekday":"FRIDAY","month":"Ramadan","calendar":"gregorian"}
// and a refused input {"input":"...","error":"..."}; the Miladi days of a
// Hegira date are one object, {"hegira":{...},"matches":[...]}, so that
// every input line gives one output line.

#include "formats/output_format.hpp"
#include "formats/record_fields.hpp"

namespace quorvantel::formats {

namespace {

// The length of the well-formed UTF-8 sequence at the start of `text`, with
// its code point in `code`; 0 when there is none.
std::size_t Utf8Length(std::string_view text, unsigned& code) {
  const auto byte = [&](std::size_t index) { return static_cast<unsigned char>(text[index]); };
  const unsigned lead = byte(0);
  std::size_t length;
  code = lead;
  if (lead < 0x80) return 1;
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

// Characters a terminal could take as a control, or that reorder the line
// around them: written as escapes although JSON would carry them as they are.
bool Escaped(unsigned code) {
  return code < 0x20 || (code >= 0x7F && code <= 0x9F) || code == 0x2028 || code == 0x2029 ||
         code == 0x061C || code == 0x200E || code == 0x200F || (code >= 0x202A && code <= 0x202E) ||
         (code >= 0x2066 && code <= 0x2069);
}

// A JSON string: controls and the characters above as \u escapes, a byte
// that is not part of well-formed UTF-8 as U+FFFD (JSON text is Unicode).
void AppendString(std::string& out, std::string_view text) {
  constexpr char kDigits[] = "0123456789abcdef";
  out += '"';
  std::size_t at = 0;
  while (at < text.size()) {
    const unsigned char byte = static_cast<unsigned char>(text[at]);
    unsigned code = 0;
    const std::size_t length = Utf8Length(text.substr(at), code);
    if (length == 0) {
      out += "\\ufffd";
      ++at;
      continue;
    }
    if (byte == '"' || byte == '\\') {
      out += '\\';
      out += static_cast<char>(byte);
    } else if (Escaped(code)) {
      out += "\\u";
      for (int shift = 12; shift >= 0; shift -= 4) out += kDigits[(code >> shift) & 0x0Fu];
    } else {
      out.append(text, at, length);
    }
    at += length;
  }
  out += '"';
}

void AppendDate(std::string& out, const engine::DateTriple& date) {
  out += "{\"day\":";
  AppendNumber(out, date.day);
  out += ",\"month\":";
  AppendNumber(out, date.month);
  out += ",\"year\":";
  AppendNumber(out, date.year);
  out += '}';
}

class JsonLines final : public OutputFormat {
 public:
  void Append(const engine::Conversion& conversion, const Style& style,
              std::string& out) const override {
    AppendObject(conversion, style, out);
    out += '\n';
  }

  // One line for the Hegira date however many days have it:
  // {"hegira":{...},"matches":[{conversion},...]}.
  void AppendMatches(const engine::HegiraDate& hegira,
                     const std::vector<engine::Conversion>& matches, const Style& style,
                     std::string& out) const override {
    out += "{\"hegira\":";
    AppendDate(out, hegira);
    out += ",\"matches\":[";
    for (std::size_t index = 0; index < matches.size(); ++index) {
      if (index > 0) out += ',';
      AppendObject(matches[index], style, out);
    }
    out += "]}\n";
  }

  void AppendRefusal(std::string_view input, std::string_view reason, const Style& /*style*/,
                     std::string& out) const override {
    out += "{\"input\":";
    AppendString(out, input);
    out += ",\"error\":";
    AppendString(out, reason);
    out += "}\n";
  }

  bool KeepsLines() const override { return true; }

 private:
  static void AppendObject(const engine::Conversion& conversion, const Style& style,
                           std::string& out) {
    out += "{\"miladi\":";
    AppendDate(out, conversion.miladi);
    out += ",\"hegira\":";
    AppendDate(out, conversion.hegira);
    out += ",\"weekday\":";
    AppendString(out, WeekdayName(style.names, conversion.weekday));
    out += ",\"month\":";
    const std::string_view month = MonthName(style.names, conversion.hegira);
    if (month.empty()) {
      out += "null";
    } else {
      AppendString(out, month);
    }
    out += ",\"calendar\":";
    AppendString(out, CalendarName(conversion.miladi));
    out += '}';
  }
};

}  // namespace

const OutputFormat& JsonFormat() {
  static const JsonLines format;
  return format;
}

}  // namespace quorvantel::formats
