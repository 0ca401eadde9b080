// The snapshot's error numbers: the mapping of the system's error codes,
// failures put in through a file layer of the test's own, and the real
// conditions that can be made here (a full disk, a write-protected one).

#include "dialogue/snapshot_files.hpp"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <limits>
#include <set>
#include <stdexcept>
#include <utility>

#include "base/error_numbers.hpp"
#include "dialogue/snapshot.hpp"
#include "dialogue/snapshot_test_support.hpp"

namespace quorvantel::dialogue {
namespace {

namespace fs = std::filesystem;
using namespace snapshot_testing;
using console::kScreenMemorySize;
using console::ScreenMemory;

// Each row names a failing step, the system's code and the number expected, since neither the code
// nor the step settles the answer alone. EINVAL shows it: the same code gives kTooManyFiles when
// opening for a save, kFileNotFound when opening for a restore and kBadFileMode when reading.
TEST(SnapshotErrorNumbers, FollowTheSystemsCodeAndTheFailingStep) {
  struct Case {
    FileStep step;
    int code;
    // Decides between file and path not found when an open for save or restore fails with ENOENT:
    // true gives kFileNotFound, false kPathNotFound. The delete rows expect kFileNotFound even
    // with false.
    bool directory_exists;
    int expected;
  };
  const Case cases[] = {
      {FileStep::kOpenForSave, ENOENT, true, error::kFileNotFound},
      {FileStep::kOpenForSave, ENOENT, false, error::kPathNotFound},
      {FileStep::kOpenForRestore, ENOENT, true, error::kFileNotFound},
      {FileStep::kOpenForRestore, ENOENT, false, error::kPathNotFound},
      {FileStep::kOpenForDelete, ENOENT, false, error::kFileNotFound},
      {FileStep::kRemove, ENOENT, false, error::kFileNotFound},
      {FileStep::kOpenForSave, ENOTDIR, true, error::kPathNotFound},
      {FileStep::kOpenForDelete, ENOTDIR, true, error::kFileNotFound},
      {FileStep::kOpenForSave, EACCES, true, error::kPathFileAccessError},
      {FileStep::kRemove, EPERM, true, error::kPathFileAccessError},
      {FileStep::kOpenForRestore, ELOOP, true, error::kPathFileAccessError},
      {FileStep::kOpenForSave, EISDIR, true, error::kPathFileAccessError},
      {FileStep::kOpenForSave, ENXIO, true, error::kPathFileAccessError},
      {FileStep::kOpenForSave, EROFS, true, error::kPermissionDenied},
      {FileStep::kRemove, EROFS, true, error::kPermissionDenied},
      {FileStep::kLock, EWOULDBLOCK, true, error::kPermissionDenied},
      {FileStep::kLock, EAGAIN, true, error::kPermissionDenied},
      {FileStep::kWrite, ENOSPC, true, error::kDiskFull},
      {FileStep::kWrite, EDQUOT, true, error::kDiskFull},
      {FileStep::kTruncate, EFBIG, true, error::kDiskFull},
      {FileStep::kClose, ENOSPC, true, error::kDiskFull},
      {FileStep::kOpenForSave, EMFILE, true, error::kTooManyFiles},
      {FileStep::kOpenForRestore, ENFILE, true, error::kTooManyFiles},
      {FileStep::kRead, EIO, true, error::kDeviceIoError},
      {FileStep::kWrite, EIO, true, error::kDeviceIoError},
      {FileStep::kOpenForSave, ENOMEDIUM, true, error::kDiskNotReady},
      // Codes without a meaning of their own take the step's number.
      {FileStep::kOpenForSave, EINVAL, true, error::kTooManyFiles},
      {FileStep::kOpenForRestore, EINVAL, true, error::kFileNotFound},
      {FileStep::kOpenForDelete, EINVAL, true, error::kFileNotFound},
      {FileStep::kRead, EINVAL, true, error::kBadFileMode},
      {FileStep::kWrite, EINVAL, true, error::kDiskFull},
      {FileStep::kTruncate, EINVAL, true, error::kDiskFull},
      {FileStep::kRemove, EBUSY, true, error::kFileNotFound},
      {FileStep::kLock, ENOLCK, true, error::kPermissionDenied},
      {FileStep::kClose, EBADF, true, error::kDeviceIoError},
  };
  // EXPECT lets the remaining rows run after a mismatch; the step and code are printed because a
  // row has no name of its own.
  for (const Case& c : cases) {
    EXPECT_EQ(ErrorNumberOf(c.step, c.code, c.directory_exists), c.expected)
        << "step " << static_cast<int>(c.step) << ", code " << c.code;
  }
}

// The real file layer with failures put in where a test asks for them. It
// also counts the handles still open, which must be none after any call.
class FaultyFiles final : public RealFiles {
 public:
  // In the error fields 0 means that the real layer decides. Another value is returned on each
  // call until the test sets the field back, so one field can serve several operations in a row.
  int current_directory_error = 0;
  int open_error = 0;
  bool directory_missing = false;
  int lock_error = 0;
  int read_error = 0;
  // A budget shared by successive writes, not a limit for each one: Write takes off what it moved,
  // so a test has to set it again before another save.
  std::size_t disk_room = std::numeric_limits<std::size_t>::max();
  int disk_full_error = ENOSPC;  // 0: a write just moves less than asked
  int write_error = 0;
  int truncate_error = 0;
  int close_error = 0;
  int remove_error = 0;
  std::function<void()> before_facts_of_name;  // runs once, then is dropped

