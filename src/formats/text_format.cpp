// "text": the three texts the form shows, the Miladi date, the weekday name
// and the Hegira date, separated by tabs, one line per conversion. With a
// set of names chosen, the weekday is named from it and the Hegira month's
// name follows in a fourth field.

#include "formats/form_texts.hpp"
#include "formats/output_format.hpp"

namespace quorvantel::formats {

namespace {

class TabSeparatedTexts final : public OutputFormat {
 public:
  void Append(const engine::Conversion& conversion, const Style& style,
              std::string& out) const override {
    // Both date texts are made before anything is appended.
    const std::string miladi = texts_.MiladiText(conversion.miladi);
    const std::string hegira = texts_.HegiraText(conversion.hegira);
    out += miladi;
    out += '\t';
    out += style.names == NameSet::kForm ? texts_.WeekdayText(conversion.weekday)
                                         : WeekdayName(style.names, conversion.weekday);
    out += '\t';
    out += hegira;
    if (style.names != NameSet::kForm) {
      out += '\t';
      out += MonthName(style.names, conversion.hegira);
    }
    out += '\n';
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
