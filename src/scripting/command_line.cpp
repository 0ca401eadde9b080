#include "scripting/command_line.hpp"

#include <algorithm>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/error_messages.hpp"
#include "scripting/line_conversion.hpp"
#include "scripting/line_source.hpp"
#include "scripting/parallel_batch.hpp"
#include "engine/fault.hpp"
#include "version.hpp"

namespace quorvantel::scripting {

namespace {

constexpr std::string_view kProgram = "quorvantel";
constexpr std::string_view kVersionLine = "quorvantel " QUORVANTEL_VERSION_TEXT "\n";
constexpr std::size_t kFlushThreshold = 1 << 16;

constexpr std::string_view kUsage =
    "Usage: quorvantel                          the interactive form\n"
    "       quorvantel DATE...                  convert Miladi dates\n"
    "       quorvantel -                        convert Miladi dates read from standard input\n"
    "       quorvantel --from-hegira DATE...    find the Miladi dates of Hegira dates\n"
    "       quorvantel --help | --version\n"
    "\n"
    "A DATE is day/month/year, each field a number as the form reads it.\n"
    "\"-\" reads DATEs from standard input, one per line; \"--\" ends the options.\n"
    "Each result line holds the Miladi date, the weekday and the Hegira date,\n"
    "separated by tabs. Exit status: 0 all converted, 1 some failed, 2 usage error.\n";

struct Arguments {
  bool help = false;
  bool version = false;
  Direction direction = Direction::kToHegira;
  std::vector<std::string_view> operands;
  std::string_view unknown_option;
};

bool LooksLikeOption(std::string_view argument) {
  if (argument.size() < 2 || argument[0] != '-') return false;
  const char next = argument[1];
  return next == '-' || (next >= 'A' && next <= 'Z') || (next >= 'a' && next <= 'z');
}

Arguments ParseArguments(int argc, char** argv) {
  Arguments parsed;
  bool options_ended = false;
  for (int index = 1; index < argc; ++index) {
    const std::string_view argument = argv[index];
    if (options_ended || !LooksLikeOption(argument)) {
      parsed.operands.push_back(argument);
    } else if (argument == "--") {
      options_ended = true;
    } else if (argument == "--help") {
      parsed.help = true;
    } else if (argument == "--version") {
      parsed.version = true;
    } else if (argument == "--from-hegira") {
      parsed.direction = Direction::kFromHegira;
    } else if (parsed.unknown_option.empty()) {
      parsed.unknown_option = argument;
    }
  }
  return parsed;
}

// Results are collected here and written in large blocks. Messages go to the
// error stream only after the results before them are out, so that a reader
// of both streams sees them in order.
class Session {
 public:
  Session(Direction direction, std::FILE* out, std::FILE* err)
      : converter_(direction),
        batch_(direction, ThreadCount()),
        batch_lines_(kLinesPerThreadInBatch * ThreadCount()),
        out_(out),
        err_(err) {
    pending_.reserve(2 * kFlushThreshold);
  }

  void ConvertArgument(std::string_view text) {
    converted_.Clear();
    converter_.Convert(text, 0, converted_);
    Emit(converted_);
  }

  void ConvertStream(std::FILE* in) {
    LineSource source(in, &Session::BeforeWait, this);
    std::string_view line;
    while (!write_failed_ && source.Next(line)) {
      batch_.Add(line, ++lines_read_);
      if (batch_.size() >= batch_lines_) ConvertBatch();
    }
    ConvertBatch();
    if (source.failed()) {
      Report("standard input: " + std::string(MessageText(error::kDeviceIoError)));
    }
  }

  void Flush() {
    if (write_failed_) return;
    if (!pending_.empty() &&
        std::fwrite(pending_.data(), 1, pending_.size(), out_) != pending_.size()) {
      write_failed_ = true;
    }
    pending_.clear();
    if (std::fflush(out_) != 0) write_failed_ = true;
    if (write_failed_) {
      any_failed_ = true;
      std::fprintf(err_, "%s: standard output: %s\n", kProgram.data(),
                   std::string(MessageText(error::kDeviceIoError)).c_str());
    }
  }

  bool any_failed() const { return any_failed_; }
  bool write_failed() const { return write_failed_; }

 private:
  static constexpr std::size_t kLinesPerThreadInBatch = 8192;

  static unsigned ThreadCount() {
    return std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  }

  // Reading is about to wait for the writer of the input: everything read so
  // far is converted and written out first.
  static void BeforeWait(void* context) {
    Session& session = *static_cast<Session*>(context);
    session.ConvertBatch();
    session.Flush();
  }

  void ConvertBatch() {
    if (batch_.size() == 0) return;
    batch_.ConvertAll([this](const ConvertedLines& converted) { Emit(converted); });
  }

  void Emit(const ConvertedLines& converted) {
    std::size_t written = 0;
    for (const ConvertedLines::Message& message : converted.messages) {
      pending_.append(converted.results, written, message.at - written);
      written = message.at;
      Report(message.text);
    }
    pending_.append(converted.results, written);
    if (pending_.size() >= kFlushThreshold) Flush();
  }

  void Report(const std::string& message) {
    any_failed_ = true;
    Flush();
    std::fprintf(err_, "%s: %s\n", kProgram.data(), message.c_str());
  }

  LineConverter converter_;
  ConvertedLines converted_;
  ParallelBatch batch_;
  std::size_t batch_lines_;
  std::FILE* out_;
  std::FILE* err_;
  std::string pending_;
  unsigned long lines_read_ = 0;
  bool any_failed_ = false;
  bool write_failed_ = false;
};

int UsageError(std::FILE* err, const std::string& problem) {
  std::fprintf(err, "%s: %s\n%s", kProgram.data(), problem.c_str(), kUsage.data());
  return kStatusUsageError;
}

}  // namespace

int RunCommandLine(int argc, char** argv, std::FILE* in, std::FILE* out, std::FILE* err) {
  const Arguments arguments = ParseArguments(argc, argv);
  if (!arguments.unknown_option.empty()) {
    return UsageError(err, "unknown option \"" + std::string(arguments.unknown_option) + "\"");
  }
  if (arguments.help || arguments.version) {
    const std::string_view text = arguments.help ? kUsage : kVersionLine;
    std::fwrite(text.data(), 1, text.size(), out);
    return std::fflush(out) == 0 ? kStatusConverted : kStatusSomeFailed;
  }
  if (arguments.operands.empty()) return UsageError(err, "no DATE given");

  Session session(arguments.direction, out, err);
  for (const std::string_view operand : arguments.operands) {
    if (session.write_failed()) break;
    if (operand == "-") {
      session.ConvertStream(in);
    } else {
      session.ConvertArgument(operand);
    }
  }
  session.Flush();
  return session.any_failed() ? kStatusSomeFailed : kStatusConverted;
}

}  // namespace quorvantel::scripting
