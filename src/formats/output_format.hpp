#pragma once
// The output formats of the scripting form: each turns one conversion into
// its record of the output. A new format is a file of its own that defines
// the format's function, and one line in output_formats.inc.

#include <string>
#include <string_view>
#include <vector>

#include "engine/conversion.hpp"
#include "formats/digit_sets.hpp"
#include "formats/names.hpp"

namespace quorvantel::formats {

// What the command line chose for every format.
struct Style {
  const NameSet* names = &DefaultNameSet();
  // The digits of the text format's dates; the other formats write ASCII.
  const DigitSet* digits = &DefaultDigitSet();
  // With --compare, the names of the calendars compared, in the order of
  // their dates (the columns of the csv header); nullptr otherwise.
  const std::vector<std::string_view>* compared = nullptr;
  // With --after-sunset each Miladi day is its evening: the text formats end
  // the record with the field "evening", json and csv have an after_sunset
  // member and column.
  bool after_sunset = false;
};

// The last field of a text or iso record of an evening.
inline constexpr std::string_view kEveningField = "evening";

// One calendar's Hegira date in a comparison: none where the calendar
// refuses the day.
struct ComparedDate {
  std::string_view calendar;
  bool known = false;
  engine::HegiraDate hegira{};
};

class OutputFormat {
 public:
  virtual ~OutputFormat() = default;

  // Appends the record of `conversion` to `out`: all of it, or nothing when
  // making it ends in a fault. Every member is called from several threads
  // at once.
  virtual void Append(const engine::Conversion& conversion, const Style& style,
                      std::string& out) const = 0;
  void Append(const engine::Conversion& conversion, std::string& out) const {
    Append(conversion, Style{}, out);
  }

  // Appends the records of the Miladi days found for `hegira` (at least
  // one), all of them or none: one record each unless the format groups them.
  virtual void AppendMatches(const engine::HegiraDate& /*hegira*/,
                             const std::vector<engine::Conversion>& matches, const Style& style,
                             std::string& out) const {
    for (const engine::Conversion& match : matches) Append(match, style, out);
  }

  // Appends the record of a day in several calendars: the Miladi date and
  // the weekday of `conversion`, then each calendar's Hegira date. All of it
  // or nothing.
  virtual void AppendComparison(const engine::Conversion& conversion,
                                const std::vector<ComparedDate>& dates, const Style& style,
                                std::string& out) const = 0;

  // Appends what comes before the first record (a header line); most
  // formats have nothing there.
  virtual void AppendHeader(const Style& /*style*/, std::string& /*out*/) const {}

  // Appends the line that stands for `input`, which was refused for
  // `reason`, when every input is to give one line: an empty line unless
  // the format has a record for it.
  virtual void AppendRefusal(std::string_view /*input*/, std::string_view /*reason*/,
                             const Style& /*style*/, std::string& out) const {
    out += '\n';
  }

  // True when the format always gives one line per input, refused or not.
  virtual bool KeepsLines() const { return false; }
};

// The function of each format, one per line of output_formats.inc.
#define QV_OUTPUT_FORMAT(name, function) const OutputFormat& function();
#include "formats/output_formats.inc"
#undef QV_OUTPUT_FORMAT

// The format of that name, or nullptr when there is none.
const OutputFormat* FindOutputFormat(std::string_view name);

// The names of the formats, in the order of output_formats.inc.
std::vector<std::string_view> OutputFormatNames();

// The format of the output when none is named: "text".
const OutputFormat& DefaultOutputFormat();

}  // namespace quorvantel::formats
