/*
 * Turns DATE texts into tab-separated lines from ICU's calendars, with refusals going to the error
 * stream. RunCalendarLines stops early if the calendars have a problem, then gives each operand,
 * or each line of standard input for "-", to a CalendarRun. That passes the text to
 * CalendarLines::Convert, which appends a result line or a message to a ConvertedLines. Results
 * wait in one buffer until a message, a wait for input, its size or the end flushes them, which
 * keeps both streams in order. After a failed write, no further DATE is converted.
 */
#include "scripting/calendar_lines.hpp"

#include "engine/error_messages.hpp"
#include "engine/fault.hpp"
#include "scripting/date_fields.hpp"
#include "scripting/line_source.hpp"
#include "scripting/quoted_input.hpp"
#include "scripting/stream_output.hpp"

namespace quorvantel::scripting {

namespace {

constexpr std::string_view kWholeDates = "ICU's calendars take whole dates";
constexpr std::string_view kOurName = "quorvantel";

engine::DateTriple TripleOf(const WholeDate& date) {
  return {static_cast<engine::Real>(date.day), static_cast<engine::Real>(date.month),
          static_cast<engine::Real>(date.year)};
}

// Records the length of the results so far with the message, so that CalendarRun::Emit can print
// it after exactly those results. Line number 0 leaves out the "line N: " prefix.
void Refuse(std::string_view text, unsigned long line_number, std::string_view reason,
            ConvertedLines& into) {
  std::string message;
  if (line_number != 0) message += "line " + std::to_string(line_number) + ": ";
  AppendQuotedInput(message, text);
  message += ": ";
  message += reason;
  into.messages.push_back({into.results.size(), std::move(message)});
}

}  // namespace

CalendarLines::CalendarLines(std::optional<IcuCalendar> calendar, Direction direction,
                             const char* icu_library)
    : calendar_(calendar), direction_(direction), calendars_(icu_library) {}

void CalendarLines::Convert(std::string_view text, unsigned long line_number,
                            ConvertedLines& into) {
  DateFieldsReading reading = ReadDateFields(text);
  const std::size_t first = text.find_first_not_of(" \t");
  const std::size_t last = text.find_last_not_of(" \t");
  // The word has no slash, so the reading above has refused it; both its ok and its date are
  // replaced below. The test for npos comes first because substr would throw on a text that is
  // empty or all blanks.
  if (first != std::string_view::npos && text.substr(first, last - first + 1) == kToday) {
    if (direction_ != Direction::kToHegira) {
      return Refuse(text, line_number, "\"today\" is a Miladi date", into);
    }
    reading.ok = true;
    reading.date = LocalToday();
  }
  if (!reading.ok) return Refuse(text, line_number, reading.reason, into);
  try {
    if (!calendar_) {
      // The fields go to the engine as read, before the check for a whole date, which only ICU's
      // calendars need.
      AppendComparison(converter_.Convert(reading.date), into);
      return;
    }
    const std::optional<WholeDate> date =
        WholeDateOf(reading.date.day, reading.date.month, reading.date.year);
    if (!date) return Refuse(text, line_number, kWholeDates, into);
    if (direction_ == Direction::kToHegira) {
      const IcuReading hegira = calendars_.HegiraOf(*calendar_, *date);
      if (!hegira.ok) return Refuse(text, line_number, hegira.reason, into);
      AppendLine(*date, hegira.date, into);
    } else {
      const IcuReading miladi = calendars_.MiladiOf(*calendar_, *date);
      if (!miladi.ok) return Refuse(text, line_number, miladi.reason, into);
      // Here the DATE read is the Hegira side and the answer the Miladi one; the columns stay in
      // the same order in both directions.
      AppendLine(miladi.date, *date, into);
    }
  } catch (const Fault& fault) {
    Refuse(text, line_number, MessageText(fault.number()), into);
  }
}

void CalendarLines::AppendLine(const WholeDate& miladi, const WholeDate& hegira,
                               ConvertedLines& into) {
  const engine::MiladiDate miladi_date = TripleOf(miladi);
  // The weekday is the program's, from the Miladi date alone.
  const engine::Weekday weekday = converter_.Convert(miladi_date).weekday;
  std::string line = texts_.MiladiText(miladi_date);
  line += '\t';
  line += texts_.WeekdayText(weekday);
  line += '\t';
  line += texts_.HegiraText(TripleOf(hegira));
  line += '\t';
  line += IcuCalendarName(*calendar_);
  line += '\n';
  // Appended in one piece at the end, so a Fault thrown earlier leaves no partial line before its
  // message.
  into.results += line;
}

void CalendarLines::AppendComparison(const engine::Conversion& ours, ConvertedLines& into) {
  std::string line = texts_.MiladiText(ours.miladi);
  line += '\t';
  line += texts_.WeekdayText(ours.weekday);
  line += '\t';
  line += kOurName;
  line += '=';
  line += texts_.HegiraText(ours.hegira);
  const std::optional<WholeDate> miladi =
      WholeDateOf(ours.miladi.day, ours.miladi.month, ours.miladi.year);
  for (const IcuCalendar calendar : kIcuCalendars) {
    line += '\t';
    line += IcuCalendarName(calendar);
    line += '=';
    // Without a whole date each calendar still gets its field, as "-", so every comparison line
    // has the same number of columns.
    const IcuReading hegira =
        miladi ? calendars_.HegiraOf(calendar, *miladi) : IcuReading{false, {}, kWholeDates};
    if (hegira.ok) {
      line += texts_.HegiraText(TripleOf(hegira.date));
    } else {
      line += '-';
    }
  }
  line += '\n';
  into.results += line;
}

namespace {

// Writes the lines to `out` as they are made and the messages to `err` after
// the lines before them.
class CalendarRun {
 public:
  CalendarRun(CalendarLines& lines, std::FILE* out, std::FILE* err)
      : lines_(lines), out_(out), err_(err) {}

