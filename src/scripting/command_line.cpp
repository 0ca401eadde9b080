#include "scripting/command_line.hpp"

#include <algorithm>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/error_messages.hpp"
#include "base/fault.hpp"
#include "scripting/calendar_conversion.hpp"
#include "scripting/line_conversion.hpp"
#include "scripting/month_view.hpp"
#include "scripting/options.hpp"
#include "scripting/quoted_input.hpp"
#include "scripting/stream_output.hpp"
#include "version.hpp"

namespace quorvantel::scripting {

namespace {

constexpr std::string_view kVersionLine = "quorvantel " QUORVANTEL_VERSION_TEXT "\n";
constexpr std::string_view kOutOfMemory = "Out of memory";
constexpr std::size_t kFlushThreshold = 1 << 16;
// More workers than this gain nothing over the one thread that reads the
// lines and writes the results, and each costs a converter.
constexpr unsigned kMostWorkers = 64;

constexpr std::string_view kUsageHead =
    "Usage: quorvantel                        the interactive form\n"
    "       quorvantel [OPTION]... [DATE]...  convert DATEs (none: today)\n"
    "       quorvantel [OPTION]... -          convert DATEs read from standard input\n"
    "A DATE is day/month/year, each field a number as the form reads it, YYYY-MM-DD\n"
    "(ISO 8601) or \"today\"; \"-\" reads DATEs from standard input, one per line, and\n"
    "\"--\" ends the options. Options, written --name=VALUE or --name VALUE:\n";
constexpr std::string_view kUsageTail =
    "By default each line holds the Miladi date, the weekday and the Hegira date,\n"
    "separated by tabs. Exit status: 0 all converted, 1 some failed, 2 usage error.\n"
    "More in the manual: man quorvantel, or man -l docs/quorvantel.1 in the sources.\n";

std::string Usage() {
  std::string usage(kUsageHead);
  usage += OptionHelp();
  usage += kUsageTail;
  return usage;
}

// Results are collected here and written in large blocks. Messages go to the
// error stream only after the results before them are out, so that a reader
// of both streams sees them in order.
class Session {
 public:
  Session(const ConversionSettings& conversion, const BatchSettings& settings, std::FILE* out,
          std::FILE* err)
      : conversion_(conversion),
        converter_(conversion),
        batch_(conversion, WorkerCount(settings.workers), settings.limits),
        longest_line_(settings.longest_line),
        out_(out),
        err_(err) {
    pending_.reserve(2 * kFlushThreshold);
  }

  // What the format puts before the first record.
  void Start() { conversion_.format->AppendHeader(conversion_.style, pending_); }

  void ConvertArgument(std::string_view text) {
    converted_.Clear();
    converter_.Convert(text, 0, converted_);
    Emit(converted_);
  }

  void ConvertStream(std::FILE* in) {
    LineSource source(in, &Session::BeforeWait, this, longest_line_);
    InputLine line;
    while (!write_failed_ && source.Next(line)) {
      ++lines_read_;
      if (line.too_long) {
        FinishBatches();
        const std::string reason = std::to_string(line.length) + " bytes: longer than " +
                                   std::to_string(longest_line_) + " bytes, skipped";
        Report("line " + std::to_string(lines_read_) + ": " + reason);
        if (conversion_.KeepsLines()) {
          conversion_.format->AppendRefusal({}, reason, conversion_.style, pending_);
        }
        continue;
      }
      batch_.Add(line.text, lines_read_);
      if (batch_.full()) batch_.Convert(emit_);
    }
    FinishBatches();
    if (source.failed()) {
      any_failed_ = true;
      Flush();
      WriteMessage(err_, {"standard input: ", SystemReason(source.error())});
    }
  }

  // Writes the results collected so far. Does not allocate.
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

  // After memory ran out: what was converted is written, then the message.
  void ReportOutOfMemory() {
    any_failed_ = true;
    Flush();
    WriteMessage(err_, {kOutOfMemory});
  }

  bool any_failed() const { return any_failed_; }
  bool write_failed() const { return write_failed_; }

 private:
  static unsigned WorkerCount(unsigned chosen) {
    return chosen != 0 ? chosen : std::min(UsableProcessors(), kMostWorkers);
  }

  // Reading is about to wait for the writer of the input: everything read so
  // far is converted and written out first.
  static void BeforeWait(void* context) {
    Session& session = *static_cast<Session*>(context);
    session.FinishBatches();
    session.Flush();
  }

  // Once the output has failed nothing more is converted; a batch still with
  // the workers is given up when the session ends.
  void FinishBatches() {
    if (!write_failed_) batch_.Finish(emit_);
  }

  void Emit(const ConvertedLines& converted) {
    if (write_failed_) return;
    std::size_t written = 0;
    for (const ConvertedLines::Message& message : converted.messages) {
      pending_.append(converted.results, written, message.at - written);
      written = message.at;
      Report(message.text);
    }
    pending_.append(converted.results, written);
    if (pending_.size() >= kFlushThreshold) Flush();
  }

  // The message after the results before it; once the output has failed,
  // that failure is the last message.
  void Report(std::string_view message) {
    any_failed_ = true;
    Flush();
    if (!write_failed_) WriteMessage(err_, {message});
  }

