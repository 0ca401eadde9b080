// The snapshot reader over arbitrary files of the snapshot's name, on the
// real file system in a scratch directory. Loading never writes outside the
// screen memory, loads a file whose area fits and whose data is all there
// exactly, refuses a file whose area would reach past the memory with 54
// "Bad file mode" without touching the memory, and refuses a file that ends
// early with 54, leaving everything outside the area as it was. Deleting
// touches the file only when it is one of the program's snapshots, saving
// over it only when it is a snapshot or the beginning of one (its whole
// header and less data, what a save cut short by a full disk leaves); any
// other file, an empty one too, is refused with 75 and stays byte for byte.

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "console/screen_memory.hpp"
#include "dialogue/snapshot.hpp"
#include "engine/fault.hpp"
#include "fuzz_check.hpp"
#include "support/fault_number.hpp"
#include "support/scratch_directory.hpp"

namespace dialogue = quorvantel::dialogue;
using quorvantel::Fault;
using quorvantel::console::kScreenMemorySize;
using quorvantel::console::ScreenMemory;
using Bytes = std::vector<std::uint8_t>;

namespace {

constexpr std::uint8_t kGuardByte = 0xA5;

// A screen memory with bytes behind it that nothing may write.
struct GuardedScreen {
  ScreenMemory screen;
  std::array<std::uint8_t, 64> guard;
};

GuardedScreen PatternScreen() {
  static const GuardedScreen pattern = [] {
    GuardedScreen guarded{};
    for (std::size_t i = 0; i < kScreenMemorySize; ++i) {
      guarded.screen[i] = static_cast<std::uint8_t>((i * 7 + i / 256) & 0xFF);
    }
    guarded.guard.fill(kGuardByte);
    return guarded;
  }();
  return pattern;
}

bool GuardIntact(const GuardedScreen& guarded) {
  return std::all_of(guarded.guard.begin(), guarded.guard.end(),
                     [](std::uint8_t b) { return b == kGuardByte; });
}

const std::filesystem::path kFile(dialogue::kSnapshotFileName);

void WriteFile(const Bytes& bytes) {
  std::ofstream out(kFile, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

Bytes ReadFile() {
  std::ifstream in(kFile, std::ios::binary | std::ios::ate);
  Bytes bytes(in ? static_cast<std::size_t>(in.tellg()) : 0);
  in.seekg(0);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  QV_REQUIRE(static_cast<std::size_t>(in.gcount()) == bytes.size());
  return bytes;
}

// One scratch directory for the whole run, the current directory while an
// input is checked; the earlier one comes back afterwards (libFuzzer names
// its corpus and crash files relative to it). Each input leaves at most the
// snapshot file there, which goes before the next.
class InScratchDirectory {
 public:
  InScratchDirectory() : previous_(std::filesystem::current_path()) {
    static const ::quorvantel::testing::ScratchDirectory scratch("qv-fuzz-snapshot");
    if (scratch.path().empty()) std::abort();
    std::filesystem::current_path(scratch.path());
  }
  InScratchDirectory(const InScratchDirectory&) = delete;
  InScratchDirectory& operator=(const InScratchDirectory&) = delete;
  ~InScratchDirectory() {
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
      QV_REQUIRE(entry.path().filename() == kFile);
    }
    std::filesystem::remove(kFile);
    std::filesystem::current_path(previous_);
  }

 private:
  std::filesystem::path previous_;
};

std::uint16_t WordAt(const Bytes& bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

using ::quorvantel::testing::FaultNumberOf;

void CheckRestore(const Bytes& file, std::uint16_t offset) {
  GuardedScreen guarded = PatternScreen();
  const GuardedScreen before = guarded;
  const int fault = FaultNumberOf(
      [&] { dialogue::RestoreScreen(guarded.screen, dialogue::kSnapshotFileName, offset); });
  QV_REQUIRE(GuardIntact(guarded));

  if (file.size() < dialogue::kSnapshotHeaderSize) {
    QV_REQUIRE(fault == quorvantel::error::kBadFileMode);
    QV_REQUIRE(guarded.screen == before.screen);
    return;
  }
  const std::size_t length = WordAt(file, 5);
  if (offset + length > kScreenMemorySize) {
    QV_REQUIRE(fault == quorvantel::error::kBadFileMode);
    QV_REQUIRE(guarded.screen == before.screen);
    return;
  }
  const std::size_t arrived = std::min(length, file.size() - dialogue::kSnapshotHeaderSize);
  QV_REQUIRE(fault == (arrived == length ? 0 : quorvantel::error::kBadFileMode));
  const auto data = file.begin() + dialogue::kSnapshotHeaderSize;
  QV_REQUIRE(std::equal(data, data + static_cast<std::ptrdiff_t>(arrived),
                        guarded.screen.begin() + offset));
  QV_REQUIRE(
      std::equal(before.screen.begin(), before.screen.begin() + offset, guarded.screen.begin()));
  QV_REQUIRE(std::equal(before.screen.begin() + offset + static_cast<std::ptrdiff_t>(length),
                        before.screen.end(),
                        guarded.screen.begin() + offset + static_cast<std::ptrdiff_t>(length)));
}

bool IsProgramSnapshot(const Bytes& file) {
  if (file.size() < dialogue::kSnapshotHeaderSize) return false;
  const std::size_t offset = WordAt(file, 3);
  const std::size_t length = WordAt(file, 5);
  return file[0] == dialogue::kSnapshotSignature &&
         WordAt(file, 1) == dialogue::kColourTextSegment && offset + length <= kScreenMemorySize &&
         file.size() == dialogue::kSnapshotHeaderSize + length;
}

// Only a file that holds a whole header can be the beginning of a snapshot.
bool IsProgramSnapshotOrItsBeginning(const Bytes& file) {
  if (file.size() < dialogue::kSnapshotHeaderSize) return false;
  const std::size_t offset = WordAt(file, 3);
  const std::size_t length = WordAt(file, 5);
  return file[0] == dialogue::kSnapshotSignature &&
         WordAt(file, 1) == dialogue::kColourTextSegment && offset + length <= kScreenMemorySize &&
         file.size() <= dialogue::kSnapshotHeaderSize + length;
}

void CheckDelete(const Bytes& file) {
  const int fault = FaultNumberOf([] { dialogue::DeleteFile(dialogue::kSnapshotFileName); });
  if (IsProgramSnapshot(file)) {
    QV_REQUIRE(fault == 0);
    QV_REQUIRE(!std::filesystem::exists(kFile));
  } else {
    QV_REQUIRE(fault == quorvantel::error::kPathFileAccessError);
    QV_REQUIRE(ReadFile() == file);
  }
}

void CheckSave(const Bytes& file) {
  const GuardedScreen guarded = PatternScreen();
  const int fault = FaultNumberOf([&] {
    dialogue::SaveScreen(guarded.screen, dialogue::kSnapshotFileName, 0,
                         static_cast<std::uint16_t>(kScreenMemorySize));
  });
  const Bytes after = ReadFile();
  if (IsProgramSnapshotOrItsBeginning(file)) {
    QV_REQUIRE(fault == 0);
    QV_REQUIRE(after.size() == dialogue::kSnapshotFileSize);
    QV_REQUIRE(std::equal(guarded.screen.begin(), guarded.screen.end(),
                          after.begin() + dialogue::kSnapshotHeaderSize));
  } else {
    QV_REQUIRE(fault == quorvantel::error::kPathFileAccessError);
    QV_REQUIRE(after == file);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const InScratchDirectory scratch;
  dialogue::SetSnapshotSegment(dialogue::kColourTextSegment);
  quorvantel::fuzzing::InputReader input(data, size);
  // The first two bytes are the offset to load at, the rest is the file.
  const auto offset = static_cast<std::uint16_t>(input.Byte() | (input.Byte() << 8));
  const Bytes file(data + (size - input.left()), data + size);

  WriteFile(file);
  CheckRestore(file, offset);
  QV_REQUIRE(ReadFile() == file);
  CheckDelete(file);
  WriteFile(file);
  CheckSave(file);
  return 0;
}