  std::size_t open_handles() const { return handles_.size(); }

  int CurrentDirectory() override {
    return current_directory_error != 0 ? current_directory_error : real_.CurrentDirectory();
  }
  // A failure put in here comes before the real open, so no file is created or cut and `handle`
  // stays as it was. Only handles that were really opened are counted.
  int Open(const std::string& path, OpenMode mode, int& handle) override {
    if (open_error != 0) return open_error;
    const int code = real_.Open(path, mode, handle);
    if (code == 0) handles_.insert(handle);
    return code;
  }
  // The hook runs before the real lookup, so the lookup already sees what the hook changed. The
  // exchange empties the member before the call, which is what limits it to one run.
  // `directory_missing` turns only successful lookups of directories into ENOENT; other names keep
  // their real answer.
  int FactsOfName(const std::string& path, FileFacts& facts) override {
    if (before_facts_of_name) std::exchange(before_facts_of_name, nullptr)();
    const int code = real_.FactsOfName(path, facts);
    if (code == 0 && directory_missing && facts.kind == FileFacts::Kind::kDirectory) return ENOENT;
    return code;
  }
  int Lock(int handle, LockMode mode) override {
    return lock_error != 0 ? lock_error : real_.Lock(handle, mode);
  }
  // `moved` is cleared first, so that a failure put in here reports no bytes instead of leaving
  // the caller's old count.
  int Read(int handle, void* bytes, std::size_t count, std::size_t& moved) override {
    moved = 0;
    return read_error != 0 ? read_error : real_.Read(handle, bytes, count, moved);
  }
  // Hands the real layer only as much as the room allows. With 30 bytes of room and 50 asked, 30
  // reach the file, the room drops to 0 and `disk_full_error` is returned; when that is 0, the
  // call reports success with `moved` at 30, and a further write moves nothing.
  int Write(int handle, const void* bytes, std::size_t count, std::size_t& moved) override {
    moved = 0;
    if (write_error != 0) return write_error;
    const std::size_t fits = std::min(count, disk_room);
    if (const int code = real_.Write(handle, bytes, fits, moved); code != 0) return code;
    disk_room -= moved;
    return moved < count ? disk_full_error : 0;
  }
  int Truncate(int handle, std::uint64_t length) override {
    return truncate_error != 0 ? truncate_error : real_.Truncate(handle, length);
  }
  // The real close happens even when a failure is to be reported, so the descriptor is not leaked
  // and the handle no longer counts as open. What was written is in the file although the caller
  // is told that closing failed.
  int Close(int handle) override {
    handles_.erase(handle);
    const int code = real_.Close(handle);
    return close_error != 0 ? close_error : code;
  }
  // A failure put in here leaves the file in place, because the real remove is not reached.
  int Remove(const std::string& path) override {
    return remove_error != 0 ? remove_error : real_.Remove(path);
  }

 private:
  std::set<int> handles_;
};

// Runs save, restore and delete on one file name through the faulty layer and turns the outcome
// into a number, 0 meaning no fault. Each test gets a fresh layer and a fresh screen, but within a
// test the failures that were set and the files on disk carry over from one call to the next.
class SnapshotFailures : public InScratchDirectory {
 protected:
  // Checked after each test of the fixture, so error paths that forget to close a handle show up
  // without a check in the test itself.
  void TearDown() override {
    EXPECT_EQ(files.open_handles(), 0u) << "a handle was left open";
    InScratchDirectory::TearDown();
  }

