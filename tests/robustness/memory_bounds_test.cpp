// The real program's batch form within bounded memory: far dates, whose new
// moons lie beyond the table built with the program, keep the peak resident
// memory under 64 MB however many there are; and under a limit of the
// address space near what one thread needs, a run on every processor of the
// test gives the same output as one without a limit. Input and output are
// files, so the child never waits on the test.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "support/scratch_directory.hpp"

#if defined(__SANITIZE_ADDRESS__)
#define QV_ADDRESS_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QV_ADDRESS_SANITIZED 1
#endif
#endif
#ifndef QV_ADDRESS_SANITIZED
#define QV_ADDRESS_SANITIZED 0
#endif

namespace quorvantel::robustness {
namespace {

struct Finished {
  int status = -1;  // the exit status, -1 when the program did not exit
  std::string out;
  std::string err;
  long peak_kilobytes = 0;  // the largest resident set, from wait4
};

std::string Contents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs the program with `arguments`, standard input from `input`, and, when
// given, the address space limited to `address_space` bytes (RLIMIT_AS).
Finished RunProgram(const std::vector<std::string>& arguments, const std::string& input,
                    std::optional<rlim_t> address_space = std::nullopt) {
  const testing::ScratchDirectory scratch("qv-memory");
  const std::filesystem::path in = scratch.path() / "in";
  const std::filesystem::path out = scratch.path() / "out";
  const std::filesystem::path err = scratch.path() / "err";
  std::ofstream(in, std::ios::binary) << input;
  std::vector<char*> argv;
  std::string program = QV_PROGRAM;
  argv.push_back(program.data());
  std::vector<std::string> kept = arguments;
  for (std::string& argument : kept) argv.push_back(argument.data());
  argv.push_back(nullptr);

  const pid_t child = ::fork();
  if (child == 0) {
    const int in_fd = ::open(in.c_str(), O_RDONLY);
    const int out_fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err_fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in_fd < 0 || out_fd < 0 || err_fd < 0) ::_exit(126);
    if (::dup2(in_fd, 0) < 0 || ::dup2(out_fd, 1) < 0 || ::dup2(err_fd, 2) < 0) ::_exit(126);
    if (address_space) {
      const rlimit limit{*address_space, *address_space};
      if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(126);
    }
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  Finished finished;
  if (child < 0) return finished;
  int status = 0;
  rusage usage{};
  while (::wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) finished.status = WEXITSTATUS(status);
  finished.peak_kilobytes = usage.ru_maxrss;
  finished.out = Contents(out);
  finished.err = Contents(err);
  return finished;
}

std::size_t LineCount(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// The 1st of January of every 41st year from 1,000,000: each date's
// lunations lie on a page of the memo no date before it used.
std::string Step41Dates() {
  std::string dates;
  for (int i = 0; i < 500000; ++i) dates += "1/1/" + std::to_string(1000000 + 41 * i) + "\n";
  return dates;
}

// Random days of the years -10^7 to 10^7.
std::string RandomFarDates(std::size_t count) {
  std::mt19937 random(20240315);
  std::uniform_int_distribution<int> year(-10000000, 10000000);
  std::uniform_int_distribution<int> month(1, 12);
  std::uniform_int_distribution<int> day(1, 28);
  std::string dates;
  for (std::size_t line = 0; line < count; ++line) {
    const int y = year(random);
    dates += std::to_string(day(random)) + "/" + std::to_string(month(random)) + "/" +
             std::to_string(y == 0 ? 1 : y) + "\n";
  }
  return dates;
}

// Whole-numbered days of 1900 to 2099, the batch form's common case.
std::string OrdinaryDates(std::size_t count) {
  std::string dates;
  for (std::size_t i = 0; i < count; ++i) {
    dates += std::to_string(i % 28 + 1) + "/" + std::to_string(i / 28 % 12 + 1) + "/" +
             std::to_string(1900 + i / 336 % 200) + "\n";
  }
  return dates;
}

constexpr long kMostPeakKilobytes = 64 * 1024;

// Under AddressSanitizer the program's own memory sits beside the sanitizer's
// shadow and quarantine, so the bound applies to what the far dates add to a
// run of as many ordinary dates.
long PeakBound(std::size_t lines) {
  if (!QV_ADDRESS_SANITIZED) return kMostPeakKilobytes;
  const Finished ordinary = RunProgram({"--lenient", "-"}, OrdinaryDates(lines));
  return ordinary.peak_kilobytes + kMostPeakKilobytes;
}

TEST(FarDateMemory, PeakStaysUnder64MegabytesOnEveryProcessor) {
  struct Case {
    const char* name;
    std::string input;
    std::size_t lines;
  };
  const Case cases[] = {
      {"every 41st year from 1,000,000", Step41Dates(), 500000},
      {"random years within 10^7", RandomFarDates(20000), 20000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Finished finished = RunProgram({"--lenient", "-"}, c.input);
    EXPECT_EQ(finished.status, 0) << finished.err.substr(0, 400);
    EXPECT_EQ(LineCount(finished.out), c.lines);
    EXPECT_LT(finished.peak_kilobytes, PeakBound(c.lines));
  }
}

// One thread needs about 9 MB of address space for these lines.
TEST(AddressSpaceLimit, ARunOnEveryProcessorFitsNearTheNeedOfOneThread) {
  if (QV_ADDRESS_SANITIZED) {
    GTEST_SKIP() << "AddressSanitizer reserves more address space than any of these limits";
  }
  std::string input = OrdinaryDates(400000);
  input += RandomFarDates(2000);
  input += "not a date\n";  // one refused line, with its message
  const Finished unlimited = RunProgram({"--lenient", "--keep-lines", "-"}, input);
  ASSERT_EQ(unlimited.status, 1);
  ASSERT_EQ(LineCount(unlimited.out), 402001u);
  cpu_set_t usable;
  CPU_ZERO(&usable);
  ASSERT_EQ(sched_getaffinity(0, sizeof usable, &usable), 0);
  SCOPED_TRACE(std::to_string(CPU_COUNT(&usable)) + " usable processors");
  for (const rlim_t megabytes : {16, 24, 48, 200}) {
    SCOPED_TRACE(std::to_string(megabytes) + " MiB of address space");
    const Finished limited = RunProgram({"--lenient", "--keep-lines", "-"}, input, megabytes << 20);
    EXPECT_EQ(limited.status, 1);
    EXPECT_EQ(limited.err, unlimited.err);
    EXPECT_TRUE(limited.out == unlimited.out)
        << LineCount(limited.out) << " of " << LineCount(unlimited.out) << " lines";
  }
}

}  // namespace
}  // namespace quorvantel::robustness
