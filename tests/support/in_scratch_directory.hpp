#pragma once
// The fixture of the tests that touch the file system: the program keeps
// its screen snapshot in the current directory, and a test may leave files
// of its own about, so each test runs in a fresh directory.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "support/scratch_directory.hpp"

namespace quorvantel::testing {

// A fresh directory of the test's own, the current directory while the
// test runs; afterwards the earlier current directory comes back and the
// scratch one goes with everything in it.
class InScratchDirectory : public ::testing::Test {
 protected:
  explicit InScratchDirectory(std::string_view prefix = "qv") : scratch_(prefix) {}

  void SetUp() override {
    ASSERT_FALSE(directory().empty()) << "no scratch directory could be made";
  }

  const std::filesystem::path& directory() const { return scratch_.path(); }

  // "name size" of every entry, sorted; the size is "?" for what is not a
  // regular file.
  std::vector<std::string> Entries() const {
    std::vector<std::string> entries;
    for (const auto& entry : std::filesystem::directory_iterator(directory())) {
      std::error_code error;
      const auto size = std::filesystem::file_size(entry.path(), error);
      entries.push_back(entry.path().filename().string() + " " +
                        (error ? "?" : std::to_string(size)));
    }
    std::sort(entries.begin(), entries.end());
    return entries;
  }

 private:
  CurrentScratchDirectory scratch_;
};

}  // namespace quorvantel::testing
