#include "dialogue/snapshot.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include "engine/fault.hpp"

namespace quorvantel::dialogue {
namespace {

using Header = std::array<std::uint8_t, kSnapshotHeaderSize>;
using Reason = SnapshotFault::Reason;

std::uint16_t snapshot_segment = kColourTextSegment;

// How often a save looks for the file again when the one it opened lost its
// name before it was locked (another copy of the program ending here).
constexpr int kSaveRounds = 4;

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

// Whether a file with this header and size is a snapshot or the beginning
// of one, as a save cut short in its data leaves it: the whole header, then
// less data than it names. A file shorter than a header (an empty one among
// them) holds nothing that says it is ours.
bool IsSnapshotOrItsBeginning(const Header& header, std::size_t have, std::uint64_t size) {
  if (have != header.size()) return false;
  const std::uint16_t offset = WordAt(header, 3);
  const std::uint16_t length = WordAt(header, 5);
  return header[0] == kSnapshotSignature && WordAt(header, 1) == snapshot_segment &&
         FitsScreenMemory(offset, length) && size <= kSnapshotHeaderSize + length;
}

[[noreturn]] void Fail(int number, std::string_view name, Reason reason, int code = 0,
                       CallSite site = CallSite::Here()) {
  throw SnapshotFault(number, site, name, reason, code);
}

// The reason the system's code gives for `step`.
Reason ReasonOf(FileStep step, int code) {
  if (step == FileStep::kLock && (code == EWOULDBLOCK || code == EAGAIN)) return Reason::kInUse;
  if (code == ELOOP || code == ENXIO || code == EISDIR) return Reason::kNotAnOrdinaryFile;
  return Reason::kSystem;
}

void RaiseOnError(FileStep step, int code, std::string_view name,
                  CallSite site = CallSite::Here()) {
  if (code != 0) Fail(ErrorNumberOf(step, code), name, ReasonOf(step, code), code, site);
}

// The open snapshot file; closed on the way out of a failing operation,
// where a failure to close can add nothing to the error already raised.
class OpenFile {
 public:
  OpenFile(SnapshotFiles& files, std::string_view name) : files_(files), name_(name) {}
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
    RaiseOnError(FileStep::kClose, files_.Close(handle), name_);
  }

  // Hands the handle over, open.
  int Release() { return std::exchange(handle_, -1); }

