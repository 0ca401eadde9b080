// "text": the three texts the form shows, the Miladi date, the weekday name
// and the Hegira date, separated by tabs, one line per conversion. With a
// set of names chosen, the weekday is named from it and the Hegira month's
// name follows in a fourth field. An evening (--after-sunset) ends the line
// with the field "evening". With a set of digits chosen, the dates are
// written in its digits.

#include <algorithm>
#include <string>
#include <string_view>

#include "formats/digit_sets.hpp"
#include "formats/form_texts.hpp"
#include "formats/output_format.hpp"
#include "numbers/date_text.hpp"

namespace quorvantel::formats {

namespace {

class TabSeparatedTexts final : public OutputFormat {
 public:
  void Append(const engine::Conversion& conversion, const Style& style,
              std::string& out) const override {
    const bool named = !style.names->form;
    const std::string_view weekday = named ? WeekdayName(*style.names, conversion.weekday)
                                           : texts_.WeekdayText(conversion.weekday);
    const std::string_view month = named ? MonthName(*style.names, conversion.hegira) : "";
    // The record is written straight into room made for the longest one and
    // the room then cut to what it took; when making a text fails (out of
    // memory) the room goes again, so the record is all there or not at all.
    const std::size_t at = out.size();
    out.resize(at + 2 * numbers::kLongestDateText + weekday.size() + month.size() +
               kEveningField.size() + 5);
    try {
      char* put = out.data() + at;
      put += texts_.PutMiladiText(put, conversion.miladi);
      *put++ = '\t';
      put = std::copy(weekday.begin(), weekday.end(), put);
      *put++ = '\t';
      put += texts_.PutHegiraText(put, conversion.hegira);
      if (named) {
        *put++ = '\t';
        put = std::copy(month.begin(), month.end(), put);
      }
      if (style.after_sunset) {
        *put++ = '\t';
        put = std::copy(kEveningField.begin(), kEveningField.end(), put);
      }
      *put++ = '\n';
      out.resize(static_cast<std::size_t>(put - out.data()));
      if (style.digits != &DefaultDigitSet()) {
        // The names and the field "evening" hold no digits: only the dates
        // change.
        const std::string record = out.substr(at);
        out.resize(at);
        AppendInDigits(out, record, *style.digits);
      }
    } catch (...) {
      out.resize(at);
      throw;
    }
  }

  // "15/03/2024<TAB>FRIDAY<TAB>quorvantel=05/09/1445<TAB>civil=05/09/1445...",
  // "-" for a calendar that refuses the day.
  void AppendComparison(const engine::Conversion& conversion,
                        const std::vector<ComparedDate>& dates, const Style& style,
                        std::string& out) const override {
    std::string line = InDigits(texts_.MiladiText(conversion.miladi), *style.digits);
    line += '\t';
    line += style.names->form ? texts_.WeekdayText(conversion.weekday)
                              : WeekdayName(*style.names, conversion.weekday);
    for (const ComparedDate& date : dates) {
      line += '\t';
      line += date.calendar;
      line += '=';
      if (date.known) {
        line += InDigits(texts_.HegiraText(date.hegira), *style.digits);
      } else {
        line += '-';
      }
    }
    if (style.after_sunset) {
      line += '\t';
      line += kEveningField;
    }
    line += '\n';
    out += line;
  }

 private:
  FormTexts texts_;
};

}  // namespace

const OutputFormat& TextFormat() {
  static const TabSeparatedTexts format;
  return format;
}

}  // namespace quorvantel::formats