  void Argument(std::string_view text) { Emit(text, 0); }

  void Stream(std::FILE* in) {
    LineSource source(in, &CalendarRun::BeforeWait, this);
    InputLine line;
    unsigned long number = 0;
    while (!write_failed_ && source.Next(line)) {
      // Lines that are too long count as well, so the numbers in messages match the input. The
      // count restarts for each "-" operand.
      ++number;
      if (line.too_long) {
        Message("line " + std::to_string(number) + ": " + std::to_string(line.length) +
                " bytes: longer than " + std::to_string(kLongestLine) + " bytes, skipped");
        continue;
      }
      Emit(line.text, number);
    }
    if (source.failed()) {
      Flush();
      Message("standard input: " + std::string(SystemReason(source.error())));
    }
  }

  void Flush() {
    if (write_failed_) return;
    int error = 0;
    write_failed_ = !WriteWhole(out_, pending_, error);
    pending_.clear();
    if (write_failed_) {
      any_failed_ = true;
      WriteMessage(err_, {"standard output: ", SystemReason(error)});
    }
  }

  bool write_failed() const { return write_failed_; }
  bool any_failed() const { return any_failed_; }

 private:
  static void BeforeWait(void* context) { static_cast<CalendarRun*>(context)->Flush(); }

  void Emit(std::string_view text, unsigned long number) {
    converted_.Clear();
    lines_.Convert(text, number, converted_);
    // Message offsets must not decrease, or the unsigned subtraction wraps. With 60 bytes of
    // results and a message at 25, bytes 0 to 24 go out, then the message, then the other 35.
    std::size_t written = 0;
    for (const ConvertedLines::Message& message : converted_.messages) {
      pending_.append(converted_.results, written, message.at - written);
      written = message.at;
      Message(message.text);
    }
    pending_.append(converted_.results, written);
    if (pending_.size() >= (1 << 16)) Flush();
  }

  void Message(const std::string& text) {
    any_failed_ = true;
    // Flushing may itself fail and report that; this message is then dropped, leaving the output
    // failure as the last one.
    Flush();
    if (!write_failed_) WriteMessage(err_, {text});
  }

  CalendarLines& lines_;
  std::FILE* out_;
  std::FILE* err_;
  ConvertedLines converted_;
  std::string pending_;
  bool any_failed_ = false;
  bool write_failed_ = false;
};

}  // namespace

int RunCalendarLines(std::optional<IcuCalendar> calendar, Direction direction,
                     const std::vector<std::string_view>& operands, std::FILE* in, std::FILE* out,
                     std::FILE* err, const char* icu_library) {
  CalendarLines lines(calendar, direction, icu_library);
  if (const std::string problem = lines.problem(); !problem.empty()) {
    WriteMessage(err, {problem});
    return 1;
  }
  CalendarRun run(lines, out, err);
  for (const std::string_view operand : operands) {
    if (run.write_failed()) break;
    if (operand == "-") {
      run.Stream(in);
    } else {
      run.Argument(operand);
    }
  }
  // Must come before the status is read, since this last write can still set any_failed_.
  run.Flush();
  return run.any_failed() ? 1 : 0;
}

}  // namespace quorvantel::scripting
