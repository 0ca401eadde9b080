// "json": one JSON object a line (JSON Lines). A conversion gives
//   {"miladi":{"day":15,"month":3,"year":2024},"hegira":{"day":5,"month":9,
//    "year":1445},"weekday":"FRIDAY","month":"Ramadan","calendar":"gregorian",
//    "iso":"2024-03-15"}
// and a refused input {"input":"...","error":"..."}; the Miladi days of a
// Hegira date are one object, {"hegira":{...},"matches":[...]}, so that
// every input line gives one output line. A comparison (--compare) gives
// {"miladi":{...},"weekday":"FRIDAY","calendar":"gregorian","iso":"...",
//  "hegira":{"quorvantel":{...},"umm-al-qura":{...},...}}, null for a
// calendar that refuses the day. An evening (--after-sunset) has the
// member "after_sunset":true after "iso".

#include "formats/output_format.hpp"
#include "formats/record_fields.hpp"
#include "formats/utf8_text.hpp"

namespace quorvantel::formats {

namespace {

// Controls, and characters that act on a terminal, are not seen or reorder
// the line around them: written as escapes although JSON would carry most of
// them as they are.
bool Escaped(char32_t code) { return code < 0x20 || code == 0x7F || DisturbsTheLine(code); }

// A JSON string: controls and the characters above as \u escapes, a byte
// that is not part of well-formed UTF-8 as U+FFFD (JSON text is Unicode).
void AppendString(std::string& out, std::string_view text) {
  constexpr char kDigits[] = "0123456789abcdef";
  out += '"';
  std::size_t at = 0;
  while (at < text.size()) {
    const unsigned char byte = static_cast<unsigned char>(text[at]);
    char32_t code = 0;
    const std::size_t length = Utf8SequenceAt(text.substr(at), code);
    if (length == 0) {
      out += "\\ufffd";
      ++at;
      continue;
    }
    if (byte == '"' || byte == '\\') {
      out += '\\';
      out += static_cast<char>(byte);
    } else if (Escaped(code)) {
      // Beyond the first plane as the pair of UTF-16 surrogates JSON spells.
      const auto append_unit = [&](char32_t unit) {
        out += "\\u";
        for (int shift = 12; shift >= 0; shift -= 4) out += kDigits[(unit >> shift) & 0x0Fu];
      };
      if (code >= 0x10000) {
        append_unit(0xD800 + ((code - 0x10000) >> 10));
        append_unit(0xDC00 + ((code - 0x10000) & 0x3FFu));
      } else {
        append_unit(code);
      }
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

  // {"miladi":{...},"weekday":"FRIDAY","calendar":"gregorian","iso":"...",
  //  "hegira":{"quorvantel":{...},"umm-al-qura":null,...}}: one member per
  // calendar, null where it refuses the day.
  void AppendComparison(const engine::Conversion& conversion,
                        const std::vector<ComparedDate>& dates, const Style& style,
                        std::string& out) const override {
    out += "{\"miladi\":";
    AppendDate(out, conversion.miladi);
    out += ",\"weekday\":";
    AppendString(out, WeekdayName(*style.names, conversion.weekday));
    out += ",\"calendar\":";
    AppendString(out, CalendarName(conversion.miladi));
    AppendIso(out, conversion.miladi);
    AppendEvening(style, out);
    out += ",\"hegira\":{";
    for (std::size_t index = 0; index < dates.size(); ++index) {
      if (index > 0) out += ',';
      AppendString(out, dates[index].calendar);
      out += ':';
      if (dates[index].known) {
        AppendDate(out, dates[index].hegira);
      } else {
        out += "null";
      }
    }
    out += "}}\n";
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
    AppendString(out, WeekdayName(*style.names, conversion.weekday));
    out += ",\"month\":";
    const std::string_view month = MonthName(*style.names, conversion.hegira);
    if (month.empty()) {
      out += "null";
    } else {
      AppendString(out, month);
    }
    out += ",\"calendar\":";
    AppendString(out, CalendarName(conversion.miladi));
    AppendIso(out, conversion.miladi);
    AppendEvening(style, out);
    out += '}';
  }

  static void AppendEvening(const Style& style, std::string& out) {
    if (style.after_sunset) out += ",\"after_sunset\":true";
  }

  // The Miladi day in ISO 8601, null when it is no real day.
  static void AppendIso(std::string& out, const engine::MiladiDate& miladi) {
    out += ",\"iso\":";
    if (!HasIsoDate(miladi)) {
      out += "null";
      return;
    }
    out += '"';
    AppendIsoMiladiDate(out, miladi);
    out += '"';
  }
};

}  // namespace

const OutputFormat& JsonFormat() {
  static const JsonLines format;
  return format;
}

}  // namespace quorvantel::formats
