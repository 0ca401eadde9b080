// "csv": comma-separated values after a header line,
//   miladi,weekday,hegira,month,calendar,error
// the dates as YYYY-MM-DD. A refused input (with --keep-lines) gives a row
// with only the error. Fields holding a comma, a quote or a line break are
// quoted, a quote inside doubled. A comparison (--compare) has a column per
// calendar instead of hegira and month,
//   miladi,weekday,calendar,quorvantel,umm-al-qura,...,error
// empty where a calendar refuses the day. With --after-sunset a column
// after_sunset comes before error, "true" in every converted row.

#include "formats/output_format.hpp"
#include "formats/record_fields.hpp"

namespace quorvantel::formats {

namespace {

constexpr std::string_view kHeader = "miladi,weekday,hegira,month,calendar";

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

void AppendEvening(const Style& style, std::string& out) {
  if (style.after_sunset) out += ",true";
}

class CommaSeparated final : public OutputFormat {
 public:
  void Append(const engine::Conversion& conversion, const Style& style,
              std::string& out) const override {
    AppendIsoMiladiDate(out, conversion.miladi);
    out += ',';
    AppendField(out, WeekdayName(*style.names, conversion.weekday));
    out += ',';
    AppendIsoDate(out, conversion.hegira);
    out += ',';
    AppendField(out, MonthName(*style.names, conversion.hegira));
    out += ',';
    out += CalendarName(conversion.miladi);
    AppendEvening(style, out);
    out += ",\n";
  }

  void AppendComparison(const engine::Conversion& conversion,
                        const std::vector<ComparedDate>& dates, const Style& style,
                        std::string& out) const override {
    AppendIsoMiladiDate(out, conversion.miladi);
    out += ',';
    AppendField(out, WeekdayName(*style.names, conversion.weekday));
    out += ',';
    out += CalendarName(conversion.miladi);
    for (const ComparedDate& date : dates) {
      out += ',';
      if (date.known) AppendIsoDate(out, date.hegira);
    }
    AppendEvening(style, out);
    out += ",\n";
  }

  void AppendHeader(const Style& style, std::string& out) const override {
    if (style.compared == nullptr) {
      out += kHeader;
    } else {
      out += "miladi,weekday,calendar";
      for (const std::string_view name : *style.compared) {
        out += ',';
        AppendField(out, name);
      }
    }
    if (style.after_sunset) out += ",after_sunset";
    out += ",error\n";
  }

  void AppendRefusal(std::string_view /*input*/, std::string_view reason, const Style& style,
                     std::string& out) const override {
    out += style.compared == nullptr ? std::string_view(",,,,,") : std::string_view(",,,");
    if (style.compared != nullptr) out.append(style.compared->size(), ',');
    if (style.after_sunset) out += ',';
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
