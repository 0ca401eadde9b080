// The batch form over arbitrary standard input: one worker with the
// program's own batches and several workers with tiny batches and pieces give
// the same bytes, results and messages interleaved in one stream, and the
// same exit status. Whatever the input holds, the stream carries no control
// character but the tab and the line feed of the results and messages, and
// no C1 control.
//
// However long the input, a run's heap stays under 64 MB at its peak: every
// buffer of the batch form is bounded (lines, batches, pieces, the memo of
// new moons), so an input of far dates, each on a memo page of its own, must
// not make it grow with the input. The heap is counted through the
// sanitizer's allocation hooks, on every thread; the output is kept in pages
// mapped apart from the heap, so what is counted is the program's own.
//
// The first five bytes choose the direction, the options (the format, the
// names, --digits, --keep-lines, --lenient, --adjust, --after-sunset), the
// workers, the bounds of the batches and pieces, and a short longest line,
// so that lines too long to take arise in small inputs; the rest is standard
// input.

#include <sanitizer/allocator_interface.h>
#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.hpp"
#include "scripting/command_line.hpp"

using quorvantel::scripting::BatchSettings;

namespace {

// The heap's live bytes, and the most of them since the peak was last reset.
std::atomic<long long> live_bytes{0};
std::atomic<long long> peak_bytes{0};

void CountMalloc(const volatile void* /*memory*/, std::size_t size) {
  const long long live =
      live_bytes.fetch_add(static_cast<long long>(size)) + static_cast<long long>(size);
  long long peak = peak_bytes.load(std::memory_order_relaxed);
  while (live > peak && !peak_bytes.compare_exchange_weak(peak, live)) {
  }
}

void CountFree(const volatile void* memory) {
  live_bytes.fetch_sub(
      static_cast<long long>(__sanitizer_get_allocated_size(const_cast<const void*>(memory))));
}

constexpr long long kMostHeapBytes = 64LL << 20;

// What was written to standard output and standard error, as one stream,
// kept in pages mapped apart from the heap.
class MappedText {
 public:
  MappedText() = default;
  MappedText(const MappedText&) = delete;
  MappedText& operator=(const MappedText&) = delete;
  ~MappedText() {
    if (data_ != nullptr) munmap(data_, capacity_);
  }

  std::string_view view() const { return {data_ == nullptr ? "" : data_, size_}; }

  void Append(const char* bytes, std::size_t size) {
    if (size_ + size > capacity_) {
      const std::size_t capacity = std::max<std::size_t>(2 * capacity_, size_ + size + 65536);
      void* const grown = data_ == nullptr ? mmap(nullptr, capacity, PROT_READ | PROT_WRITE,
                                                  MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)
                                           : mremap(data_, capacity_, capacity, MREMAP_MAYMOVE);
      QV_REQUIRE(grown != MAP_FAILED);
      data_ = static_cast<char*>(grown);
      capacity_ = capacity;
    }
    std::memcpy(data_ + size_, bytes, size);
    size_ += size;
  }

 private:
  char* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

ssize_t TakeWritten(void* text, const char* bytes, std::size_t size) {
  static_cast<MappedText*>(text)->Append(bytes, size);
  return static_cast<ssize_t>(size);
}

struct Outcome {
  int status = 0;
  MappedText stream;        // standard output and standard error, as one
  long long peak_heap = 0;  // above the live bytes before the run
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
    {"--format=csv", "--after-sunset", "--adjust=-3", "--keep-lines"},
    {"--digits=arabic-indic", "--names=arabic", "--lenient", "--keep-lines"},
};

void Run(bool from_hegira, const std::vector<std::string>& options, std::string_view input,
         const BatchSettings& settings, Outcome& run) {
  std::string memory(input);
  std::FILE* in = fmemopen(memory.data(), memory.size(), "r");
  std::FILE* both = fopencookie(&run.stream, "w", {nullptr, TakeWritten, nullptr, nullptr});
  QV_REQUIRE(in != nullptr && both != nullptr);

  std::vector<std::string> arguments = {"quorvantel"};
  if (from_hegira) arguments.push_back("--from-hegira");
  arguments.insert(arguments.end(), options.begin(), options.end());
  arguments.push_back("-");
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  const long long before = live_bytes.load();
  peak_bytes.store(before);
  run.status = quorvantel::scripting::RunCommandLine(static_cast<int>(arguments.size()),
                                                     argv.data(), in, both, both, settings);
  run.peak_heap = peak_bytes.load() - before;
  std::fclose(both);
  std::fclose(in);
}

bool CarriesNoControl(std::string_view stream) {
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

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  __sanitizer_install_malloc_and_free_hooks(CountMalloc, CountFree);
  return 0;
}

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

  Outcome alone;
  Run(from_hegira, options, input, one, alone);
  Outcome together;
  Run(from_hegira, options, input, several, together);
  QV_REQUIRE(alone.status == together.status);
  QV_REQUIRE(alone.stream.view() == together.stream.view());
  QV_REQUIRE(CarriesNoControl(alone.stream.view()));
  QV_REQUIRE(alone.peak_heap < kMostHeapBytes && together.peak_heap < kMostHeapBytes);
  return 0;
}
