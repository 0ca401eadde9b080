#pragma once
// The screen snapshot: at start-up the whole screen memory is saved to the
// file "picture.xnq" in the current directory, at shutdown it is loaded
// back and the file is deleted, so that the user's screen looks as before.
//
// The file: a 7-byte header, then the bytes of the area, nothing after them.
//   byte 0     signature FDh
//   bytes 1-2  the snapshot segment (little-endian; B800h: 00 B8)
//   bytes 3-4  the offset of the area (0: 00 00)
//   bytes 5-6  its length (16,384: 00 40)
//   bytes 7... the area's bytes in ascending order
// The program's snapshot is therefore 16,391 bytes beginning
// FD 00 B8 00 00 00 40.
//
// The name has no directory part: each operation opens it relative to the
// current directory as it is at that moment (never through an absolute
// name, so that a current directory of any depth will do). It is used as it
// is spelled (file names are case-sensitive here) and matches only itself:
// "*" and "?" are ordinary characters. An empty name or one with a "/" in
// it is 5 "Illegal function call".
//
// Every failure raises a Fault with the program's error number; the numbers
// for the file system's error codes are listed in dialogue/snapshot_files.hpp.
// Beyond those:
//
// - The file is never reached through a symbolic link and must be an
//   ordinary file; a FIFO, device, directory or link of that name is 75
//   "Path/File access error", found without waiting on it.
// - A file without the owner's write permission is read-only: SaveScreen
//   (of a file that was already there) and DeleteFile refuse it with 75,
//   whoever runs the program (the permission bit is tested, so the
//   superuser is refused too). Restoring from it is allowed.
// - Only snapshots are overwritten or deleted. A file of that name counts as
//   a snapshot when its signature is FDh, its segment field is the snapshot
//   segment, the area it names lies inside the screen memory and its size is
//   7 + its length field: for the program's own save, exactly the 16,391-byte
//   file beginning FD 00 B8 00 00 00 40. Any other file of that name belongs
//   to someone else; SaveScreen and DeleteFile leave it as it is and fail
//   with 75. A snapshot left by an earlier run that ended in a fatal error
//   is reused by the next SaveScreen, and so is the beginning of one that
//   holds the whole header (what a save cut short in its data by a full disk
//   leaves: the header and less data than it names). A file shorter than
//   the header, an empty one among them, is someone else's.
// - A file of that name with more than one name (a hard link) is never
//   written: SaveScreen fails with 75 and leaves it as it is, so that a
//   file of the user's under another name cannot be overwritten through
//   this one.
// - While SaveScreen writes and DeleteFile removes, the file is held with an
//   exclusive advisory lock (flock); while RestoreScreen reads, with a shared
//   one. A conflicting lock held by another program is 70 "Permission
//   denied"; nothing waits for it.
// - SaveScreen of an area that does not lie inside the screen memory is 5
//   "Illegal function call", before the file is touched.
// - RestoreScreen of a file whose area, put at the given offset, would reach
//   past the screen memory is 54 "Bad file mode", and then nothing at all is
//   written into the memory: a snapshot that cannot be loaded whole is not
//   loaded in part. A file that ends early (inside the header, or inside the
//   data) is 54 as well; the data bytes that did arrive stay in the memory.
//
// - A SnapshotHold (below) keeps the file saved by a run locked for as long
//   as the run goes on, so that a second copy of the program in the same
//   directory is refused (70) at its start instead of taking the file over.
//   DeleteFile with the hold recognises the file by what it is (device and
//   inode), not by what it holds: the file this run saved is deleted even if
//   its bytes were changed meanwhile, and any other file of that name is
//   refused with 75.
//
// Every failure that concerns the file raises a SnapshotFault, which names
// the file and the reason for the line on standard error after the report.
//
// What a failure leaves behind: after SaveScreen, a file that was created or
// opened stays with whatever was written; the screen memory is never changed
// by SaveScreen. After RestoreScreen, the file stays. After DeleteFile, the
// file stays.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/screen_memory.hpp"
#include "dialogue/snapshot_files.hpp"
#include "engine/fault.hpp"

