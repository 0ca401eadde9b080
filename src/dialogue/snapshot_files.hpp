#pragma once
// The file layer under the screen snapshot: the few file-system calls the
// snapshot operations make, behind an interface so that tests can put a
// layer of their own in between (a disk that fills up, a failing read, a
// lock held elsewhere). Every call answers 0 or the system's error code
// (an errno value); turning that code into one of the program's error
// numbers is done by ErrorNumberOf below, in one place.
//
// Error code -> program error number:
//
//   ENOENT                        53 "File not found", or 76 "Path not found"
//                                 when the directory of the name is gone
//                                 (opening for save or restore only; a
//                                 delete that finds nothing is always 53)
//   ENOTDIR                       76 "Path not found" (53 for a delete)
//   EACCES, EPERM                 75 "Path/File access error"
//   ELOOP (a symbolic link), EISDIR, ENXIO, ETXTBSY, ENODEV, EEXIST
//                                 75 "Path/File access error": the name is
//                                 not an ordinary file we may use
//   EROFS                         70 "Permission denied" (write-protected)
//   EWOULDBLOCK (= EAGAIN) from a lock
//                                 70 "Permission denied": another program
//                                 holds the file
//   ENOSPC, EDQUOT, EFBIG         61 "Disk full"
//   EMFILE, ENFILE                67 "Too many files"
//   EIO                           57 "Device I/O error"
//   ENOMEDIUM                     71 "Disk not ready"
//   anything else                 by the step that failed: opening for save
//                                 67, opening for restore or delete 53,
//                                 reading 54 "Bad file mode", writing or
//                                 cutting off 61, removing 53, locking 70,
//                                 closing 57
//
// A current directory that cannot be determined (it was removed, or it
// cannot be looked at) is 68 "Device unavailable", whatever the code; the
// snapshot operations raise that themselves.
//
// Names are given to the layer relative to the current directory, never
// made absolute, so that a current directory of any depth will do.

#include <cstddef>
#include <cstdint>
#include <string>

namespace quorvantel::dialogue {

// What the layer tells about an open file (fstat) or a name (lstat).
struct FileFacts {
  enum class Kind : std::uint8_t { kRegular, kDirectory, kSymbolicLink, kOther };
  Kind kind = Kind::kOther;
  std::uint64_t size = 0;
  bool owner_may_write = false;  // the owner's write permission bit
  std::uint64_t device = 0;      // with `inode`, which file this is
  std::uint64_t inode = 0;
  std::uint64_t links = 1;  // how many names the file has (hard links)
};

enum class OpenMode : std::uint8_t {
  kReadWrite,        // an existing file, read and written, not emptied
  kCreateReadWrite,  // a new file that must not exist yet, read and written
  kRead,             // an existing file, read only
};

enum class LockMode : std::uint8_t { kShared, kExclusive };

class SnapshotFiles {
 public:
  virtual ~SnapshotFiles() = default;

  // Whether the current directory is there: 0, or the system's code (ENOENT
  // for a directory that has been removed while it was the current one).
  virtual int CurrentDirectory() = 0;

  // Opens `path` without following a symbolic link in its last part and
  // without waiting on a FIFO or a device; `handle` is set on success. The
  // handle is in blocking mode again when the call returns.
  virtual int Open(const std::string& path, OpenMode mode, int& handle) = 0;

  virtual int Facts(int handle, FileFacts& facts) = 0;
  // About the name itself (a symbolic link is described, not followed).
  virtual int FactsOfName(const std::string& path, FileFacts& facts) = 0;

  // Takes an advisory lock on the whole file without waiting for it; while
  // another program holds a conflicting lock the answer is EWOULDBLOCK.
  // A handle that holds a lock already has it changed to `mode`. The lock
  // goes with the handle's close.
  virtual int Lock(int handle, LockMode mode) = 0;

  // Reads up to `count` bytes at position `position` without moving the
  // handle's position; `moved` is how many arrived (fewer only at the end).
  virtual int ReadAt(int handle, std::uint64_t position, void* bytes, std::size_t count,
                     std::size_t& moved) = 0;

  // Reads / writes at the handle's position and advances it; `moved` is the
  // count actually moved, also when the answer is an error after part of it.
  virtual int Read(int handle, void* bytes, std::size_t count, std::size_t& moved) = 0;
  virtual int Write(int handle, const void* bytes, std::size_t count, std::size_t& moved) = 0;

  // Cuts the file off at `length` bytes.
  virtual int Truncate(int handle, std::uint64_t length) = 0;

  virtual int Close(int handle) = 0;

  // Removes the directory entry `path`.
  virtual int Remove(const std::string& path) = 0;
};

// The layer over the real file system (POSIX calls; signals that interrupt
// a call are retried).
SnapshotFiles& SystemSnapshotFiles();

// The step whose error code is being turned into an error number.
enum class FileStep : std::uint8_t {
  kOpenForSave,
  kOpenForRestore,
  kOpenForDelete,
  kLock,
  kRead,
  kWrite,
  kTruncate,
  kClose,
  kRemove,
};

// The program's error number for `code` (an errno value, not 0) reported by
// `step`; `directory_exists` tells ENOENT on opening apart (see the table).
int ErrorNumberOf(FileStep step, int code, bool directory_exists = true);

}  // namespace quorvantel::dialogue
