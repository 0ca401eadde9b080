// The scripting form of the real program with its standard streams as a
// parent may leave them: standard output closed (refused before any work,
// whatever the command line asks for), and standard input or output
// non-blocking with a slow peer (waited on, every byte through, the flags
// as they were).

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/script_process.hpp"
#include "support/scratch_directory.hpp"
#include "support/write_all.hpp"

namespace quorvantel::testing {
namespace {

using std::chrono::milliseconds;

struct Pipe {
  int read = -1;
  int write = -1;
  Pipe() {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) == 0) {
      read = ends[0];
      write = ends[1];
    }
  }
  ~Pipe() {
    CloseRead();
    CloseWrite();
  }
  void CloseRead() {
    if (read >= 0) ::close(read);
    read = -1;
  }
  void CloseWrite() {
    if (write >= 0) ::close(write);
    write = -1;
  }
};

bool NonBlocking(int fd) { return (::fcntl(fd, F_GETFL) & O_NONBLOCK) != 0; }
void SetNonBlocking(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK); }

// Everything there is to read from `fd` now, without waiting.
std::string ReadAvailable(int fd) {
  std::string bytes;
  char block[4096];
  for (pollfd request{fd, POLLIN, 0}; ::poll(&request, 1, 0) > 0 && (request.revents & POLLIN);) {
    const ssize_t got = ::read(fd, block, sizeof block);
    if (got <= 0) break;
    bytes.append(block, static_cast<std::size_t>(got));
  }
  return bytes;
}

class ScriptStreams : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { std::signal(SIGPIPE, SIG_IGN); }
};

struct ClosedOutputCase {
  const char* name;
  std::vector<std::string> arguments;
};

void PrintTo(const ClosedOutputCase& c, std::ostream* out) { *out << c.name; }

class ClosedOutput : public ScriptStreams,
                     public ::testing::WithParamInterface<ClosedOutputCase> {};

// Every entry point of the scripting form: one line on standard error,
// status 1, and nothing done (a date on standard input is not even read).
TEST_P(ClosedOutput, IsRefusedBeforeAnyWork) {
  Pipe input, errors;
  ASSERT_GE(input.read, 0);
  ASSERT_GE(errors.read, 0);
  ASSERT_TRUE(WriteAll(input.write, "1/1/2000\n"));
  input.CloseWrite();
  ScriptProcess program;
  ASSERT_TRUE(
      program.Start(GetParam().arguments, {input.read, ScriptProcess::kClosed, errors.write}));
  errors.CloseWrite();
  std::string message;
  EXPECT_TRUE(ReadToEnd(errors.read, message));
  const int status = program.WaitForEnd();
  ASSERT_NE(status, -1) << "still running";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  EXPECT_EQ(message, "quorvantel: standard output is closed\n");
  EXPECT_EQ(ReadAvailable(input.read), "1/1/2000\n") << "the input was read";
}

INSTANTIATE_TEST_SUITE_P(
    EntryPoints, ClosedOutput,
    ::testing::Values(ClosedOutputCase{"ADate", {"1/1/2000"}},
                      ClosedOutputCase{"StandardInput", {"-"}},
                      ClosedOutputCase{"Today", {"--format=iso"}},
                      ClosedOutputCase{"FromHegira", {"--from-hegira", "1/9/1445"}},
                      ClosedOutputCase{"Help", {"--help"}},
                      ClosedOutputCase{"Version", {"--version"}},
                      ClosedOutputCase{"Month", {"--month", "3/2024"}},
                      ClosedOutputCase{"MonthHegira", {"--month-hegira", "9/1445"}},
                      ClosedOutputCase{"Compare", {"--compare", "15/3/2024"}},
                      ClosedOutputCase{"Calendar", {"--calendar=civil", "15/3/2024"}}),
    [](const ::testing::TestParamInfo<ClosedOutputCase>& info) { return info.param.name; });

// Enough lines that the output fills a pipe many times over.
std::string ManyDates() {
  std::string dates;
  for (int i = 0; i < 120000; ++i) {
    dates += std::to_string(1 + i % 28) + "/" + std::to_string(1 + i % 12) + "/" +
             std::to_string(1900 + i % 200) + "\n";
  }
  return dates;
}

// What the program writes for `input_file` on an ordinary pipe.
std::string OutputOnABlockingPipe(const std::filesystem::path& input_file) {
  const int input = ::open(input_file.c_str(), O_RDONLY | O_CLOEXEC);
  Pipe output;
  ScriptProcess program;
  if (input < 0 || !program.Start({"-"}, {input, output.write, STDERR_FILENO})) return {};
  ::close(input);
  output.CloseWrite();
  std::string bytes;
  ReadToEnd(output.read, bytes);
  program.WaitForEnd();
  return bytes;
}

