#pragma once
// What the snapshot tests share: the scratch directory fixture, file
// helpers, a screen memory with guard bytes behind it, and child processes
// that hold locks or run an operation under other conditions (another
// user, another mount).

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/fault.hpp"
#include "console/screen_memory.hpp"
#include "dialogue/snapshot.hpp"
#include "support/fault_number.hpp"
#include "support/in_scratch_directory.hpp"

namespace quorvantel::dialogue::snapshot_testing {

using Bytes = std::vector<std::uint8_t>;

using ::quorvantel::testing::FaultNumberOf;

// The scratch directory of every file-system test, with the snapshot's
// segment as the program sets it.
class InScratchDirectory : public ::quorvantel::testing::InScratchDirectory {
 protected:
  InScratchDirectory() : ::quorvantel::testing::InScratchDirectory("qv-snapshot") {}

  void SetUp() override {
    ::quorvantel::testing::InScratchDirectory::SetUp();
    SetSnapshotSegment(kColourTextSegment);
  }
};

inline const std::string kName(kSnapshotFileName);

inline Bytes ReadAllBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteAllBytes(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// A screen memory whose every byte differs from its neighbours, so that a
// byte moved to the wrong place shows.
inline console::ScreenMemory PatternScreen(std::uint8_t seed) {
  console::ScreenMemory screen{};
  for (std::size_t i = 0; i < screen.size(); ++i) {
    screen[i] = static_cast<std::uint8_t>((i * 7 + i / 256 + seed) & 0xFF);
  }
  return screen;
}

inline Bytes HeaderBytes(std::uint16_t segment, std::uint16_t offset, std::uint16_t length) {
  return Bytes{0xFD,
               static_cast<std::uint8_t>(segment & 0xFF),
               static_cast<std::uint8_t>(segment >> 8),
               static_cast<std::uint8_t>(offset & 0xFF),
               static_cast<std::uint8_t>(offset >> 8),
               static_cast<std::uint8_t>(length & 0xFF),
               static_cast<std::uint8_t>(length >> 8)};
}

// A file of our header for an area of `length` bytes at offset 0, with
// `data_size` bytes of `fill` behind it.
inline Bytes FileWithHeader(std::uint16_t length, std::size_t data_size, std::uint8_t fill) {
  const Bytes header = HeaderBytes(kColourTextSegment, 0, length);
  Bytes bytes(kSnapshotHeaderSize + data_size, fill);
  std::copy(header.begin(), header.end(), bytes.begin());
  return bytes;
}

// The file the program's own save writes for `screen`.
inline Bytes SnapshotBytes(const console::ScreenMemory& screen) {
  const Bytes header = HeaderBytes(kColourTextSegment, 0, console::kScreenMemorySize);
  Bytes bytes(kSnapshotFileSize);
  std::copy(header.begin(), header.end(), bytes.begin());
  std::copy(screen.begin(), screen.end(), bytes.begin() + kSnapshotHeaderSize);
  return bytes;
}

// A screen memory followed directly by bytes that nothing may write.
struct GuardedScreen {
  console::ScreenMemory screen;
  std::array<std::uint8_t, 64> guard;
};
static_assert(sizeof(GuardedScreen) == console::kScreenMemorySize + 64);

inline GuardedScreen MakeGuardedScreen(std::uint8_t seed) {
  GuardedScreen guarded{PatternScreen(seed), {}};
  guarded.guard.fill(0xA5);
  return guarded;
}

inline bool GuardIntact(const GuardedScreen& guarded) {
  for (std::uint8_t b : guarded.guard) {
    if (b != 0xA5) return false;
  }
  return true;
}

// The system's file layer, for a test to derive from and change a call or a
// few: every call it leaves alone goes to the real files.
class RealFiles : public SnapshotFiles {
 public:
  int CurrentDirectory() override { return real_.CurrentDirectory(); }
  int Open(const std::string& path, OpenMode mode, int& handle) override {
    return real_.Open(path, mode, handle);
  }
  int Facts(int handle, FileFacts& facts) override { return real_.Facts(handle, facts); }
  int FactsOfName(const std::string& path, FileFacts& facts) override {
    return real_.FactsOfName(path, facts);
  }
  int Lock(int handle, LockMode mode) override { return real_.Lock(handle, mode); }
  int ReadAt(int handle, std::uint64_t position, void* bytes, std::size_t count,
             std::size_t& moved) override {
    return real_.ReadAt(handle, position, bytes, count, moved);
  }
  int Read(int handle, void* bytes, std::size_t count, std::size_t& moved) override {
    return real_.Read(handle, bytes, count, moved);
  }
  int Write(int handle, const void* bytes, std::size_t count, std::size_t& moved) override {
    return real_.Write(handle, bytes, count, moved);
  }
  int Truncate(int handle, std::uint64_t length) override { return real_.Truncate(handle, length); }
  int Close(int handle) override { return real_.Close(handle); }
  int Remove(const std::string& path) override { return real_.Remove(path); }

 protected:
  SnapshotFiles& real_ = SystemSnapshotFiles();
};

// Runs `body` in a child process and answers its exit status (the child's
// own answer, 0 to 255), or -1 when it did not end normally.
template <typename Body>
int RunInChild(Body&& body) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    int status = 255;
    try {
      status = body();
    } catch (...) {
    }
    ::_exit(status);
  }
  if (pid < 0) return -1;
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// Another process holding an advisory lock on a file for as long as this
// object lives.
class LockInOtherProcess {
 public:
  LockInOtherProcess(const std::filesystem::path& path, int operation) {
    int ready[2];
    int release[2];
    if (::pipe(ready) != 0 || ::pipe(release) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      ::close(release[1]);
      const int fd = ::open(path.c_str(), O_RDONLY);
      const char answer = (fd >= 0 && ::flock(fd, operation | LOCK_NB) == 0) ? 'L' : 'F';
      (void)!::write(ready[1], &answer, 1);
      char ignored;
      (void)!::read(release[0], &ignored, 1);  // returns when the parent closes its end
      ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    release_ = release[1];
    char answer = 0;
    locked_ = pid_ > 0 && ::read(ready[0], &answer, 1) == 1 && answer == 'L';
    ::close(ready[0]);
  }
  LockInOtherProcess(const LockInOtherProcess&) = delete;
  LockInOtherProcess& operator=(const LockInOtherProcess&) = delete;
  ~LockInOtherProcess() {
    if (release_ >= 0) ::close(release_);
    if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
  }

  bool locked() const { return locked_; }

 private:
  pid_t pid_ = -1;
  int release_ = -1;
  bool locked_ = false;
};

}  // namespace quorvantel::dialogue::snapshot_testing
