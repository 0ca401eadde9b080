// "iso": the Miladi date, the weekday name and the Hegira date separated by
// tabs, the dates as YYYY-MM-DD; with a set of names chosen, the Hegira
// month's name follows in a fourth field. A comparison gives the text
// format's line with the dates as YYYY-MM-DD. An evening (--after-sunset)
// ends the line with the field "evening".

#include "formats/output_format.hpp"
#include "formats/record_fields.hpp"

namespace quorvantel::formats {

namespace {

class IsoDates final : public OutputFormat {
 public:
  void Append(const engine::Conversion& conversion, const Style& style,
              std::string& out) const override {
    AppendIsoMiladiDate(out, conversion.miladi);
    out += '\t';
    out += WeekdayName(*style.names, conversion.weekday);
    out += '\t';
    AppendIsoDate(out, conversion.hegira);
    if (!style.names->form) {
      out += '\t';
      out += MonthName(*style.names, conversion.hegira);
    }
    AppendEvening(style, out);
    out += '\n';
  }

  // The text format's comparison with the dates as YYYY-MM-DD.
  void AppendComparison(const engine::Conversion& conversion,
                        const std::vector<ComparedDate>& dates, const Style& style,
                        std::string& out) const override {
    AppendIsoMiladiDate(out, conversion.miladi);
    out += '\t';
    out += WeekdayName(*style.names, conversion.weekday);
    for (const ComparedDate& date : dates) {
      out += '\t';
      out += date.calendar;
      out += '=';
      if (date.known) {
        AppendIsoDate(out, date.hegira);
      } else {
        out += '-';
      }
    }
    AppendEvening(style, out);
    out += '\n';
  }

 private:
  static void AppendEvening(const Style& style, std::string& out) {
    if (!style.after_sunset) return;
    out += '\t';
    out += kEveningField;
  }
};

}  // namespace

const OutputFormat& IsoFormat() {
  static const IsoDates format;
  return format;
}

}  // namespace quorvantel::formats
