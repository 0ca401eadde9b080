#pragma once
// A chain of directories whose path is longer than the system takes in one
// name (4,096 bytes), made, entered, listed and removed step by step through
// descriptors, since no absolute name of its deepest directory would do.

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace quorvantel::testing {

// "name size" of every entry of the open directory `fd`, sorted.
inline std::vector<std::string> EntriesOf(int fd) {
  std::vector<std::string> entries;
  DIR* dir = ::fdopendir(::dup(fd));
  if (dir == nullptr) return {"(unreadable)"};
  ::rewinddir(dir);
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat st {};
    const bool known = ::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    entries.push_back(name + " " + (known ? std::to_string(st.st_size) : "?"));
  }
  ::closedir(dir);
  std::sort(entries.begin(), entries.end());
  return entries;
}

class DeepDirectory {
 public:
  static constexpr int kLevels = 24;
  static constexpr std::size_t kSegment = 200;

  // The chain under `base`, which must exist; removed again with every file
  // left in its deepest directory.
  explicit DeepDirectory(const std::filesystem::path& base) : base_length_(base.string().size()) {
    int fd = ::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int level = 0; level < kLevels && fd >= 0; ++level) {
      fds_.push_back(fd);
      ::mkdirat(fd, Segment().c_str(), 0755);
      fd = ::openat(fd, Segment().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }
    if (fd >= 0) fds_.push_back(fd);
  }
  ~DeepDirectory() {
    if (made()) {
      for (const std::string& entry : EntriesOf(fd())) {
        ::unlinkat(fd(), entry.substr(0, entry.rfind(' ')).c_str(), 0);
      }
    }
    for (std::size_t level = fds_.size(); level-- > 1;) {
      ::close(fds_[level]);
      ::unlinkat(fds_[level - 1], Segment().c_str(), AT_REMOVEDIR);
    }
    if (!fds_.empty()) ::close(fds_[0]);
  }
  DeepDirectory(const DeepDirectory&) = delete;
  DeepDirectory& operator=(const DeepDirectory&) = delete;

  bool made() const { return fds_.size() == kLevels + 1; }
  // The deepest directory, open.
  int fd() const { return fds_.back(); }
  // The length of its absolute name.
  std::size_t PathLength() const { return base_length_ + kLevels * (kSegment + 1); }

  // Runs `body` with the deepest directory as the current one of this
  // process (and of the children it starts meanwhile); the earlier one
  // comes back after.
  template <typename Body>
  void InIt(Body&& body) const {
    const int saved = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (::fchdir(fd()) == 0) body();
    if (saved >= 0) {
      (void)!::fchdir(saved);
      ::close(saved);
    }
  }

 private:
  static std::string Segment() { return std::string(kSegment, 'd'); }

  std::size_t base_length_;
  std::vector<int> fds_;
};

}  // namespace quorvantel::testing
