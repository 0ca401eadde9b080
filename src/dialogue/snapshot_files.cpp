#include "dialogue/snapshot_files.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "base/error_numbers.hpp"
#include "base/fault.hpp"

namespace quorvantel::dialogue {
namespace {

FileFacts FactsOf(const struct stat& st) {
  FileFacts facts;
  if (S_ISREG(st.st_mode)) {
    facts.kind = FileFacts::Kind::kRegular;
  } else if (S_ISDIR(st.st_mode)) {
    facts.kind = FileFacts::Kind::kDirectory;
  } else if (S_ISLNK(st.st_mode)) {
    facts.kind = FileFacts::Kind::kSymbolicLink;
  }
  facts.size = st.st_size < 0 ? 0 : static_cast<std::uint64_t>(st.st_size);
  facts.owner_may_write = (st.st_mode & S_IWUSR) != 0;
  facts.device = static_cast<std::uint64_t>(st.st_dev);
  facts.inode = static_cast<std::uint64_t>(st.st_ino);
  facts.links = static_cast<std::uint64_t>(st.st_nlink);
  return facts;
}

int OpenFlags(OpenMode mode) {
  // O_NONBLOCK keeps the open of a FIFO or a device from waiting; the
  // snapshot operations refuse such files right after, by their kind.
  const int common = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
  switch (mode) {
    case OpenMode::kReadWrite:
      return O_RDWR | common;
    case OpenMode::kCreateReadWrite:
      return O_RDWR | O_CREAT | O_EXCL | common;
    case OpenMode::kRead:
      return O_RDONLY | common;
  }
  return O_RDONLY | common;
}

// Moves `count` bytes with `step` (a read or a write of part of the rest),
// going on after a partial transfer and retrying after a signal, until all
// is moved, the file ends (a read that moves nothing) or an error comes.
template <typename Step>
int MoveAll(std::size_t count, std::size_t& moved, Step step) {
  moved = 0;
  while (moved < count) {
    const ssize_t n = step(moved, count - moved);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) break;
    moved += static_cast<std::size_t>(n);
  }
  return 0;
}

class SystemFiles final : public SnapshotFiles {
 public:
  // A removed directory can still be looked at through ".", but it has no
  // name left (no links).
  int CurrentDirectory() override {
    struct stat st {};
    if (::stat(".", &st) != 0) return errno;
    return st.st_nlink == 0 ? ENOENT : 0;
  }

  int Open(const std::string& path, OpenMode mode, int& handle) override {
    int fd;
    do {
      fd = ::open(path.c_str(), OpenFlags(mode), 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return errno;
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0) {
      const int code = errno;
      ::close(fd);
      return code;
    }
    handle = fd;
    return 0;
  }

  int Facts(int handle, FileFacts& facts) override {
    struct stat st {};
    if (::fstat(handle, &st) != 0) return errno;
    facts = FactsOf(st);
    return 0;
  }

  int FactsOfName(const std::string& path, FileFacts& facts) override {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return errno;
    facts = FactsOf(st);
    return 0;
  }

  // flock rather than fcntl record locks: an flock belongs to the open
  // file, so no other close of the same file in this process drops it.
  int Lock(int handle, LockMode mode) override {
    const int operation = (mode == LockMode::kShared ? LOCK_SH : LOCK_EX) | LOCK_NB;
    int result;
    do {
      result = ::flock(handle, operation);
    } while (result != 0 && errno == EINTR);
    return result == 0 ? 0 : errno;
  }

  int ReadAt(int handle, std::uint64_t position, void* bytes, std::size_t count,
             std::size_t& moved) override {
    auto* out = static_cast<unsigned char*>(bytes);
    return MoveAll(count, moved, [&](std::size_t done, std::size_t rest) {
      return ::pread(handle, out + done, rest, static_cast<off_t>(position + done));
    });
  }

  int Read(int handle, void* bytes, std::size_t count, std::size_t& moved) override {
    auto* out = static_cast<unsigned char*>(bytes);
    return MoveAll(count, moved, [&](std::size_t done, std::size_t rest) {
      return ::read(handle, out + done, rest);
    });
  }

  int Write(int handle, const void* bytes, std::size_t count, std::size_t& moved) override {
    const auto* in = static_cast<const unsigned char*>(bytes);
    return MoveAll(count, moved, [&](std::size_t done, std::size_t rest) {
      return ::write(handle, in + done, rest);
    });
  }

  int Truncate(int handle, std::uint64_t length) override {
    int result;
    do {
      result = ::ftruncate(handle, static_cast<off_t>(length));
    } while (result != 0 && errno == EINTR);
    return result == 0 ? 0 : errno;
  }

  // A close is never retried: after EINTR the descriptor is already gone.
  int Close(int handle) override { return ::close(handle) == 0 ? 0 : errno; }

  int Remove(const std::string& path) override { return ::unlink(path.c_str()) == 0 ? 0 : errno; }
};

int DefaultNumberOf(FileStep step) {
  switch (step) {
    case FileStep::kOpenForSave:
      return error::kTooManyFiles;
    case FileStep::kOpenForRestore:
    case FileStep::kOpenForDelete:
    case FileStep::kRemove:
      return error::kFileNotFound;
    case FileStep::kLock:
      return error::kPermissionDenied;
    case FileStep::kRead:
      return error::kBadFileMode;
    case FileStep::kWrite:
    case FileStep::kTruncate:
      return error::kDiskFull;
    case FileStep::kClose:
      return error::kDeviceIoError;
  }
  return error::kDeviceIoError;
}

bool IsOpening(FileStep step) {
  return step == FileStep::kOpenForSave || step == FileStep::kOpenForRestore;
}

}  // namespace

SnapshotFiles& SystemSnapshotFiles() {
  static SystemFiles files;
  return files;
}

int ErrorNumberOf(FileStep step, int code, bool directory_exists) {
  switch (code) {
    case ENOENT:
      return IsOpening(step) && !directory_exists ? error::kPathNotFound : error::kFileNotFound;
    case ENOTDIR:
      return IsOpening(step) ? error::kPathNotFound : error::kFileNotFound;
    case EACCES:
    case EPERM:
    case ELOOP:
    case EISDIR:
    case ENXIO:
    case ETXTBSY:
    case ENODEV:
    case EEXIST:
      return error::kPathFileAccessError;
    case EROFS:
    case EWOULDBLOCK:
      return error::kPermissionDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return error::kDiskFull;
    case EMFILE:
    case ENFILE:
      return error::kTooManyFiles;
    case EIO:
      return error::kDeviceIoError;
    case ENOMEDIUM:
      return error::kDiskNotReady;
    default:
      return DefaultNumberOf(step);
  }
}

}  // namespace quorvantel::dialogue