 private:
  SnapshotFiles& files_;
  std::string_view name_;
  int handle_ = -1;
};

bool CurrentDirectoryExists(SnapshotFiles& files) {
  FileFacts facts;
  return files.FactsOfName(".", facts) == 0 && facts.kind == FileFacts::Kind::kDirectory;
}

// Raises the error number for a failed open of `name`, telling a missing
// file from a missing directory.
[[noreturn]] void FailOpen(SnapshotFiles& files, FileStep step, int code, std::string_view name,
                           CallSite site = CallSite::Here()) {
  const bool directory_exists = code != ENOENT || CurrentDirectoryExists(files);
  Fail(ErrorNumberOf(step, code, directory_exists), name, ReasonOf(step, code), code, site);
}

// The name must be a bare file name; the current directory must be there.
std::string CheckedName(SnapshotFiles& files, std::string_view name) {
  if (name.empty() || name.find('/') != std::string_view::npos) {
    RaiseFault(error::kIllegalFunctionCall);
  }
  if (const int code = files.CurrentDirectory(); code != 0) {
    Fail(error::kDeviceUnavailable, "the current directory", Reason::kSystem, code);
  }
  return std::string(name);
}

// The facts of the open file, which must be an ordinary file.
FileFacts RegularFileFacts(SnapshotFiles& files, int handle, FileStep step, std::string_view name) {
  FileFacts facts;
  RaiseOnError(step, files.Facts(handle, facts), name);
  if (facts.kind != FileFacts::Kind::kRegular) {
    Fail(error::kPathFileAccessError, name, Reason::kNotAnOrdinaryFile);
  }
  return facts;
}

void RequireOwnerWrite(const FileFacts& facts, std::string_view name) {
  if (!facts.owner_may_write) Fail(error::kPathFileAccessError, name, Reason::kReadOnly);
}

bool SameFile(const FileFacts& a, const FileFacts& b) {
  return a.device == b.device && a.inode == b.inode;
}

// Whether `path` still names the open file described by `facts`.
bool StillNamed(SnapshotFiles& files, const std::string& path, const FileFacts& facts) {
  FileFacts entry;
  return files.FactsOfName(path, entry) == 0 && entry.kind == FileFacts::Kind::kRegular &&
         SameFile(entry, facts);
}

// Refuses, with 75, an open file that is not one of our snapshots (with
// `beginning_will_do`, nor the beginning of one).
void RequireSnapshot(SnapshotFiles& files, int handle, const FileFacts& facts,
                     std::string_view name, bool beginning_will_do) {
  Header header{};
  std::size_t moved = 0;
  RaiseOnError(FileStep::kRead, files.ReadAt(handle, 0, header.data(), header.size(), moved), name);
  const bool ours = beginning_will_do ? IsSnapshotOrItsBeginning(header, moved, facts.size)
                                      : moved == header.size() && IsSnapshot(header, facts.size);
  if (!ours) Fail(error::kPathFileAccessError, name, Reason::kNotASnapshot);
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
void WriteWhole(SnapshotFiles& files, int handle, const void* bytes, std::size_t count,
                std::string_view name) {
  std::size_t moved = 0;
  RaiseOnError(FileStep::kWrite, files.Write(handle, bytes, count, moved), name);
  if (moved != count) Fail(error::kDiskFull, name, Reason::kSystem, ENOSPC);
}

// Reads all of `count` bytes in one read; a file that ends first has the
// wrong form. Bytes that arrived before the end stay where they were put.
void ReadWhole(SnapshotFiles& files, int handle, void* bytes, std::size_t count,
               std::string_view name) {
  std::size_t moved = 0;
  RaiseOnError(FileStep::kRead, files.Read(handle, bytes, count, moved), name);
  if (moved != count) Fail(error::kBadFileMode, name, Reason::kCutShort);
}

// Keeps the file just written (open as `written`, locked exclusively) in
// the hold: a second handle takes a shared lock, the written one gives its
// lock up and is closed.
void KeepInHold(SnapshotFiles& files, const std::string& path, OpenFile& written,
                const FileFacts& facts, SnapshotHold& hold) {
  OpenFile kept(files, path);
  if (const int code = files.Open(path, OpenMode::kRead, kept.handle()); code != 0) {
    FailOpen(files, FileStep::kOpenForSave, code, path);
  }
  const FileFacts kept_facts = RegularFileFacts(files, kept.handle(), FileStep::kOpenForSave, path);
  if (!SameFile(kept_facts, facts))
    Fail(error::kPathFileAccessError, path, Reason::kNotTheSavedFile);
  RaiseOnError(FileStep::kLock, files.Lock(written.handle(), LockMode::kShared), path);
  RaiseOnError(FileStep::kLock, files.Lock(kept.handle(), LockMode::kShared), path);
  written.Close();
  hold.Keep(kept.Release(), kept_facts);
}

void Save(const console::ScreenMemory& screen, std::string_view name, std::uint16_t offset,
          std::uint16_t length, SnapshotFiles& files, SnapshotHold* hold) {
  if (!FitsScreenMemory(offset, length)) RaiseFault(error::kIllegalFunctionCall);
  const std::string path = CheckedName(files, name);
  if (hold != nullptr) hold->Release();

  for (int round = 1;; ++round) {
    OpenFile file(files, path);
    const bool created = OpenForSave(files, path, file.handle());
    const FileFacts facts = RegularFileFacts(files, file.handle(), FileStep::kOpenForSave, path);
    // A file just created is ours and open for writing, even when the user's
    // file-creation mask took the owner's write permission away.
    if (!created) RequireOwnerWrite(facts, path);
    RaiseOnError(FileStep::kLock, files.Lock(file.handle(), LockMode::kExclusive), path);
    // Between the open and the lock the name may have been taken from the
    // file (a copy of the program that held it has ended and deleted it):
    // a file without its name is not written, the name is looked up again.
    if (!StillNamed(files, path, facts)) {
      if (round < kSaveRounds) continue;
      Fail(error::kFileNotFound, path, Reason::kSystem, ENOENT);
    }
    if (!created) {
      if (facts.links > 1) Fail(error::kPathFileAccessError, path, Reason::kMoreThanOneName);
      RequireSnapshot(files, file.handle(), facts, path, /*beginning_will_do=*/true);
    }

    const Header header = HeaderFor(snapshot_segment, offset, length);
    WriteWhole(files, file.handle(), header.data(), header.size(), path);
    WriteWhole(files, file.handle(), screen.data() + offset, length, path);
    RaiseOnError(FileStep::kTruncate, files.Truncate(file.handle(), kSnapshotHeaderSize + length),
                 path);
    if (hold != nullptr) {
      KeepInHold(files, path, file, facts, *hold);
    } else {
      file.Close();
    }
    return;
  }
}

void Delete(std::string_view name, SnapshotFiles& files, SnapshotHold* hold) {
  const std::string path = CheckedName(files, name);

  OpenFile file(files, path);
  if (const int code = files.Open(path, OpenMode::kRead, file.handle()); code != 0) {
    RaiseOnError(FileStep::kOpenForDelete, code, path);
  }
  const FileFacts facts = RegularFileFacts(files, file.handle(), FileStep::kOpenForDelete, path);
  RequireOwnerWrite(facts, path);
  const bool held = hold != nullptr && hold->holds();
  if (held) {
    // The file this run saved is known by what it is, whatever it holds now.
    if (!hold->IsHeldFile(facts)) Fail(error::kPathFileAccessError, path, Reason::kNotTheSavedFile);
    RaiseOnError(FileStep::kLock, files.Lock(hold->handle(), LockMode::kExclusive), path);
  } else {
    RaiseOnError(FileStep::kLock, files.Lock(file.handle(), LockMode::kExclusive), path);
    RequireSnapshot(files, file.handle(), facts, path, /*beginning_will_do=*/false);
  }

  // The entry removed must still be the file that was judged to be ours.
  FileFacts entry;
  RaiseOnError(FileStep::kRemove, files.FactsOfName(path, entry), path);
  if (entry.kind != FileFacts::Kind::kRegular || !SameFile(entry, facts)) {
    Fail(error::kPathFileAccessError, path,
         held ? Reason::kNotTheSavedFile : Reason::kNotASnapshot);
  }
  RaiseOnError(FileStep::kRemove, files.Remove(path), path);
  file.Close();
  if (held) hold->Release();
}

std::string ReasonText(Reason reason, int code) {
  switch (reason) {
    case Reason::kSystem:
      return code != 0 ? std::strerror(code) : "failed";
    case Reason::kInUse:
      return "in use by another program (another copy of this program in the same directory?)";
    case Reason::kNotASnapshot:
      return "not a screen snapshot of this program, so it is left as it is";
    case Reason::kMoreThanOneName:
      return "the file has more than one name (hard links), so it is not written";
    case Reason::kNotAnOrdinaryFile:
      return "not an ordinary file (a symbolic link, a directory, a named pipe or a device), left "
             "as it is";
    case Reason::kReadOnly:
      return "read-only (its owner may not write it), left as it is";
    case Reason::kNotTheSavedFile:
      return "not the file this run saved (it was replaced meanwhile), left as it is";
    case Reason::kCutShort:
      return "the file ends before the snapshot it holds";
    case Reason::kPastScreenMemory:
      return "the snapshot it holds reaches past the screen memory";
  }
  return "failed";
}

}  // namespace

SnapshotFault::SnapshotFault(int number, CallSite site, std::string_view name, Reason reason,
                             int system_code) noexcept
    : Fault(number, site), reason_(reason), system_code_(system_code) {
  name_length_ = std::min(name.size(), name_.size());
  std::copy_n(name.begin(), name_length_, name_.begin());
}

std::string SnapshotFault::Explanation() const {
  return std::string(file_name()) + ": " + ReasonText(reason_, system_code_);
}

void SnapshotHold::Keep(int handle, const FileFacts& facts) {
  Release();
  handle_ = handle;
  device_ = facts.device;
  inode_ = facts.inode;
}

bool SnapshotHold::IsHeldFile(const FileFacts& facts) const {
  return holds() && facts.device == device_ && facts.inode == inode_;
}

void SnapshotHold::Release() {
  if (handle_ < 0) return;
  files_.Close(std::exchange(handle_, -1));
}

void SetSnapshotSegment(std::uint16_t segment) { snapshot_segment = segment; }

std::uint16_t SnapshotSegment() { return snapshot_segment; }

void SaveScreen(const console::ScreenMemory& screen, std::string_view name, std::uint16_t offset,
                std::uint16_t length, SnapshotFiles& files) {
  Save(screen, name, offset, length, files, nullptr);
}

void SaveScreen(const console::ScreenMemory& screen, std::string_view name, std::uint16_t offset,
                std::uint16_t length, SnapshotHold& hold) {
  Save(screen, name, offset, length, hold.files(), &hold);
}

void RestoreScreen(console::ScreenMemory& screen, std::string_view name, std::uint16_t offset,
                   SnapshotFiles& files) {
  const std::string path = CheckedName(files, name);

  OpenFile file(files, path);
  if (const int code = files.Open(path, OpenMode::kRead, file.handle()); code != 0) {
    FailOpen(files, FileStep::kOpenForRestore, code, path);
  }
  RegularFileFacts(files, file.handle(), FileStep::kOpenForRestore, path);
  RaiseOnError(FileStep::kLock, files.Lock(file.handle(), LockMode::kShared), path);

  Header header{};
  ReadWhole(files, file.handle(), header.data(), header.size(), path);
  const std::uint16_t length = WordAt(header, 5);
  if (!FitsScreenMemory(offset, length)) Fail(error::kBadFileMode, path, Reason::kPastScreenMemory);
  ReadWhole(files, file.handle(), screen.data() + offset, length, path);
  file.Close();
}

void RestoreScreen(console::ScreenMemory& screen, std::string_view name, std::uint16_t offset,
                   SnapshotHold& hold) {
  // The hold's lock is shared: reading beside it needs nothing more.
  RestoreScreen(screen, name, offset, hold.files());
}

void DeleteFile(std::string_view name, SnapshotFiles& files) { Delete(name, files, nullptr); }

void DeleteFile(std::string_view name, SnapshotHold& hold) { Delete(name, hold.files(), &hold); }

}  // namespace quorvantel::dialogue
