#include "dialogue/snapshot.hpp"

#include <array>
#include <cerrno>
#include <string>

#include "engine/fault.hpp"

namespace quorvantel::dialogue {
namespace {

using Header = std::array<std::uint8_t, kSnapshotHeaderSize>;

std::uint16_t snapshot_segment = kColourTextSegment;

Header HeaderFor(std::uint16_t segment, std::uint16_t offset, std::uint16_t length) {
  return Header{kSnapshotSignature,
                static_cast<std::uint8_t>(segment & 0xFF),
                static_cast<std::uint8_t>(segment >> 8),
                static_cast<std::uint8_t>(offset & 0xFF),
                static_cast<std::uint8_t>(offset >> 8),
                static_cast<std::uint8_t>(length & 0xFF),
                static_cast<std::uint8_t>(length >> 8)};
}

std::uint16_t WordAt(const Header& header, std::size_t at) {
  return static_cast<std::uint16_t>(header[at] | (header[at + 1] << 8));
}

bool FitsScreenMemory(std::size_t offset, std::size_t length) {
  return offset + length <= console::kScreenMemorySize;
}

// Whether a file with this header and size is one of the snapshots this
// program writes (and may therefore overwrite or delete).
bool IsSnapshot(const Header& header, std::uint64_t size) {
  const std::uint16_t offset = WordAt(header, 3);
  const std::uint16_t length = WordAt(header, 5);
  return header[0] == kSnapshotSignature && WordAt(header, 1) == snapshot_segment &&
         FitsScreenMemory(offset, length) && size == kSnapshotHeaderSize + length;
}

// The open snapshot file; closed on the way out of a failing operation,
// where a failure to close can add nothing to the error already raised.
class OpenFile {
 public:
  explicit OpenFile(SnapshotFiles& files) : files_(files) {}
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  ~OpenFile() {
    if (handle_ >= 0) files_.Close(handle_);
  }

  int& handle() { return handle_; }

  // Closes the file for good; a failure to close is the operation's failure.
  void Close() {
    const int handle = handle_;
    handle_ = -1;
    if (const int code = files_.Close(handle); code != 0) {
      RaiseFault(ErrorNumberOf(FileStep::kClose, code));
    }
  }