  ConversionSettings conversion_;
  LineConverter converter_;
  ConvertedLines converted_;
  ParallelBatch batch_;
  std::size_t longest_line_;
  // What the batches hand their results to.
  struct EmitInto {
    Session* session;
    void operator()(const ConvertedLines& converted) const { session->Emit(converted); }
  } emit_{this};
  std::FILE* out_;
  std::FILE* err_;
  std::string pending_;
  unsigned long lines_read_ = 0;
  bool any_failed_ = false;
  bool write_failed_ = false;
};

// The problem in one line and where the help is.
int UsageError(std::FILE* err, std::string_view problem) {
  WriteMessage(err, {problem});
  int ignored = 0;
  WriteWhole(err, "Try 'quorvantel --help' for more information.\n", ignored);
  return kStatusUsageError;
}

}  // namespace

int RefuseClosedOutput(std::FILE* err) {
  WriteMessage(err, {"standard output is closed"});
  return kStatusSomeFailed;
}

int RunCommandLine(int argc, char** argv, std::FILE* in, std::FILE* out, std::FILE* err) {
  return RunCommandLine(argc, argv, in, out, err, BatchSettings{});
}

int RunCommandLine(int argc, char** argv, std::FILE* in, std::FILE* out, std::FILE* err,
                   const BatchSettings& settings) {
  std::optional<Session> session;
  try {
    ParsedOptions parsed = ParseOptions(argc, argv);
    if (!parsed.problem.empty()) return UsageError(err, parsed.problem);
    Options& arguments = parsed.options;
    if (arguments.help || arguments.version || arguments.choices) {
      int error = 0;
      const std::string text = arguments.help      ? Usage()
                               : arguments.version ? std::string(kVersionLine)
                                                   : arguments.listing;
      if (!WriteWhole(out, text, error)) {
        WriteMessage(err, {"standard output: ", SystemReason(error)});
        return kStatusSomeFailed;
      }
      return kStatusConverted;
    }
    ConversionSettings& conversion = arguments.conversion;
    conversion.icu_library = settings.icu_library;
    const bool text_format = conversion.format == &formats::DefaultOutputFormat();
    if (conversion.compare) conversion.style.compared = &CalendarConversion::ComparedNames();
    conversion.style.after_sunset = conversion.after_sunset;
    // A calendar that cannot convert at all (ICU not loaded) is named once.
    if (const std::string problem = LineConverter(conversion).problem(); !problem.empty()) {
      WriteMessage(err, {problem});
      return kStatusSomeFailed;
    }
    std::vector<std::string> month_days;  // the DATEs of a month view of a record per day
    if (arguments.month_kind) {
      const std::string_view month_option =
          *arguments.month_kind == MonthKind::kMiladi ? "--month" : "--month-hegira";
      const auto pair = [&](std::string_view other, std::string_view why) {
        return UsageError(err, std::string(other) + " and " + std::string(month_option) +
                                   " cannot go together" + std::string(why));
      };
      if (!arguments.operands.empty()) {
        return UsageError(err, "--month and --month-hegira take one MONTH/YEAR alone");
      }
      if (conversion.direction != Direction::kToHegira) {
        return pair("--from-hegira", ": --month-hegira shows a Hegira month");
      }
      if (conversion.compare) return pair("--compare", "");
      if (conversion.keep_lines && text_format) {
        return pair("--keep-lines", ": the grid shows every day (one line per day: --format)");
      }
      MonthViewSettings month_settings = MonthViewSettingsFor(out);
      month_settings.names = conversion.style.names;
      month_settings.digits = conversion.style.digits;
      if (conversion.calendar != nullptr) month_settings.calendar = conversion.calendar;
      month_settings.adjust = conversion.adjust;
      month_settings.after_sunset = conversion.after_sunset;
      month_settings.lenient = conversion.lenient;
      month_settings.icu_library = conversion.icu_library;
      const std::string asked = arguments.month ? QuotedInput(*arguments.month) + ": " : "";
      if (text_format) {
        const MonthView view =
            MakeMonthView(*arguments.month_kind, arguments.month.value_or(""), month_settings);
        if (!view.ok) {
          WriteMessage(err, {asked, view.reason});
          return kStatusSomeFailed;
        }
        int error = 0;
        if (WriteWhole(out, view.text, error)) return kStatusConverted;
        WriteMessage(err, {"standard output: ", SystemReason(error)});
        return kStatusSomeFailed;
      }
      // Every other format gives a record per day: the days are converted as
      // DATEs are.
      const MonthDays days =
          MakeMonthDays(*arguments.month_kind, arguments.month.value_or(""), month_settings);
      if (!days.ok) {
        WriteMessage(err, {asked, days.reason});
        return kStatusSomeFailed;
      }
      for (const WholeDate& day : days.days) {
        month_days.push_back(std::to_string(day.day) + "/" + std::to_string(day.month) + "/" +
                             std::to_string(day.year));
      }
      arguments.operands.assign(month_days.begin(), month_days.end());
    }
    // Given only options, the program converts today.
    if (arguments.operands.empty()) arguments.operands.push_back(kToday);

    session.emplace(arguments.conversion, settings, out, err);
    session->Start();
    for (const std::string_view operand : arguments.operands) {
      if (session->write_failed()) break;
      if (operand == "-") {
        session->ConvertStream(in);
      } else {
        session->ConvertArgument(operand);
      }
    }
    session->Flush();
    return session->any_failed() ? kStatusSomeFailed : kStatusConverted;
  } catch (const std::bad_alloc&) {
    // Nothing here allocates: the results converted so far are written,
    // then the message.
    if (session) {
      session->ReportOutOfMemory();
    } else {
      WriteMessage(err, {kOutOfMemory});
    }
    return kStatusSomeFailed;
  }
}

}  // namespace quorvantel::scripting