namespace quorvantel::dialogue {

inline constexpr std::string_view kSnapshotFileName = "picture.xnq";
inline constexpr std::uint16_t kColourTextSegment = 0xB800;
inline constexpr std::uint8_t kSnapshotSignature = 0xFD;
inline constexpr std::size_t kSnapshotHeaderSize = 7;
inline constexpr std::size_t kSnapshotFileSize =
    kSnapshotHeaderSize + console::kScreenMemorySize;  // 16,391

// A failure of a snapshot operation on the file: the error number and call
// site of every fault, and the file's name with the reason, for the one line
// on standard error that follows the report.
class SnapshotFault : public Fault {
 public:
  enum class Reason : std::uint8_t {
    kSystem,             // the system's error code (system_code) says why
    kInUse,              // another program holds the file locked
    kNotASnapshot,       // a file of someone else's, left as it is
    kMoreThanOneName,    // a file with hard links, not written
    kNotAnOrdinaryFile,  // a symbolic link, a directory, a FIFO or a device
    kReadOnly,           // its owner may not write it
    kNotTheSavedFile,    // not the file this run saved: replaced meanwhile
    kCutShort,           // it ends before its header or its data does
    kPastScreenMemory,   // it names an area beyond the screen memory
  };

  SnapshotFault(int number, CallSite site, std::string_view name, Reason reason,
                int system_code = 0) noexcept;

  std::string_view file_name() const noexcept { return {name_.data(), name_length_}; }
  Reason reason() const noexcept { return reason_; }
  int system_code() const noexcept { return system_code_; }

  // The file and the reason, as in "picture.xnq: in use by another program".
  std::string Explanation() const;

 private:
  std::array<char, 128> name_{};
  std::size_t name_length_ = 0;
  Reason reason_;
  int system_code_;
};

// The snapshot file of one run, held with a shared lock from the moment
// SaveScreen has written it to DeleteFile at shutdown (or to the end of the
// hold, when the run ends otherwise): others may read it, but no other
// program writes it, and a second copy of the program in the same directory
// finds it in use. The lock goes when the hold does.
class SnapshotHold {
 public:
  explicit SnapshotHold(SnapshotFiles& files = SystemSnapshotFiles()) : files_(files) {}
  ~SnapshotHold() { Release(); }
  SnapshotHold(const SnapshotHold&) = delete;
  SnapshotHold& operator=(const SnapshotHold&) = delete;

  SnapshotFiles& files() const { return files_; }
  bool holds() const { return handle_ >= 0; }

  // For the snapshot operations: takes over `handle` (locked) of the file
  // described by `facts`; whether `facts` describe that file; its handle;
  // lets go of it.
  void Keep(int handle, const FileFacts& facts);
  bool IsHeldFile(const FileFacts& facts) const;
  int handle() const { return handle_; }
  void Release();

 private:
  SnapshotFiles& files_;
  int handle_ = -1;
  std::uint64_t device_ = 0;
  std::uint64_t inode_ = 0;
};

// The segment whose memory the snapshot operations save and load: the
// colour text screen (B800h), the one memory there is. It is recorded in
// the header of every snapshot written.
void SetSnapshotSegment(std::uint16_t segment);
std::uint16_t SnapshotSegment();

// Writes the header and then `length` bytes of `screen` from `offset` to the
// file `name` in the current directory, and cuts the file off after them.
// With a hold, the file stays locked in it afterwards (what the hold held
// before is let go first).
void SaveScreen(const console::ScreenMemory& screen, std::string_view name, std::uint16_t offset,
                std::uint16_t length, SnapshotFiles& files = SystemSnapshotFiles());
void SaveScreen(const console::ScreenMemory& screen, std::string_view name, std::uint16_t offset,
                std::uint16_t length, SnapshotHold& hold);

// Loads the data of the snapshot `name` into `screen` from `offset`; the
// header's length field says how many bytes. The header's signature,
// segment and offset fields are not used.
void RestoreScreen(console::ScreenMemory& screen, std::string_view name, std::uint16_t offset,
                   SnapshotFiles& files = SystemSnapshotFiles());
void RestoreScreen(console::ScreenMemory& screen, std::string_view name, std::uint16_t offset,
                   SnapshotHold& hold);

// Deletes the snapshot `name` from the current directory. With a hold that
// holds a file, that file is the one deleted (and the hold lets go of it);
// without one, only a file that is a whole snapshot.
void DeleteFile(std::string_view name, SnapshotFiles& files = SystemSnapshotFiles());
void DeleteFile(std::string_view name, SnapshotHold& hold);

}  // namespace quorvantel::dialogue
