// The snapshot file of a run: held locked from its save to its deletion,
// known at shutdown by what it is rather than by what it holds, recognised
// at the next start when a full disk cut its save short; never written
// through a second name, never reached through an absolute name; and every
// failure naming the file and the reason.

#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "console/console.hpp"
#include "dialogue/interactive.hpp"
#include "dialogue/snapshot.hpp"
#include "dialogue/snapshot_test_support.hpp"
#include "support/deep_directory.hpp"
#include "support/fake_terminal.hpp"

namespace quorvantel::dialogue {
namespace {

namespace fs = std::filesystem;
using namespace snapshot_testing;
using console::kScreenMemorySize;
using console::ScreenMemory;
using Reason = SnapshotFault::Reason;

// Follows the snapshot file through a run and into the next one. A SaveScreen given a SnapshotHold
// leaves the file locked, the restore and the deletion are given the same hold, and the deletion
// or the end of the hold lets the lock go. Child processes try the lock from outside, and
// DiskFillingUp leaves the cut-off files that a next start finds. SnapshotFaultOf hands a fault
// back as a value, so that tests can compare its number, reason and explanation. The last test
// runs the whole dialogue and looks at the note it hands out.
class SnapshotHoldTest : public InScratchDirectory {};

// The fault a call raised, when it is a snapshot fault.
template <typename Call>
std::optional<SnapshotFault> SnapshotFaultOf(Call&& call) {
  // Only a SnapshotFault becomes a value. Another exception passes through and fails the test
  // instead of looking like no fault.
  try {
    call();
  } catch (const SnapshotFault& fault) {
    return fault;
  }
  return std::nullopt;
}

TEST_F(SnapshotHoldTest, TheSavedFileStaysLockedUntilItIsDeleted) {
  const ScreenMemory saved = PatternScreen(1);
  SnapshotHold hold;
  SaveScreen(saved, kName, 0, kScreenMemorySize, hold);
  ASSERT_TRUE(hold.holds());
  EXPECT_EQ(ReadAllBytes(kName), SnapshotBytes(saved));
  {
    // An exclusive lock is refused while the shared one below is granted, which is how a shared
    // lock held by this run behaves. The braces end each helper before the next step.
    LockInOtherProcess writer(kName, LOCK_EX);
    EXPECT_FALSE(writer.locked()) << "another program could take the file over";
  }
  {
    LockInOtherProcess reader(kName, LOCK_SH);
    EXPECT_TRUE(reader.locked()) << "reading it meanwhile is refused";
  }
  // A second copy of the program, here a child process, cannot save over it.
  const int second = RunInChild([&] {
    const auto fault =
        SnapshotFaultOf([&] { SaveScreen(PatternScreen(2), kName, 0, kScreenMemorySize); });
    // The answer is 0 both for no fault and for a fault with another reason, so the one number the
    // child returns checks reason and number together.
    return fault && fault->reason() == Reason::kInUse ? fault->number() : 0;
  });
  EXPECT_EQ(second, error::kPermissionDenied);
  EXPECT_EQ(ReadAllBytes(kName), SnapshotBytes(saved));

  ScreenMemory restored{};
  // The restore goes through the hold while the file is still locked; it must neither fail on that
  // lock nor give it up.
  RestoreScreen(restored, kName, 0, hold);
  EXPECT_EQ(restored, saved);
  DeleteFile(kName, hold);
  EXPECT_FALSE(hold.holds());
  EXPECT_FALSE(fs::exists(kName));
}

TEST_F(SnapshotHoldTest, AHoldThatEndsLetsTheFileGo) {
  {
    // The inner block ends the hold without a deletion: the lock must go while the file stays.
    SnapshotHold hold;
    SaveScreen(PatternScreen(3), kName, 0, kScreenMemorySize, hold);
  }
  LockInOtherProcess writer(kName, LOCK_EX);
  EXPECT_TRUE(writer.locked());
}

TEST_F(SnapshotHoldTest, AtShutdownTheSavedFileIsKnownByWhatItIsNotByWhatItHolds) {
  SnapshotHold hold;
  SaveScreen(PatternScreen(4), kName, 0, kScreenMemorySize, hold);
  // Its header changed while the run went on: still the file to delete.
  {
    // Opening for reading and writing together does not truncate, so the file stays the same one
    // and only its header changes.
    std::fstream file(kName, std::ios::binary | std::ios::in | std::ios::out);
    // The length is given because the text consists of zero bytes, the first of which would end an
    // ordinary C string.
    file.write("\x00\x00\x00\x00\x00\x00\x00", 7);
  }
  DeleteFile(kName, hold);
  EXPECT_FALSE(fs::exists(kName));

  // A snapshot put in its place is not the file this run saved: it stays.
  SaveScreen(PatternScreen(5), kName, 0, kScreenMemorySize, hold);
  // A valid snapshot of the same size, so its contents give no ground for refusal. Only its not
  // being the saved file does.
  const Bytes theirs = SnapshotBytes(PatternScreen(6));
  WriteAllBytes("theirs", theirs);
  // The name now leads to the other file, while the hold still stands for the one it saved.
  fs::rename("theirs", kName);
  const auto fault = SnapshotFaultOf([&] { DeleteFile(kName, hold); });
  ASSERT_TRUE(fault.has_value());
  EXPECT_EQ(fault->number(), error::kPathFileAccessError);
  EXPECT_EQ(fault->reason(), Reason::kNotTheSavedFile);
  EXPECT_EQ(ReadAllBytes(kName), theirs);
}

// The real file layer, with a disk that is full after `room` more bytes.
class DiskFillingUp final : public RealFiles {
 public:
  explicit DiskFillingUp(std::size_t room) : room_(room) {}
  int Write(int handle, const void* bytes, std::size_t count, std::size_t& moved) override {
    // With 3 bytes of room and 7 asked for, 3 are written, room_ falls to 0 and the answer is
    // ENOSPC. As no more than room_ is asked for, the subtraction below cannot go under zero.
    const int code = real_.Write(handle, bytes, std::min(count, room_), moved);
    room_ -= moved;
    // An error of the real write comes first; ENOSPC is answered only for a write that succeeded
    // but was shortened.
    return code != 0 ? code : moved < count ? ENOSPC : 0;
  }

