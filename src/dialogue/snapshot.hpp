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
// The name has no directory part: each operation resolves it against the
// current directory as it is at that moment. It is used as it is spelled
// (file names are case-sensitive here) and matches only itself: "*" and "?"
// are ordinary characters. An empty name or one with a "/" in it is 5
// "Illegal function call".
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
//   is reused by the next SaveScreen.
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
// What a failure leaves behind: after SaveScreen, a file that was created or
// opened stays with whatever was written; the screen memory is never changed
// by SaveScreen. After RestoreScreen, the file stays. After DeleteFile, the
// file stays.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "console/screen_memory.hpp"
#include "dialogue/snapshot_files.hpp"

namespace quorvantel::dialogue {

inline constexpr std::string_view kSnapshotFileName = "picture.xnq";
inline constexpr std::uint16_t kColourTextSegment = 0xB800;
inline constexpr std::uint8_t kSnapshotSignature = 0xFD;
inline constexpr std::size_t kSnapshotHeaderSize = 7;
inline constexpr std::size_t kSnapshotFileSize =
    kSnapshotHeaderSize + console::kScreenMemorySize;  // 16,391

// The segment whose memory the snapshot operations save and load: the
// colour text screen (B800h), the one memory there is. It is recorded in
// the header of every snapshot written.
void SetSnapshotSegment(std::uint16_t segment);
std::uint16_t SnapshotSegment();

// Writes the header and then `length` bytes of `screen` from `offset` to the
// file `name` in the current directory, and cuts the file off after them.
void SaveScreen(const console::ScreenMemory& screen, std::string_view name,
                std::uint16_t offset, std::uint16_t length,
                SnapshotFiles& files = SystemSnapshotFiles());

// Loads the data of the snapshot `name` into `screen` from `offset`; the
// header's length field says how many bytes. The header's signature,
// segment and offset fields are not used.
void RestoreScreen(console::ScreenMemory& screen, std::string_view name,
                   std::uint16_t offset, SnapshotFiles& files = SystemSnapshotFiles());

// Deletes the snapshot `name` from the current directory.
void DeleteFile(std::string_view name, SnapshotFiles& files = SystemSnapshotFiles());

}  // namespace quorvantel::dialogue
