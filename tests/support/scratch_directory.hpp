#pragma once
// Fresh directories for tests that touch the file system: the program keeps
// its screen snapshot in the current directory, so each test gets one of its
// own and leaves nothing behind.

#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace quorvantel::testing {

// A new, empty directory under the system's temporary directory, removed
// with everything in it when the object goes. `path()` is empty when the
// directory could not be made.
class ScratchDirectory {
 public:
  explicit ScratchDirectory(std::string_view prefix = "qv") {
    std::string pattern =
        (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;
  ~ScratchDirectory() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A scratch directory that is the current directory while the object lives;
// the earlier current directory comes back before the scratch one goes.
class CurrentScratchDirectory {
 public:
  explicit CurrentScratchDirectory(std::string_view prefix = "qv")
      : previous_(std::filesystem::current_path()), scratch_(prefix) {
    if (!scratch_.path().empty()) std::filesystem::current_path(scratch_.path());
  }
  CurrentScratchDirectory(const CurrentScratchDirectory&) = delete;
  CurrentScratchDirectory& operator=(const CurrentScratchDirectory&) = delete;
  ~CurrentScratchDirectory() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
  }

  const std::filesystem::path& path() const { return scratch_.path(); }

 private:
  std::filesystem::path previous_;
  ScratchDirectory scratch_;
};

}  // namespace quorvantel::testing
