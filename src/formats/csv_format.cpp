// "csv": comma-separated values after a header line,
//   miladi,weekday,hegira,month,calendar,error
// the dates as YYYY-MM-DD. A refused input (with --keep-lines) gives a row
// with only the error. Fields holding a comma, a quote or a line break are
// quoted, a quote inside doubled.

#include "formats/output_format.hpp"
#include "formats/record_fields.hpp"

namespace quorvantel::formats {

namespace {

constexpr std::string_view kHeader = "miladi,weekday,hegira,month,calendar,error\n";

void AppendField(std::string& out, std::string_view field) {
  if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
    out += field;
    return;
  }
  out += '"';
  for (const char c : field) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

class CommaSeparated final : public OutputFormat {
 public:
  void Append(const engine::Conversion& conversion, const Style& style,
              std::string& out) const override {
    AppendIsoDate(out, conversion.miladi);
    out += ',';
    AppendField(out, WeekdayName(*style.names, conversion.weekday));
    out += ',';
    AppendIsoDate(out, conversion.hegira);
    out += ',';
    AppendField(out, MonthName(*style.names, conversion.hegira));
    out += ',';
    out += CalendarName(conversion.miladi);
    out += ",\n";
  }

  void AppendHeader(const Style& /*style*/, std::string& out) const override { out += kHeader; }

  void AppendRefusal(std::string_view /*input*/, std::string_view reason, const Style& /*style*/,
                     std::string& out) const override {
    out += ",,,,,";
    AppendField(out, reason);
    out += "\n";
  }
};

}  // namespace

const OutputFormat& CsvFormat() {
  static const CommaSeparated format;
  return format;
}

}  // namespace quorvantel::formats