 private:
  std::size_t room_;
};

// A save cut short after its header is reused by the next start; one cut
// short before the header is whole leaves a file that nothing tells from one
// of the user's (an empty one, or a few bytes), which is left as it is.
TEST_F(SnapshotHoldTest, ASaveCutShortByAFullDiskIsReusedByTheNextStartOnceItsHeaderIsWhole) {
  const ScreenMemory screen = PatternScreen(7);
  for (const std::size_t room : {0, 3, 6, 7, 100, 16390}) {
    SCOPED_TRACE(room);
    DiskFillingUp full(room);
    EXPECT_EQ(FaultNumberOf([&] { SaveScreen(screen, kName, 0, kScreenMemorySize, full); }),
              error::kDiskFull);
    const Bytes left = ReadAllBytes(kName);
    ASSERT_EQ(left.size(), room);
    // The next run, with room on the disk again.
    SnapshotHold hold;
    const int next = FaultNumberOf([&] { SaveScreen(screen, kName, 0, kScreenMemorySize, hold); });
    if (room < kSnapshotHeaderSize) {
      EXPECT_EQ(next, error::kPathFileAccessError);
      EXPECT_EQ(ReadAllBytes(kName), left);
      fs::remove(kName);
      continue;
    }
    EXPECT_EQ(next, 0);
    EXPECT_EQ(ReadAllBytes(kName), SnapshotBytes(screen));
    DeleteFile(kName, hold);
  }
}

TEST_F(SnapshotHoldTest, AFileWithASecondNameIsNotWritten) {
  const Bytes mine = SnapshotBytes(PatternScreen(8));
  WriteAllBytes("mine", mine);
  // Both names lead to the same bytes, so a save through one would change the other. The contents
  // are a valid snapshot, which leaves the second name as the ground for refusal.
  fs::create_hard_link("mine", kName);
  SnapshotHold hold;
  const auto fault =
      SnapshotFaultOf([&] { SaveScreen(PatternScreen(9), kName, 0, kScreenMemorySize, hold); });
  ASSERT_TRUE(fault.has_value());
  EXPECT_EQ(fault->number(), error::kPathFileAccessError);
  EXPECT_EQ(fault->reason(), Reason::kMoreThanOneName);
  EXPECT_FALSE(hold.holds());
  EXPECT_EQ(ReadAllBytes("mine"), mine);
  EXPECT_EQ(fs::hard_link_count(kName), 2u);
}

TEST_F(SnapshotHoldTest, ACurrentDirectoryDeeperThanAnyAbsoluteNameWillDo) {
  const testing::DeepDirectory deep(directory());
  ASSERT_TRUE(deep.made());
  // 4096 is the limit Linux sets for a path handed to a system call, so an absolute name of the
  // file could not be opened from here.
  ASSERT_GT(deep.PathLength(), 4096u);
  const ScreenMemory saved = PatternScreen(10);
  ScreenMemory restored{};
  // Starts at -1, so an operation that did not run cannot pass for one that ended with 0.
  int save = -1, restore = -1, remove = -1;
  std::vector<std::string> during, after;
  deep.InIt([&] {
    SnapshotHold hold;
    save = FaultNumberOf([&] { SaveScreen(saved, kName, 0, kScreenMemorySize, hold); });
    // Listed through the directory's descriptor, as its absolute name is too long to use.
    during = testing::EntriesOf(deep.fd());
    restore = FaultNumberOf([&] { RestoreScreen(restored, kName, 0, hold); });
    remove = FaultNumberOf([&] { DeleteFile(kName, hold); });
    after = testing::EntriesOf(deep.fd());
  });
  EXPECT_EQ(save, 0);
  // One entry of 7 + 16384 bytes, so the save leaves no helper file beside the snapshot.
  EXPECT_EQ(during, std::vector<std::string>{"picture.xnq 16391"});
  EXPECT_EQ(restore, 0);
  EXPECT_EQ(restored, saved);
  EXPECT_EQ(remove, 0);
  EXPECT_TRUE(after.empty()) << ::testing::PrintToString(after);
}

// What the line on standard error says for each kind of failure.
TEST_F(SnapshotHoldTest, EveryFileFailureNamesTheFileAndTheReason) {
  const ScreenMemory screen = PatternScreen(11);
  const auto save = [&] { SaveScreen(screen, kName, 0, kScreenMemorySize); };
  const auto restore = [&] {
    ScreenMemory into{};
    RestoreScreen(into, kName, 0);
  };
  struct Case {
    const char* what;
    std::function<void()> make;
    std::function<void()> operation;
    int number;
    std::string explanation;
  };
  const Case cases[] = {
      {"someone else's file",
       [] {
         WriteAllBytes(kName, {'h', 'i', '\n'});
       },
       save, error::kPathFileAccessError,
       "picture.xnq: not a screen snapshot of this program, so it is left as it is"},
      {"a second name",
       [] {
         // An empty file would pass as the beginning of a snapshot, so only the second name can be
         // the reason here.
         WriteAllBytes("mine", {});
         fs::create_hard_link("mine", kName);
       },
       save, error::kPathFileAccessError,
       "picture.xnq: the file has more than one name (hard links), so it is not written"},
      {"a directory", [] { fs::create_directory(kName); }, save, error::kPathFileAccessError,
       "picture.xnq: not an ordinary file (a symbolic link, a directory, a named pipe or a "
       "device), left as it is"},
      {"a symbolic link", [] { fs::create_symlink("elsewhere", kName); }, save,
       error::kPathFileAccessError,
       "picture.xnq: not an ordinary file (a symbolic link, a directory, a named pipe or a "
       "device), left as it is"},
      {"no file to restore", [] {}, restore, error::kFileNotFound,
       "picture.xnq: No such file or directory"},
      {"a file cut short",
       [] {
         // Two bytes, fewer than the 7 of the header.
         WriteAllBytes(kName, {0xFD, 0x00});
       },
       restore, error::kBadFileMode, "picture.xnq: the file ends before the snapshot it holds"},
      {"the current directory gone",
       [&] {
         // Leaves the process standing in a directory that no longer exists, so asking for the
         // current directory fails with ENOENT.
         fs::create_directory("doomed");
         fs::current_path("doomed");
         fs::remove(directory() / "doomed");
       },
       save, error::kDeviceUnavailable, "the current directory: No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::current_path(directory());
    // Clears what earlier rows made, as most rows put something of their own under the same name.
    for (const auto& entry : fs::directory_iterator(directory())) fs::remove_all(entry.path());
    c.make();
    const auto fault = SnapshotFaultOf(c.operation);
    ASSERT_TRUE(fault.has_value());
    EXPECT_EQ(fault->number(), c.number);
    EXPECT_EQ(fault->Explanation(), c.explanation);
  }
  // The last row left the process in a removed directory, where the file written next could not be
  // created.
  fs::current_path(directory());
  // A lock held by another program.
  WriteAllBytes(kName, SnapshotBytes(screen));
  LockInOtherProcess writer(kName, LOCK_EX);
  ASSERT_TRUE(writer.locked());
  const auto in_use = SnapshotFaultOf(save);
  ASSERT_TRUE(in_use.has_value());
  EXPECT_EQ(in_use->number(), error::kPermissionDenied);
  // Only the beginning is compared, so the text may go on after it.
  EXPECT_TRUE(in_use->Explanation().starts_with("picture.xnq: in use by another program"))
      << in_use->Explanation();
}

// The whole dialogue: the report of a snapshot failure, and its note for
// standard error; other faults have none.
TEST_F(SnapshotHoldTest, TheReportedRunHandsOutTheNoteOfAFileFailureOnly) {
  WriteAllBytes("mine", SnapshotBytes(PatternScreen(12)));
  fs::create_hard_link("mine", kName);
  {
    console::fake::FakeTerminal terminal({20, 1});
    console::Console console(terminal);
    std::string note;
    EXPECT_EQ(RunReported(console, SystemSnapshotFiles(), &note), 1);
    EXPECT_NE(terminal.report.find("Path/File access error in module"), std::string::npos)
        << terminal.report;
    EXPECT_EQ(note,
              "picture.xnq: the file has more than one name (hard links), so it is not written");
  }
  // Takes away the second name, so that the next run does not fail on the file before it reaches
  // the typed input.
  fs::remove(kName);
  {
    console::fake::FakeTerminal terminal({20, 1});
    // The last entry, 1E30, is the one too large for the program, which gives a fault that has
    // nothing to do with a file.
    terminal.Type("1\r1\r1E30\r");
    console::Console console(terminal);
    // Filled beforehand, so the check can tell a note left alone from one that was emptied.
    std::string note = "untouched";
    EXPECT_EQ(RunReported(console, SystemSnapshotFiles(), &note), 1);
    EXPECT_NE(terminal.report.find("Overflow in module"), std::string::npos) << terminal.report;
    EXPECT_EQ(note, "untouched");
  }
}

}  // namespace
}  // namespace quorvantel::dialogue