  int Save() {
    return FaultNumberOf([&] { SaveScreen(screen, kName, 0, kScreenMemorySize, files); });
  }
  int Restore() {
    return FaultNumberOf([&] { RestoreScreen(screen, kName, 0, files); });
  }
  int Delete() {
    return FaultNumberOf([&] { DeleteFile(kName, files); });
  }

  FaultyFiles files;
  ScreenMemory screen = PatternScreen(40);
};

// A full disk keeps what was written; the screen memory is not touched.
TEST_F(SnapshotFailures, AFullDiskIsDiskFullAndTheFileKeepsWhatWasWritten) {
  const Bytes whole = SnapshotBytes(screen);
  const ScreenMemory before = screen;
  // The 0 stands for a write that reports success but moves too little; a save has to notice the
  // short count by itself and still answer kDiskFull.
  for (const int disk_full_error : {ENOSPC, EDQUOT, EFBIG, 0}) {
    // The rooms go from nothing at all to 16390, one byte short of a whole snapshot of 16391
    // bytes, so the last case fails only at the very last byte.
    for (const std::size_t room : {0, 3, 7, 100, 16390}) {
      files.disk_room = room;
      files.disk_full_error = disk_full_error;
      EXPECT_EQ(Save(), error::kDiskFull) << room << " bytes free, code " << disk_full_error;
      const Bytes file = ReadAllBytes(kName);
      EXPECT_EQ(file, Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(room)))
          << room << " bytes free, code " << disk_full_error;
      // Without this the next round would meet a partial file under the same name instead of
      // starting from none.
      fs::remove(kName);
    }
  }
  EXPECT_EQ(screen, before);
}

TEST_F(SnapshotFailures, FaultsOfTheDiskItselfAreDeviceErrors) {
  // Each failed save leaves a file that is not a whole snapshot, which the
  // next save would take for someone else's: it goes before the next case.
  files.write_error = EIO;
  EXPECT_EQ(Save(), error::kDeviceIoError);
  files.write_error = 0;
  fs::remove(kName);

  // The writes go through here and only the truncation fails. The same step is tried with EFBIG
  // below, which must give kDiskFull: the code counts, not just the step.
  files.truncate_error = EIO;
  EXPECT_EQ(Save(), error::kDeviceIoError);
  fs::remove(kName);
  files.truncate_error = EFBIG;
  EXPECT_EQ(Save(), error::kDiskFull);
  fs::remove(kName);
  files.truncate_error = 0;

  files.close_error = EIO;
  EXPECT_EQ(Save(), error::kDeviceIoError);
  // The failure is reported only after the real close, so the save fails although its file is
  // complete. That file stays, and the restores below need it to get as far as reading.
  EXPECT_EQ(ReadAllBytes(kName), SnapshotBytes(screen));
  files.close_error = 0;

  const ScreenMemory before = screen;
  files.read_error = EIO;
  EXPECT_EQ(Restore(), error::kDeviceIoError);
  files.read_error = EINVAL;
  EXPECT_EQ(Restore(), error::kBadFileMode);
  EXPECT_EQ(screen, before);
}

// The snapshot is written directly, not through the faulty layer, and since Open fails before it
// touches the disk, the three operations of each row meet the same unharmed file.
TEST_F(SnapshotFailures, OpeningFailuresHaveTheirOwnNumbers) {
  WriteAllBytes(kName, SnapshotBytes(screen));
  struct Case {
    int code;
    int save, restore, remove;
  };
  const Case cases[] = {
      {EMFILE, error::kTooManyFiles, error::kTooManyFiles, error::kTooManyFiles},
      {ENFILE, error::kTooManyFiles, error::kTooManyFiles, error::kTooManyFiles},
      {EROFS, error::kPermissionDenied, error::kPermissionDenied, error::kPermissionDenied},
      {EACCES, error::kPathFileAccessError, error::kPathFileAccessError,
       error::kPathFileAccessError},
      {EIO, error::kDeviceIoError, error::kDeviceIoError, error::kDeviceIoError},
      {EINVAL, error::kTooManyFiles, error::kFileNotFound, error::kFileNotFound},
  };
  for (const Case& c : cases) {
    files.open_error = c.code;
    EXPECT_EQ(Save(), c.save) << c.code;
    EXPECT_EQ(Restore(), c.restore) << c.code;
    EXPECT_EQ(Delete(), c.remove) << c.code;
  }
  EXPECT_TRUE(fs::exists(kName));
}

// Opening fails with ENOENT throughout; only the answer about the directory changes. Clearing
// `directory_missing` alone must turn kPathNotFound into kFileNotFound for save and restore.
TEST_F(SnapshotFailures, AMissingDirectoryIsPathNotFoundExceptForADelete) {
  files.open_error = ENOENT;
  files.directory_missing = true;
  EXPECT_EQ(Save(), error::kPathNotFound);
  EXPECT_EQ(Restore(), error::kPathNotFound);
  EXPECT_EQ(Delete(), error::kFileNotFound);
  files.directory_missing = false;
  EXPECT_EQ(Save(), error::kFileNotFound);
  EXPECT_EQ(Restore(), error::kFileNotFound);
}

// ENOENT and EACCES have other numbers when an open fails, but at this step the code makes no
// difference. The file must not exist afterwards, so a save may not create it before the directory
// is known.
TEST_F(SnapshotFailures, ACurrentDirectoryThatCannotBeDeterminedIsDeviceUnavailable) {
  for (const int code : {ENOENT, EACCES, ENAMETOOLONG}) {
    files.current_directory_error = code;
    EXPECT_EQ(Save(), error::kDeviceUnavailable) << code;
    EXPECT_EQ(Restore(), error::kDeviceUnavailable) << code;
    EXPECT_EQ(Delete(), error::kDeviceUnavailable) << code;
  }
  EXPECT_FALSE(fs::exists(kName));
}

TEST_F(SnapshotFailures, ALockThatCannotBeHadIsPermissionDenied) {
  // Built from 41 where the fixture's screen is built from 40: the two checks at the end can
  // notice a save or restore that went through only if the contents differ.
  WriteAllBytes(kName, SnapshotBytes(PatternScreen(41)));
  const ScreenMemory before = screen;
  for (const int code : {EWOULDBLOCK, ENOLCK}) {
    files.lock_error = code;
    EXPECT_EQ(Save(), error::kPermissionDenied) << code;
    EXPECT_EQ(Restore(), error::kPermissionDenied) << code;
    EXPECT_EQ(Delete(), error::kPermissionDenied) << code;
  }
  EXPECT_EQ(screen, before);
  // The old contents must survive the refused saves, so a save may not cut or overwrite the file
  // before it holds the lock.
  EXPECT_EQ(ReadAllBytes(kName), SnapshotBytes(PatternScreen(41)));
}

TEST_F(SnapshotFailures, ARefusedDeleteLeavesTheFile) {
  const Bytes file = SnapshotBytes(screen);
  WriteAllBytes(kName, file);
  struct Case {
    int code;
    int expected;
  };
  const Case cases[] = {
      {EACCES, error::kPathFileAccessError}, {EPERM, error::kPathFileAccessError},
      {EROFS, error::kPermissionDenied},     {EIO, error::kDeviceIoError},
      {EBUSY, error::kFileNotFound},
  };
  // The file is written once before the loop; each refusal has to leave it whole for the next row.
  // EBUSY gives kFileNotFound although the file is there, because it falls back to the number of
  // the remove step.
  for (const Case& c : cases) {
    files.remove_error = c.code;
    EXPECT_EQ(Delete(), c.expected) << c.code;
    EXPECT_EQ(ReadAllBytes(kName), file) << c.code;
  }
}

// Someone puts a file of their own in the snapshot's place after it was
// judged ours but before it is removed: theirs must stay.
TEST_F(SnapshotFailures, ADeleteRemovesOnlyTheFileThatWasJudgedOurs) {
  WriteAllBytes(kName, SnapshotBytes(screen));
  const Bytes theirs = {'m', 'i', 'n', 'e'};
  WriteAllBytes("theirs", theirs);
  // Renaming replaces the target in one step, so the name leads to a different file from then on.
  // The delete must see that the name no longer belongs to the file it had judged, and refuse.
  files.before_facts_of_name = [] { fs::rename("theirs", kName); };
  EXPECT_EQ(Delete(), error::kPathFileAccessError);
  EXPECT_EQ(ReadAllBytes(kName), theirs);
}

// Real conditions in a mount of our own, made in a child process with a
// mount namespace of its own so that nothing outlives the test. The child
// answers the fault number, kCannotMount when it may not mount here, or
// kWrongState when the file is not as it should be afterwards.
constexpr int kCannotMount = 254;
// Shares one int with the fault numbers and kCannotMount, so it must stay different from the
// numbers the tests expect.
constexpr int kWrongState = 253;

// Runs `body` in the child with the new tmpfs as its current directory and passes its answer on.
// The mount goes away with the child's namespace, so a later call with the same `where` starts on
// an empty disk again.
template <typename Body>
int InOwnMount(const fs::path& where, const char* options, Body&& body) {
  return RunInChild([&] {
    // A new namespace can still pass mounts on to the one it was copied from; making the whole
    // tree private stops that, and has to come before the tmpfs is mounted.
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
      return kCannotMount;
    }
    fs::create_directory(where);
    if (::mount("tmpfs", where.c_str(), "tmpfs", 0, options) != 0) return kCannotMount;
    // Only after the mount: the tests use relative names, and entering the directory earlier would
    // leave the child in the one underneath the tmpfs.
    fs::current_path(where);
    return body();
  });
}

