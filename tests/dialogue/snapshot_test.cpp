// The screen snapshot on the real file system: what the file holds, how it
// comes back, and what is refused.

#include "dialogue/snapshot.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "dialogue/snapshot_test_support.hpp"

namespace quorvantel::dialogue {
namespace {

namespace fs = std::filesystem;
using namespace snapshot_testing;
using console::kScreenMemorySize;
using console::ScreenMemory;

class Snapshot : public InScratchDirectory {};

TEST_F(Snapshot, SaveWritesHeaderThenTheWholeScreenMemory) {
  const ScreenMemory screen = PatternScreen(1);
  SaveScreen(screen, kName, 0, kScreenMemorySize);

  const Bytes file = ReadAllBytes(kName);
  ASSERT_EQ(file.size(), 16391u);
  EXPECT_EQ(Bytes(file.begin(), file.begin() + 7),
            (Bytes{0xFD, 0x00, 0xB8, 0x00, 0x00, 0x00, 0x40}));
  EXPECT_TRUE(std::equal(screen.begin(), screen.end(), file.begin() + 7));
  EXPECT_TRUE(fs::exists(directory() / "picture.xnq"));
}

TEST_F(Snapshot, SaveRecordsSegmentOffsetAndLengthOfTheArea) {
  const ScreenMemory screen = PatternScreen(2);
  SetSnapshotSegment(0x1234);
  SaveScreen(screen, kName, 4000, 96);

  const Bytes file = ReadAllBytes(kName);
  ASSERT_EQ(file.size(), 7u + 96u);
  EXPECT_EQ(Bytes(file.begin(), file.begin() + 7), HeaderBytes(0x1234, 4000, 96));
  EXPECT_TRUE(std::equal(screen.begin() + 4000, screen.begin() + 4096, file.begin() + 7));
}

TEST_F(Snapshot, SaveRefusesAnAreaOutsideTheScreenMemory) {
  const ScreenMemory screen{};
  EXPECT_EQ(FaultNumberOf([&] { SaveScreen(screen, kName, 1, 16384); }),
            error::kIllegalFunctionCall);
  EXPECT_EQ(FaultNumberOf([&] { SaveScreen(screen, kName, 0xFFFF, 2); }),
            error::kIllegalFunctionCall);
  EXPECT_FALSE(fs::exists(kName));
}

TEST_F(Snapshot, RefusesNamesWithADirectoryPart) {
  ScreenMemory screen{};
  for (const char* name : {"", "sub/picture.xnq", "/tmp/picture.xnq"}) {
    EXPECT_EQ(FaultNumberOf([&] { SaveScreen(screen, name, 0, 16); }), error::kIllegalFunctionCall)
        << name;
    EXPECT_EQ(FaultNumberOf([&] { RestoreScreen(screen, name, 0); }), error::kIllegalFunctionCall)
        << name;
    EXPECT_EQ(FaultNumberOf([&] { DeleteFile(name); }), error::kIllegalFunctionCall) << name;
  }
}

TEST_F(Snapshot, SaveRestoreDeleteBringsTheScreenBackAndLeavesNoFile) {
  const ScreenMemory before = PatternScreen(3);
  SaveScreen(before, kName, 0, kScreenMemorySize);

  ScreenMemory screen = PatternScreen(99);
  RestoreScreen(screen, kName, 0);
  EXPECT_EQ(screen, before);

  DeleteFile(kName);
  EXPECT_FALSE(fs::exists(kName));
}

TEST_F(Snapshot, EachCallResolvesTheNameInTheCurrentDirectoryOfThatMoment) {
  fs::create_directory("elsewhere");
  const ScreenMemory screen = PatternScreen(4);
  SaveScreen(screen, kName, 0, kScreenMemorySize);
  fs::current_path("elsewhere");
  ScreenMemory restored{};
  EXPECT_EQ(FaultNumberOf([&] { RestoreScreen(restored, kName, 0); }), error::kFileNotFound);
  fs::current_path("..");
  RestoreScreen(restored, kName, 0);
  EXPECT_EQ(restored, screen);
}

TEST_F(Snapshot, AStaleSnapshotOfAnEarlierRunIsReused) {
  WriteAllBytes(kName, SnapshotBytes(PatternScreen(5)));
  const ScreenMemory screen = PatternScreen(6);
  SaveScreen(screen, kName, 0, kScreenMemorySize);
  EXPECT_EQ(ReadAllBytes(kName), SnapshotBytes(screen));
}

TEST_F(Snapshot, ASnapshotOfAnotherAreaIsReusedAndCutToTheNewSize) {
  const Bytes small = FileWithHeader(16, 16, 0x11);
  WriteAllBytes(kName, small);
  const ScreenMemory screen = PatternScreen(7);
  SaveScreen(screen, kName, 0, kScreenMemorySize);
  EXPECT_EQ(ReadAllBytes(kName), SnapshotBytes(screen));

  SaveScreen(screen, kName, 0, 16);
  EXPECT_EQ(ReadAllBytes(kName).size(), 7u + 16u);
}

// Files of that name that are not snapshots of ours: SaveScreen and
// DeleteFile must refuse them and leave every byte as it was: among them an
// empty file and parts of a header, which hold nothing that makes them ours.
// (One cut short after its header is the beginning of a snapshot, which a
// save may write over, but a delete still refuses it.)
TEST_F(Snapshot, SomeoneElsesFileOfThatNameIsNeitherOverwrittenNorDeleted) {
  const Bytes ours = SnapshotBytes(PatternScreen(8));
  Bytes other_signature = ours;
  other_signature[0] = 0xFE;
  Bytes other_segment = ours;
  other_segment[2] = 0xB0;
  Bytes one_byte_more = ours;
  one_byte_more.push_back(0);
  Bytes one_byte_less = ours;
  one_byte_less.pop_back();
  Bytes area_past_memory = FileWithHeader(16384, 16384, 0);
  area_past_memory[3] = 8;  // the area begins at offset 8
  const Bytes header_but_one(ours.begin(), ours.begin() + 6);
  const Bytes cases[] = {
      {},
      {0xFD},
      {0xFD, 0x00, 0xB8},
      header_but_one,
      {'h', 'e', 'l', 'l', 'o', '\n'},
      other_signature,
      other_segment,
      one_byte_more,
      one_byte_less,
      area_past_memory,
  };
  const ScreenMemory screen = PatternScreen(9);
  for (const Bytes& foreign : cases) {
    WriteAllBytes(kName, foreign);
    const bool beginning_of_a_snapshot = foreign == one_byte_less;
    if (!beginning_of_a_snapshot) {
      EXPECT_EQ(FaultNumberOf([&] { SaveScreen(screen, kName, 0, kScreenMemorySize); }),
                error::kPathFileAccessError)
          << foreign.size() << " bytes";
    }
    EXPECT_EQ(FaultNumberOf([&] { DeleteFile(kName); }), error::kPathFileAccessError)
        << foreign.size() << " bytes";
    EXPECT_EQ(ReadAllBytes(kName), foreign) << foreign.size() << " bytes";
  }
}

// What has that name and is not a file: a symbolic link (to a snapshot of
// ours, which is not to be followed), a directory, a FIFO (which would make
// an open or a read wait for a writer), a device. Saving, restoring and
// deleting refuse it at once, touch no byte of the screen memory, and leave
// it as it was.
struct NotAFile {
  const char* name;
  // Makes it under the snapshot's name; why it cannot be made here, or
  // nothing when it was.
  std::function<std::string()> make;
  // Checks that it is as it was.
  std::function<void()> check;
};

const NotAFile kNotFiles[] = {
    {"SymbolicLink",
     [] {
       WriteAllBytes("target", SnapshotBytes(PatternScreen(10)));
       fs::create_symlink("target", kName);
       return std::string();
     },
     [] {
       EXPECT_TRUE(fs::is_symlink(kName));
       EXPECT_EQ(ReadAllBytes("target"), SnapshotBytes(PatternScreen(10)));
     }},
    {"Directory",
     [] {
       fs::create_directory(kName);
       return std::string();
     },
     [] { EXPECT_TRUE(fs::is_directory(kName)); }},
    {"Fifo",
     [] {
       EXPECT_EQ(::mkfifo(kName.c_str(), 0666), 0);
       return std::string();
     },
     [] { EXPECT_EQ(fs::symlink_status(kName).type(), fs::file_type::fifo); }},
    {"Device",
     [] {
       if (::geteuid() != 0) return std::string("making a device node needs the superuser");
       // The null device: reading it would "succeed" with nothing, writing
       // it would lose the snapshot.
       if (::mknod(kName.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
         return std::string("device nodes cannot be made here");
       }
       return std::string();
     },
     [] { EXPECT_EQ(fs::symlink_status(kName).type(), fs::file_type::character); }},
};

// A value from 0 to 255 that no error number is.
constexpr int kScreenTouched = 250;

// The error number `operation` raises on a screen memory, run in a child
// process that is stopped if it waits (-1 then); kScreenTouched when the
// operation changed the screen memory.
template <typename Operation>
int RefusalOf(Operation&& operation) {
  return RunInChild([&] {
    ::alarm(5);
    ScreenMemory screen = PatternScreen(12);
    const ScreenMemory before = screen;
    const int number = FaultNumberOf([&] { operation(screen); });
    return screen == before ? number : kScreenTouched;
  });
}

class SnapshotOfThatName : public InScratchDirectory,
                           public ::testing::WithParamInterface<NotAFile> {};

TEST_P(SnapshotOfThatName, WhatIsNotAFileIsRefusedAndLeftAsItWas) {
  if (const std::string cannot = GetParam().make(); !cannot.empty()) GTEST_SKIP() << cannot;
  EXPECT_EQ(
      RefusalOf([](ScreenMemory& screen) { SaveScreen(screen, kName, 0, kScreenMemorySize); }),
      error::kPathFileAccessError);
  EXPECT_EQ(RefusalOf([](ScreenMemory& screen) { RestoreScreen(screen, kName, 0); }),
            error::kPathFileAccessError);
  EXPECT_EQ(RefusalOf([](ScreenMemory&) { DeleteFile(kName); }), error::kPathFileAccessError);
  GetParam().check();
}

INSTANTIATE_TEST_SUITE_P(Kinds, SnapshotOfThatName, ::testing::ValuesIn(kNotFiles),
                         [](const ::testing::TestParamInfo<NotAFile>& info) {
                           return info.param.name;
                         });

TEST_F(Snapshot, ADanglingSymbolicLinkCreatesNothingThroughIt) {
  fs::create_symlink("nowhere", kName);
  const ScreenMemory screen{};
  EXPECT_EQ(FaultNumberOf([&] { SaveScreen(screen, kName, 0, kScreenMemorySize); }),
            error::kPathFileAccessError);
  EXPECT_FALSE(fs::exists("nowhere"));
}

// The read-only file: no owner write permission. Refused on save and on
// delete by the permission bit itself, so also for the superuser, who could
// write it anyway; restoring from it is fine.
TEST_F(Snapshot, AReadOnlySnapshotIsRefusedOnSaveAndDeleteButRestored) {
  const ScreenMemory saved = PatternScreen(14);
  const Bytes file = SnapshotBytes(saved);
  WriteAllBytes(kName, file);
  fs::permissions(kName, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

  const ScreenMemory screen = PatternScreen(15);
  EXPECT_EQ(FaultNumberOf([&] { SaveScreen(screen, kName, 0, kScreenMemorySize); }),
            error::kPathFileAccessError);
  EXPECT_EQ(FaultNumberOf([&] { DeleteFile(kName); }), error::kPathFileAccessError);
  EXPECT_EQ(ReadAllBytes(kName), file);

  ScreenMemory restored{};
  RestoreScreen(restored, kName, 0);
  EXPECT_EQ(restored, saved);
}

TEST_F(Snapshot, ASnapshotCreatedUnderAMaskWithoutOwnerWriteIsStillWritten) {
  const ScreenMemory screen = PatternScreen(29);
  const mode_t previous = ::umask(0277);
  const int number = FaultNumberOf([&] { SaveScreen(screen, kName, 0, kScreenMemorySize); });
  ::umask(previous);
  EXPECT_EQ(number, 0);
  EXPECT_EQ(ReadAllBytes(kName), SnapshotBytes(screen));
}

// The same as an ordinary user, for whom the system refuses the write
// itself; needs the superuser to become that user in a child process.
TEST_F(Snapshot, AReadOnlySnapshotIsRefusedForAnOrdinaryUserToo) {
  if (::geteuid() != 0) GTEST_SKIP() << "becoming another user needs the superuser";
  constexpr uid_t kNobody = 65534;
  const Bytes file = SnapshotBytes(PatternScreen(16));
  WriteAllBytes(kName, file);
  ASSERT_EQ(::chown(kName.c_str(), kNobody, kNobody), 0);
  ASSERT_EQ(::chmod(kName.c_str(), 0444), 0);
  ASSERT_EQ(::chmod(directory().c_str(), 0777), 0);

  const auto as_nobody = [&](auto operation) {
    return RunInChild([&] {
      if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) return 254;
      return FaultNumberOf(operation);
    });
  };
  const ScreenMemory screen = PatternScreen(17);
  EXPECT_EQ(as_nobody([&] { SaveScreen(screen, kName, 0, kScreenMemorySize); }),
            error::kPathFileAccessError);
  EXPECT_EQ(as_nobody([&] { DeleteFile(kName); }), error::kPathFileAccessError);
  EXPECT_EQ(ReadAllBytes(kName), file);
}

TEST_F(Snapshot, RestoreIgnoresSignatureSegmentAndOffsetOfTheHeader) {
  const ScreenMemory saved = PatternScreen(18);
  Bytes file = SnapshotBytes(saved);
  file[0] = 0x00;
  file[1] = 0x34;
  file[2] = 0x12;
  file[3] = 0xA0;
  file[4] = 0x0F;
  WriteAllBytes(kName, file);

  ScreenMemory screen{};
  RestoreScreen(screen, kName, 0);
  EXPECT_EQ(screen, saved);
}

TEST_F(Snapshot, AShorterLengthRestoresOnlyThatManyBytesAtTheGivenOffset) {
  Bytes file = HeaderBytes(kColourTextSegment, 0, 100);
  for (int i = 0; i < 100; ++i) file.push_back(static_cast<std::uint8_t>(200 - i));
  WriteAllBytes(kName, file);

  const ScreenMemory before = PatternScreen(19);
  for (const std::uint16_t offset : {0, 4000, 16284}) {
    ScreenMemory screen = before;
    RestoreScreen(screen, kName, offset);
    ScreenMemory expected = before;
    std::copy(file.begin() + 7, file.end(), expected.begin() + offset);
    EXPECT_EQ(screen, expected) << "offset " << offset;
  }
}

// A length field that, at the given offset, reaches past the screen memory
// is refused before a single byte is loaded.
TEST_F(Snapshot, ALengthPastTheScreenMemoryIsRefusedAndNothingIsWritten) {
  struct Case {
    std::uint16_t length;
    std::uint16_t offset;
  };
  // The far overrun last: were it not refused, it would not stop at the guard.
  const Case cases[] = {{16384, 1}, {16385, 0}, {100, 16300}, {0xFFFF, 0}};
  for (const Case& c : cases) {
    const Bytes file = FileWithHeader(c.length, c.length, 0x5A);
    WriteAllBytes(kName, file);

    GuardedScreen guarded = MakeGuardedScreen(20);
    const ScreenMemory before = guarded.screen;
    EXPECT_EQ(FaultNumberOf([&] { RestoreScreen(guarded.screen, kName, c.offset); }),
              error::kBadFileMode)
        << c.length << " at " << c.offset;
    EXPECT_EQ(guarded.screen, before) << c.length << " at " << c.offset;
    EXPECT_TRUE(GuardIntact(guarded));
    EXPECT_EQ(ReadAllBytes(kName), file);
  }
}

TEST_F(Snapshot, AFileCutShortInItsHeaderIsABadFileMode) {
  for (std::size_t size : {0, 1, 6}) {
    Bytes file = SnapshotBytes(PatternScreen(21));
    file.resize(size);
    WriteAllBytes(kName, file);
    ScreenMemory screen = PatternScreen(22);
    const ScreenMemory before = screen;
    EXPECT_EQ(FaultNumberOf([&] { RestoreScreen(screen, kName, 0); }), error::kBadFileMode) << size;
    EXPECT_EQ(screen, before) << size;
  }
}

TEST_F(Snapshot, AFileCutShortInItsDataKeepsTheBytesThatArrived) {
  const ScreenMemory saved = PatternScreen(23);
  for (std::size_t data : {0, 1, 4000, 16383}) {
    Bytes file = SnapshotBytes(saved);
    file.resize(7 + data);
    WriteAllBytes(kName, file);

    ScreenMemory screen = PatternScreen(24);
    ScreenMemory expected = screen;
    std::copy(saved.begin(), saved.begin() + static_cast<std::ptrdiff_t>(data), expected.begin());
    EXPECT_EQ(FaultNumberOf([&] { RestoreScreen(screen, kName, 0); }), error::kBadFileMode) << data;
    EXPECT_EQ(screen, expected) << data;
    EXPECT_TRUE(fs::exists(kName));
  }
}

TEST_F(Snapshot, AFileRemovedBeforeShutdownIsNotFound) {
  SaveScreen(PatternScreen(25), kName, 0, kScreenMemorySize);
  fs::remove(kName);
  ScreenMemory screen = PatternScreen(26);
  const ScreenMemory before = screen;
  EXPECT_EQ(FaultNumberOf([&] { RestoreScreen(screen, kName, 0); }), error::kFileNotFound);
  EXPECT_EQ(screen, before);
  EXPECT_EQ(FaultNumberOf([&] { DeleteFile(kName); }), error::kFileNotFound);
}

TEST_F(Snapshot, ACurrentDirectoryThatIsGoneCannotBeDetermined) {
  fs::create_directory("doomed");
  fs::current_path("doomed");
  fs::remove(directory() / "doomed");
  ScreenMemory screen{};
  EXPECT_EQ(FaultNumberOf([&] { SaveScreen(screen, kName, 0, kScreenMemorySize); }),
            error::kDeviceUnavailable);
  EXPECT_EQ(FaultNumberOf([&] { RestoreScreen(screen, kName, 0); }), error::kDeviceUnavailable);
  EXPECT_EQ(FaultNumberOf([&] { DeleteFile(kName); }), error::kDeviceUnavailable);
}

// While another program holds the file, nothing waits: a writer's lock
// keeps every operation off, a reader's lock only writing and deleting.
TEST_F(Snapshot, ALockHeldByAnotherProgramIsPermissionDenied) {
  const ScreenMemory saved = PatternScreen(27);
  const Bytes file = SnapshotBytes(saved);
  WriteAllBytes(kName, file);
  ScreenMemory screen = PatternScreen(28);
  const ScreenMemory before = screen;
  {
    LockInOtherProcess writer(kName, LOCK_EX);
    ASSERT_TRUE(writer.locked());
    EXPECT_EQ(FaultNumberOf([&] { SaveScreen(screen, kName, 0, kScreenMemorySize); }),
              error::kPermissionDenied);
    EXPECT_EQ(FaultNumberOf([&] { RestoreScreen(screen, kName, 0); }), error::kPermissionDenied);
    EXPECT_EQ(FaultNumberOf([&] { DeleteFile(kName); }), error::kPermissionDenied);
    EXPECT_EQ(screen, before);
  }
  {
    LockInOtherProcess reader(kName, LOCK_SH);
    ASSERT_TRUE(reader.locked());
    EXPECT_EQ(FaultNumberOf([&] { SaveScreen(screen, kName, 0, kScreenMemorySize); }),
              error::kPermissionDenied);
    EXPECT_EQ(FaultNumberOf([&] { DeleteFile(kName); }), error::kPermissionDenied);
    RestoreScreen(screen, kName, 0);
    EXPECT_EQ(screen, saved);
  }
  EXPECT_EQ(ReadAllBytes(kName), file);
  DeleteFile(kName);
  EXPECT_FALSE(fs::exists(kName));
}

}  // namespace
}  // namespace quorvantel::dialogue
