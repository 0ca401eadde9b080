#pragma once
// Converting the DATEs of the scripting forms one by one into result lines
// and messages, kept in order so that they can be written out later, and by
// several converters side by side.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/conversion.hpp"
#include "formats/output_format.hpp"
#include "scripting/after_sunset.hpp"
#include "scripting/date_rules.hpp"

namespace quorvantel::scripting {

struct CalendarEntry;
class CalendarConversion;

enum class Direction { kToHegira, kFromHegira };

// How the DATEs are read, converted and written.
struct ConversionSettings {
  ConversionSettings(Direction chosen = Direction::kToHegira) : direction(chosen) {}  // NOLINT

  Direction direction;
  const formats::OutputFormat* format = &formats::DefaultOutputFormat();  // lives for ever
  formats::Style style;
  // DATEs are read as the form reads entries: any numbers, rolled over into
  // neighbouring months and years; otherwise only real days in the range.
  bool lenient = false;
  // A refused DATE gives a line too, so that every DATE gives one.
  bool keep_lines = false;
  // Days added to the Hegira date (1: each day gets the Hegira date of the
  // day after, with its own weekday); from -kMostAdjust to kMostAdjust.
  int adjust = 0;
  // A Miladi DATE is its evening, after the sunset that begins the next
  // Hegira day: it gets the Hegira date of the day after, with its own
  // weekday (after_sunset.hpp); a Hegira date gets the evening it begins on.
  bool after_sunset = false;
  // The calendar of the Hegira dates (hegira_calendar.hpp): nullptr for the
  // reckoning, the default, converted by the engine itself.
  const CalendarEntry* calendar = nullptr;
  // Each date in every calendar, side by side (the format's comparison).
  bool compare = false;
  // Where ICU's calendars load ICU from; nullptr: kIcuLibrary.
  const char* icu_library = nullptr;

  bool KeepsLines() const { return keep_lines || format->KeepsLines(); }
  // The days from a Miladi day to the day whose Hegira date it gets.
  int Shift() const { return HegiraShift(adjust, after_sunset); }
};

// Result lines, and the messages for DATEs that did not convert, each message
// placed at the length the results had when it arose.
struct ConvertedLines {
  struct Message {
    std::size_t at;
    std::string text;  // without the program name and the line feed
  };
  std::string results;
  std::vector<Message> messages;

  void Clear() {
    results.clear();
    messages.clear();
  }
};

// The DATE "today": the local calendar day.
inline constexpr std::string_view kToday = "today";
engine::MiladiDate LocalToday();

// The settings' format must outlive the converter.
class LineConverter {
 public:
  explicit LineConverter(const ConversionSettings& settings = {});
  ~LineConverter();
  LineConverter(const LineConverter&) = delete;
  LineConverter& operator=(const LineConverter&) = delete;

  // Why the calendars chosen convert nothing (ICU could not be loaded), in
  // one line; empty when they do.
  std::string problem() const;

  // Converts one DATE; `line_number` names the line of standard input in a
  // message, 0 marks a command-line argument.
  void Convert(std::string_view text, unsigned long line_number, ConvertedLines& into);

  // The Hegira date of `miladi` with the settings' adjustment and evening;
  // the weekday and the Miladi date are those of `miladi` itself.
  engine::Conversion ToHegira(const engine::MiladiDate& miladi);
  // The conversions of every Miladi day whose Hegira date, with the
  // settings' adjustment and evening, is `hegira`; unless lenient, only
  // days in range (and, for an evening, the day after it too).
  std::vector<engine::Conversion> FromHegira(const engine::HegiraDate& hegira);

  // Converts the fields of a DATE other than "today" as Convert does, in the
  // settings' calendar and direction: the conversions into `found` (one
  // towards the Hegira calendar, every match back), or why there is none.
  std::string Convert(const engine::DateTriple& date, std::vector<engine::Conversion>& found);
  // Convert for settings towards the Hegira calendar, with no vector: its
  // one conversion, `reason` left empty, or why there is none in `reason`
  // (the conversion then all zeros). For a date after another, as arrays
  // are converted.
  engine::Conversion ConvertToHegira(const engine::DateTriple& date, std::string& reason);

 private:
  // Why `date` is not taken unless lenient, by the reckoning; empty when it is.
  std::string Problem(const engine::DateTriple& date) const;
  // Why the evening of `miladi`, a day in range, is refused (converting to
  // Hegira) or not given (from Hegira): the day after it is beyond the
  // range. Empty when it is not, or without after_sunset.
  std::string EveningProblem(const engine::MiladiDate& miladi, Direction direction) const;
  // Convert for another calendar than the reckoning, or with compare.
  void ConvertThroughCalendars(std::string_view text, unsigned long line_number,
                               ConvertedLines& into);
  // Why FromHegira found nothing: no Miladi date has the Hegira date, or
  // those that have it are out of step or outside the range.
  std::string_view NoMatchReason() const;
  // Why a Miladi date is refused for being out of step (out_of_step.hpp);
  // empty when it is not, when lenient or when converting from Hegira.
  std::string StepProblem(const engine::DateTriple& date) const;
  // StepProblem of a civil day in range, read already: `shifted` is its day
  // count plus the settings' shift.
  std::string StepProblemOf(int shifted) const;
  void Refuse(std::string_view text, unsigned long line_number, std::string_view reason,
              ConvertedLines& into);

  ConversionSettings settings_;
  // The settings' calendar is the reckoning, converted here.
  bool reckoning_;
  engine::Converter converter_;
  std::string matches_;
  // With another calendar or compare; nullptr for the reckoning alone.
  std::unique_ptr<CalendarConversion> calendars_;
  std::vector<engine::Conversion> found_;
  std::string dropped_;  // why FromHegira dropped a match, the first time
  std::vector<formats::ComparedDate> compared_;
};

}  // namespace quorvantel::scripting