class SnapshotOnItsOwnDisk : public InScratchDirectory {};

TEST_F(SnapshotOnItsOwnDisk, ATinyDiskIsDiskFullAndKeepsWhatFitted) {
  const ScreenMemory screen = PatternScreen(50);
  // Saves through the real file layer. The disk holds 8 KiB and the screen memory alone is 16 KiB,
  // so the save has to run out of room partway.
  const int answer = InOwnMount(directory() / "tiny", "size=8k,mode=0755", [&] {
    const int number = FaultNumberOf([&] { SaveScreen(screen, kName, 0, kScreenMemorySize); });
    const Bytes file = ReadAllBytes(kName);
    const Bytes whole = SnapshotBytes(screen);
    // The file must be a true beginning of the snapshot, neither empty nor complete. The size is
    // compared first because std::equal reads as many bytes from `whole` as `file` has.
    const bool kept = !file.empty() && file.size() < whole.size() &&
                      std::equal(file.begin(), file.end(), whole.begin());
    return kept ? number : kWrongState;
  });
  if (answer == kCannotMount) GTEST_SKIP() << "a tmpfs cannot be mounted here";
  EXPECT_EQ(answer, error::kDiskFull);
}

TEST_F(SnapshotOnItsOwnDisk, AWriteProtectedDiskIsPermissionDenied) {
  const ScreenMemory screen = PatternScreen(51);
  // Runs one operation on a disk that is made read-only after the optional snapshot is in place,
  // since nothing can be written later. The operation may neither create the file nor remove it;
  // otherwise the answer is kWrongState instead of the fault number.
  const auto on_protected_disk = [&](bool with_snapshot, auto operation) {
    return InOwnMount(directory() / "protected", "size=64k", [&] {
      if (with_snapshot) WriteAllBytes(kName, SnapshotBytes(screen));
      // Remounting needs the root of a mount, which "." is because InOwnMount has made the tmpfs
      // the current directory.
      if (::mount(nullptr, ".", nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
        return kCannotMount;
      }
      const int number = FaultNumberOf(operation);
      return fs::exists(kName) == with_snapshot ? number : kWrongState;
    });
  };
  const int create = on_protected_disk(false, [&] { SaveScreen(screen, kName, 0, 16384); });
  // The first call shows whether mounting works here; the checks below rely on that.
  if (create == kCannotMount) GTEST_SKIP() << "a tmpfs cannot be mounted here";
  EXPECT_EQ(create, error::kPermissionDenied);
  EXPECT_EQ(on_protected_disk(true, [&] { SaveScreen(screen, kName, 0, 16384); }),
            error::kPermissionDenied);
  EXPECT_EQ(on_protected_disk(true, [&] { DeleteFile(kName); }), error::kPermissionDenied);
  // Reading needs no write: the snapshot comes back whole.
  EXPECT_EQ(on_protected_disk(true,
                              [&] {
                                // Starts zeroed, so that a match comes from the restore. The
                                // comparison has to be made in the child, because the parent gets
                                // only a number back and not the child's memory.
                                ScreenMemory restored{};
                                RestoreScreen(restored, kName, 0);
                                if (restored != screen) throw std::runtime_error("not restored");
                              }),
            0);
}

}  // namespace
}  // namespace quorvantel::dialogue
