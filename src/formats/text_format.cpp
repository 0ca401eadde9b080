// "text": the three texts the form shows, the Miladi date, the weekday name
// and the Hegira date, separated by tabs, one line per conversion.

#include "formats/form_texts.hpp"
#include "formats/output_format.hpp"

namespace quorvantel::formats {

namespace {

class TabSeparatedTexts final : public OutputFormat {
 public:
  void Append(const engine::Conversion& conversion, std::string& out) const override {
    // Both date texts are made before anything is appended.
    const std::string miladi = texts_.MiladiText(conversion.miladi);
    const std::string hegira = texts_.HegiraText(conversion.hegira);
    out += miladi;
    out += '\t';
    out += texts_.WeekdayText(conversion.weekday);
    out += '\t';
    out += hegira;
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
