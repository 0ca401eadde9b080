// The batch form over arbitrary standard input: one worker with the
// program's own batches and several workers with tiny batches and pieces give
// the same bytes, results and messages interleaved in one stream, and the
// same exit status. Whatever the input holds, the stream carries no control
// character but the tab and the line feed of the results and messages, and
// no C1 control.
//
// The first five bytes choose the direction, the options (the format, the
// names, --keep-lines, --lenient, --adjust), the workers, the bounds of the
// batches and pieces, and a short longest line, so that lines too long to
// take arise in small inputs; the rest is standard input.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.hpp"
#include "scripting/command_line.hpp"

using quorvantel::scripting::BatchSettings;

namespace {

struct Outcome {
  int status;
  std::string stream;  // standard output and standard error, as one
};

// The option sets the runs choose from.
const std::vector<std::vector<std::string>> kOptionSets = {
    {},
    {"--keep-lines"},
    {"--format=json"},
    {"--format=csv", "--keep-lines", "--names=arabic"},
    {"--lenient", "--adjust=2"},
    {"--format=iso", "--names=latin", "--adjust=-3", "--keep-lines"},
    {"--format=json", "--lenient", "--adjust=1"},
    {"--lenient", "--keep-lines"},
};

Outcome Run(bool from_hegira, const std::vector<std::string>& options, std::string_view input,
            const BatchSettings& settings) {
  std::string memory(input);
  std::FILE* in = fmemopen(memory.data(), memory.size(), "r");
  char* written = nullptr;
  std::size_t size = 0;
  std::FILE* both = open_memstream(&written, &size);
  QV_REQUIRE(in != nullptr && both != nullptr);

  std::vector<std::string> arguments = {"quorvantel"};
  if (from_hegira) arguments.push_back("--from-hegira");
  arguments.insert(arguments.end(), options.begin(), options.end());
  arguments.push_back("-");
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  Outcome run;
  run.status = quorvantel::scripting::RunCommandLine(static_cast<int>(arguments.size()),
                                                     argv.data(), in, both, both, settings);
  std::fclose(both);
  std::fclose(in);
  run.stream.assign(written, size);
  std::free(written);
  return run;
}

bool CarriesNoControl(const std::string& stream) {
  for (std::size_t at = 0; at < stream.size(); ++at) {
    const unsigned char byte = static_cast<unsigned char>(stream[at]);
    if ((byte < 0x20 && byte != '\t' && byte != '\n') || byte == 0x7F) return false;
    if (byte == 0xC2 && at + 1 < stream.size()) {
      const unsigned char next = static_cast<unsigned char>(stream[at + 1]);
      if (next >= 0x80 && next <= 0x9F) return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quorvantel::fuzzing::InputReader reader(data, size);
  const std::uint8_t shape = reader.Byte();
  const bool from_hegira = (shape & 0x80) != 0;
  const std::vector<std::string>& options = kOptionSets[(shape >> 2) % kOptionSets.size()];
  BatchSettings several;
  several.workers = 2 + shape % 4;
  several.limits.piece_lines = 1 + reader.Byte() % 8;
  several.limits.lines = 1 + reader.Byte() % 32;
  const std::uint8_t bytes = reader.Byte();
  several.limits.bytes = 1 + bytes;
  several.limits.piece_bytes = 1 + bytes % 64;
  several.longest_line = 1 + reader.Byte() % 96;
  if (reader.empty()) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data) + (size - reader.left()),
                               reader.left());

  BatchSettings one;
  one.workers = 1;
  one.longest_line = several.longest_line;

  const Outcome alone = Run(from_hegira, options, input, one);
  const Outcome together = Run(from_hegira, options, input, several);
  QV_REQUIRE(alone.status == together.status);
  QV_REQUIRE(alone.stream == together.stream);
  QV_REQUIRE(CarriesNoControl(alone.stream));
  return 0;
}