 private:
  SnapshotFiles& files_;
  int handle_ = -1;
};

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

bool DirectoryExists(SnapshotFiles& files, const std::string& path) {
  FileFacts facts;
  return files.FactsOfName(DirectoryOf(path), facts) == 0 &&
         facts.kind == FileFacts::Kind::kDirectory;
}

// Raises the error number for a failed open of `path`, telling a missing
// file from a missing directory.
[[noreturn]] void FailOpen(SnapshotFiles& files, FileStep step, int code,
                           const std::string& path, CallSite site = CallSite::Here()) {
  const bool directory_exists = code != ENOENT || DirectoryExists(files, path);
  RaiseFault(ErrorNumberOf(step, code, directory_exists), site);
}

void RaiseOnError(FileStep step, int code, CallSite site = CallSite::Here()) {
  if (code != 0) RaiseFault(ErrorNumberOf(step, code), site);
}

// The name put behind the current directory as it is now.
std::string ResolvedName(SnapshotFiles& files, std::string_view name) {
  if (name.empty() || name.find('/') != std::string_view::npos) {
    RaiseFault(error::kIllegalFunctionCall);
  }
  std::string path;
  if (files.CurrentDirectory(path) != 0 || path.empty()) {
    RaiseFault(error::kDeviceUnavailable);
  }
  if (path.back() != '/') path += '/';
  path.append(name);
  return path;
}

// The facts of the open file, which must be an ordinary file.
FileFacts RegularFileFacts(SnapshotFiles& files, int handle, FileStep step) {
  FileFacts facts;
  RaiseOnError(step, files.Facts(handle, facts));
  if (facts.kind != FileFacts::Kind::kRegular) RaiseFault(error::kPathFileAccessError);
  return facts;
}

void RequireOwnerWrite(const FileFacts& facts) {
  if (!facts.owner_may_write) RaiseFault(error::kPathFileAccessError);
}

// Refuses, with 75, an open file that is not one of our snapshots.
void RequireSnapshot(SnapshotFiles& files, int handle, const FileFacts& facts) {
  Header header{};
  std::size_t moved = 0;
  RaiseOnError(FileStep::kRead, files.ReadAt(handle, 0, header.data(), header.size(), moved));
  if (moved != header.size() || !IsSnapshot(header, facts.size)) {
    RaiseFault(error::kPathFileAccessError);
  }
}

// Opens the file for saving, creating it when there is none; true when it
// was created (and so is ours whatever it holds).
bool OpenForSave(SnapshotFiles& files, const std::string& path, int& handle) {
  // A file that appears between the failed open and the exclusive create
  // sends us round again, to be judged like any existing file.
  for (int round = 0;; ++round) {
    int code = files.Open(path, OpenMode::kReadWrite, handle);
    if (code == 0) return false;
    if (code == ENOENT) {
      code = files.Open(path, OpenMode::kCreateReadWrite, handle);
      if (code == 0) return true;
      if (code == EEXIST && round < 3) continue;
    }
    FailOpen(files, FileStep::kOpenForSave, code, path);
  }
}

// Writes all of `count` bytes in one write; anything less is a full disk.
void WriteWhole(SnapshotFiles& files, int handle, const void* bytes, std::size_t count) {
  std::size_t moved = 0;
  RaiseOnError(FileStep::kWrite, files.Write(handle, bytes, count, moved));
  if (moved != count) RaiseFault(error::kDiskFull);
}

// Reads all of `count` bytes in one read; a file that ends first has the
// wrong form. Bytes that arrived before the end stay where they were put.
void ReadWhole(SnapshotFiles& files, int handle, void* bytes, std::size_t count) {
  std::size_t moved = 0;
  RaiseOnError(FileStep::kRead, files.Read(handle, bytes, count, moved));
  if (moved != count) RaiseFault(error::kBadFileMode);
}

}  // namespace

void SetSnapshotSegment(std::uint16_t segment) { snapshot_segment = segment; }

std::uint16_t SnapshotSegment() { return snapshot_segment; }

void SaveScreen(const console::ScreenMemory& screen, std::string_view name,
                std::uint16_t offset, std::uint16_t length, SnapshotFiles& files) {
  if (!FitsScreenMemory(offset, length)) RaiseFault(error::kIllegalFunctionCall);
  const std::string path = ResolvedName(files, name);

  OpenFile file(files);
  const bool created = OpenForSave(files, path, file.handle());
  const FileFacts facts = RegularFileFacts(files, file.handle(), FileStep::kOpenForSave);
  // A file just created is ours and open for writing, even when the user's
  // file-creation mask took the owner's write permission away.
  if (!created) RequireOwnerWrite(facts);
  RaiseOnError(FileStep::kLock, files.Lock(file.handle(), LockMode::kExclusive));
  if (!created) RequireSnapshot(files, file.handle(), facts);

  const Header header = HeaderFor(snapshot_segment, offset, length);
  WriteWhole(files, file.handle(), header.data(), header.size());
  WriteWhole(files, file.handle(), screen.data() + offset, length);
  RaiseOnError(FileStep::kTruncate,
               files.Truncate(file.handle(), kSnapshotHeaderSize + length));
  file.Close();
}

void RestoreScreen(console::ScreenMemory& screen, std::string_view name,
                   std::uint16_t offset, SnapshotFiles& files) {
  const std::string path = ResolvedName(files, name);

  OpenFile file(files);
  if (const int code = files.Open(path, OpenMode::kRead, file.handle()); code != 0) {
    FailOpen(files, FileStep::kOpenForRestore, code, path);
  }
  RegularFileFacts(files, file.handle(), FileStep::kOpenForRestore);
  RaiseOnError(FileStep::kLock, files.Lock(file.handle(), LockMode::kShared));

  Header header{};
  ReadWhole(files, file.handle(), header.data(), header.size());
  const std::uint16_t length = WordAt(header, 5);
  if (!FitsScreenMemory(offset, length)) RaiseFault(error::kBadFileMode);
  ReadWhole(files, file.handle(), screen.data() + offset, length);
  file.Close();
}

void DeleteFile(std::string_view name, SnapshotFiles& files) {
  const std::string path = ResolvedName(files, name);

  OpenFile file(files);
  if (const int code = files.Open(path, OpenMode::kRead, file.handle()); code != 0) {
    RaiseFault(ErrorNumberOf(FileStep::kOpenForDelete, code));
  }
  const FileFacts facts = RegularFileFacts(files, file.handle(), FileStep::kOpenForDelete);
  RequireOwnerWrite(facts);
  RaiseOnError(FileStep::kLock, files.Lock(file.handle(), LockMode::kExclusive));
  RequireSnapshot(files, file.handle(), facts);

  // The entry removed must still be the file that was judged to be ours.
  FileFacts entry;
  RaiseOnError(FileStep::kRemove, files.FactsOfName(path, entry));
  if (entry.kind != FileFacts::Kind::kRegular || entry.device != facts.device ||
      entry.inode != facts.inode) {
    RaiseFault(error::kPathFileAccessError);
  }
  RaiseOnError(FileStep::kRemove, files.Remove(path));
  file.Close();
}

}  // namespace quorvantel::dialogue