// A slow reader of a non-blocking pipe: the program waits while the pipe is
// full, all of its output arrives, and the pipe is non-blocking throughout.
TEST_F(ScriptStreams, NonBlockingOutputWithASlowReaderGetsEveryByte) {
  ScratchDirectory scratch("qv-nonblocking-out");
  const std::filesystem::path dates = scratch.path() / "dates";
  std::FILE* file = std::fopen(dates.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  const std::string text = ManyDates();
  std::fwrite(text.data(), 1, text.size(), file);
  std::fclose(file);
  const std::string expected = OutputOnABlockingPipe(dates);
  ASSERT_GT(expected.size(), 1000000u);

  const int input = ::open(dates.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(input, 0);
  Pipe output, errors;
  SetNonBlocking(output.write);
  // Kept to see the flags of the program's standard output once it has
  // ended; the program's end is then told by its exit, not by the pipe's.
  const int watched = ::fcntl(output.write, F_DUPFD_CLOEXEC, 3);
  ScriptProcess program;
  ASSERT_TRUE(program.Start({"-"}, {input, output.write, errors.write}));
  ::close(input);
  output.CloseWrite();
  errors.CloseWrite();

  std::string got;
  char block[4096];
  int reads = 0;
  bool always_non_blocking = true;
  int status = -1;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd request{output.read, POLLIN, 0};
    if (::poll(&request, 1, 20) > 0) {
      const ssize_t n = ::read(output.read, block, sizeof block);
      if (n > 0) got.append(block, static_cast<std::size_t>(n));
      always_non_blocking = always_non_blocking && NonBlocking(watched);
      // The slow part: a pause now and then, so that the pipe stays full.
      if (++reads % 16 == 0) ::poll(nullptr, 0, 1);
      continue;
    }
    // Nothing more in the pipe and the program has ended: all is read.
    status = program.WaitForEnd(milliseconds(0));
    if (status != -1) break;
  }
  ASSERT_NE(status, -1) << "still running after " << got.size() << " bytes";
  std::string message;
  EXPECT_TRUE(ReadToEnd(errors.read, message));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << " " << message;
  EXPECT_EQ(message, "");
  EXPECT_EQ(got.size(), expected.size());
  EXPECT_TRUE(got == expected) << "the output differs";
  EXPECT_TRUE(always_non_blocking);
  EXPECT_TRUE(NonBlocking(watched)) << "the flags were changed";
  ::close(watched);
}

// A non-blocking standard input whose writer pauses after each line until
// its result is out: the program waits for the next line rather than taking
// the empty pipe for an error, and the pipe stays non-blocking.
TEST_F(ScriptStreams, NonBlockingInputFromAPausingWriterLosesNoLine) {
  Pipe input, output, errors;
  SetNonBlocking(input.read);
  const int watched = ::fcntl(input.read, F_DUPFD_CLOEXEC, 3);
  ScriptProcess program;
  ASSERT_TRUE(program.Start({"-"}, {input.read, output.write, errors.write}));
  input.CloseRead();
  output.CloseWrite();
  errors.CloseWrite();

  const std::vector<std::string> lines = {"1/1/2000", "15/3/2024", "29/2/2000"};
  const std::vector<std::string> results = {" 1/01/2000\tSATURDAY\t24/09/1420\n",
                                            "15/03/2024\tFRIDAY\t05/09/1445\n",
                                            "29/02/2000\tTUESDAY\t24/11/1420\n"};
  std::string got;
  std::string expected;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    ASSERT_TRUE(WriteAll(input.write, lines[i] + "\n"));
    expected += results[i];
    // The result before the next line: the program has read the pipe empty
    // and must wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (got.size() < expected.size() && std::chrono::steady_clock::now() < deadline) {
      pollfd request{output.read, POLLIN, 0};
      if (::poll(&request, 1, 50) <= 0) continue;
      char block[256];
      const ssize_t n = ::read(output.read, block, sizeof block);
      if (n <= 0) break;
      got.append(block, static_cast<std::size_t>(n));
    }
    ASSERT_EQ(got, expected) << "after line " << i + 1;
    EXPECT_TRUE(NonBlocking(watched)) << "the flags were changed";
  }
  input.CloseWrite();
  ::close(watched);
  EXPECT_TRUE(ReadToEnd(output.read, got));
  std::string message;
  EXPECT_TRUE(ReadToEnd(errors.read, message));
  const int status = program.WaitForEnd();
  ASSERT_NE(status, -1) << "still running";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(message, "");
  EXPECT_EQ(got, expected);
}

}  // namespace
}  // namespace quorvantel::testing
