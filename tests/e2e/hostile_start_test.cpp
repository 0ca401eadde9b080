// Hostile starts of the real program on a pseudo-terminal: standard streams
// closed, standard output redirected with and without a controlling
// terminal, the hang-up signal ignored by the parent, a working directory
// too deep for an absolute name, a second copy in the same directory, a
// snapshot name that is a hard link to a file of the user's. Each run ends
// within bounded time with its exit status, its messages and the files it
// should leave, and the terminal's modes as they were before.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "e2e/program_session.hpp"
#include "support/deep_directory.hpp"
#include "support/in_scratch_directory.hpp"

namespace quorvantel::testing {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSnapshotName = "picture.xnq";
constexpr std::string_view kHitAnyKey = "Hit any key to return to system";
constexpr std::string_view kNoScreen =
    "quorvantel: no terminal to show the screen on: it is not shown";
constexpr int kEndWithin = 10000;  // milliseconds

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteText(const fs::path& path, std::string_view text) {
  std::ofstream(path, std::ios::binary) << text;
}

// A snapshot as an earlier run would have left it, its data a pattern.
std::string StaleSnapshot() {
  std::string bytes("\xFD\x00\xB8\x00\x00\x00\x40", 7);
  for (int i = 0; i < 16384; ++i) bytes += static_cast<char>(i * 7 + 3);
  return bytes;
}

// What the case sees and can do while it runs.
struct Started {
  ProgramSession& program;
  fs::path directory;                          // where the program runs (the base of a deep one)
  std::optional<ProgramSession> first_copy{};  // another copy in the same directory
  std::string first_copy_modes{};              // its terminal's modes before it ran
};

enum class Form {
  kWaitedFor,     // the form comes and waits for the keys
  kShownBriefly,  // the form is drawn, and the run ends by itself at once
  kNever,         // nothing is drawn on the terminal
};

// How the parent starts the program, as a shell would say it (for one,
// `exec "$QV" <&- > out.txt`).
struct Parent {
  std::vector<int> closed{};         // standard streams it closes: <&-, >&-, 2>&-
  bool output_to_file = false;       // > out.txt
  bool controlling_terminal = true;  // false: setsid -w "$QV"
  std::string term = "xterm-256color";
  std::vector<int> ignored_signals{};  // trap '' HUP
};

struct HostileCase {
  const char* name = "";
  Parent parent{};
  // Typed once the form is on the terminal (or, with no form, once
  // `typed_after` has been shown).
  std::string keys{};
  Form form = Form::kWaitedFor;
  int status = 0;
  std::vector<std::string> on_terminal{};  // texts on the terminal at the end
  std::optional<std::string> out_txt{};    // what out.txt holds at the end
  std::vector<std::string> left{};         // "name size" of what stays in the directory
  std::function<void(Started&)> before{};  // files or another copy made before the start
  std::function<void(Started&)> during{};  // once the form is on the terminal, before the keys
  std::function<void(Started&)> after{};   // further checks once it has ended
  std::string typed_after{};               // with no form: the text to wait for before typing
  bool deep_directory = false;
};

const std::string kEntries = "15\r3\r2024\rN";

std::vector<HostileCase> Cases() {
  std::vector<HostileCase> cases;
  cases.push_back({.name = "StandardInputClosed",
                   .parent = {.closed = {STDIN_FILENO}},
                   .form = Form::kShownBriefly,
                   .status = 1,
                   .on_terminal = {"Input past end of file in module MOXR     at address "},
                   .left = {"picture.xnq 16391"}});
  cases.push_back({.name = "StandardInputClosedAndOutputToAFile",
                   .parent = {.closed = {STDIN_FILENO}, .output_to_file = true},
                   .form = Form::kShownBriefly,
                   .status = 1,
                   .out_txt = "\r\nInput past end of file in module MOXR     at address ",
                   .left = {"picture.xnq 16391"}});
  cases.push_back({.name = "StandardOutputClosed",
                   .parent = {.closed = {STDOUT_FILENO}},
                   .keys = kEntries,
                   .status = 0,
                   .after = [](Started& run) {
                     EXPECT_NE(run.program.output().find("FRIDAY"), std::string::npos)
                         << "never shown";
                   }});
  cases.push_back({.name = "StandardErrorClosed",
                   .parent = {.closed = {STDERR_FILENO}},
                   .keys = kEntries,
                   .status = 0});
  cases.push_back({.name = "OutputToAFile",
                   .parent = {.output_to_file = true},
                   .keys = "1\r1\r1E30\r",
                   .status = 1,
                   .out_txt = "\r\nOverflow in module MOXR     at address ",
                   .left = {"picture.xnq 16391"}});
  cases.push_back({.name = "OutputToAFileWithoutAControllingTerminal",
                   .parent = {.output_to_file = true, .controlling_terminal = false},
                   .keys = kEntries,
                   .form = Form::kNever,
                   .status = 0,
                   .on_terminal = {std::string(kNoScreen)},
                   .out_txt = "",
                   .after =
                       [](Started& run) {
                         const std::string& output = run.program.output();
                         EXPECT_EQ(output.find("QUORVANTEL"), std::string::npos);
                         const std::size_t first = output.find(kNoScreen);
                         EXPECT_EQ(output.find(kNoScreen, first + 1), std::string::npos)
                             << "said twice";
                       },
                   .typed_after = std::string(kNoScreen)});
  cases.push_back({.name = "OutputToAFileOnADumbTerminal",
                   .parent = {.output_to_file = true, .term = "dumb"},
                   .keys = kEntries,
                   .form = Form::kNever,
                   .status = 0,
                   .on_terminal = {std::string(kNoScreen)},
                   .out_txt = "",
                   .typed_after = std::string(kNoScreen)});
  cases.push_back({.name = "HangUpIgnoredByTheParent",
                   .parent = {.ignored_signals = {SIGHUP}},
                   .keys = kEntries,
                   .status = 0,
                   .during = [](Started& run) {
                     run.program.Signal(SIGHUP);
                     EXPECT_EQ(run.program.WaitForEnd(300), -1) << "ended by an ignored hang-up";
                   }});
  cases.push_back({.name = "WorkingDirectoryLongerThanAName",
                   .keys = kEntries,
                   .status = 0,
                   .deep_directory = true});
  cases.push_back(
      {.name = "SecondCopyInTheSameDirectory",
       .form = Form::kNever,
       .status = 1,
       .on_terminal = {"Permission denied in module MOXR     at address ",
                       "quorvantel: picture.xnq: in use by another program"},
       .left = {"picture.xnq 16391"},
       .before =
           [](Started& run) {
             run.first_copy.emplace();
             run.first_copy_modes = run.first_copy->Stty();
             run.first_copy->Start(run.directory);
             ASSERT_TRUE(run.first_copy->PumpUntil(
                 [&] {
                   return run.first_copy->terminal().Row(10).find("Day    >") != std::string::npos;
                 },
                 5000));
           },
       .after =
           [](Started& run) {
             // The report first, the file in use on the line after it.
             int report = 0, note = 0;
             for (int row = 1; row <= 25; ++row) {
               if (run.program.terminal().Row(row).starts_with("Permission denied")) report = row;
               if (run.program.terminal().Row(row).starts_with("quorvantel: picture.xnq"))
                 note = row;
             }
             EXPECT_GT(note, report);
             // The first copy goes on and ends as ever, leaving nothing.
             run.first_copy->Type(kEntries);
             const int status = run.first_copy->WaitForEnd(kEndWithin);
             EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
             EXPECT_EQ(run.first_copy->Stty(), run.first_copy_modes);
             EXPECT_FALSE(fs::exists(run.directory / kSnapshotName));
           }});
  cases.push_back(
      {.name = "SnapshotNameHardLinkedToAFileOfTheUsers",
       .form = Form::kNever,
       .status = 1,
       .on_terminal = {"Path/File access error in module MOXR     at address ",
                       "quorvantel: picture.xnq: the file has more than one name"},
       .left = {"mine 16391", "picture.xnq 16391"},
       .before =
           [](Started& run) {
             WriteText(run.directory / "mine", StaleSnapshot());
             fs::create_hard_link(run.directory / "mine", run.directory / kSnapshotName);
           },
       .after =
           [](Started& run) { EXPECT_EQ(ReadText(run.directory / "mine"), StaleSnapshot()); }});
  return cases;
}

void PrintTo(const HostileCase& start, std::ostream* out) { *out << start.name; }

std::string NameOf(const ::testing::TestParamInfo<HostileCase>& info) { return info.param.name; }

// The program as the parent starts it, in `directory` (empty: the test's
// current one).
Launch LaunchOf(const Parent& parent, const fs::path& directory) {
  Launch launch = ProgramSession::ProgramLaunch(directory);
  launch.environment["TERM"] = parent.term;
  if (parent.output_to_file) {
    launch.output = Stream::kFile;
    launch.output_file = directory.empty() ? fs::path("out.txt") : directory / "out.txt";
  }
  launch.controlling_terminal = parent.controlling_terminal;
  launch.closed = parent.closed;
  launch.ignored_signals = parent.ignored_signals;
  return launch;
}

class HostileStarts : public InScratchDirectory, public ::testing::WithParamInterface<HostileCase> {
 protected:
  HostileStarts() : InScratchDirectory("qv-hostile") {}
  static void SetUpTestSuite() { std::signal(SIGPIPE, SIG_IGN); }
};

TEST_P(HostileStarts, EndCleanlyWithTheirStatusMessagesAndFiles) {
  const HostileCase& c = GetParam();
  std::optional<DeepDirectory> deep;
  if (c.deep_directory) {
    deep.emplace(directory());
    ASSERT_TRUE(deep->made());
    ASSERT_GT(deep->PathLength(), 4096u);
  }

  ProgramSession program;
  Started run{program, directory()};
  if (c.before) c.before(run);
  if (::testing::Test::HasFatalFailure()) return;
  const std::string modes = program.Stty();
  if (deep) {
    deep->InIt([&] { ASSERT_TRUE(program.Start(LaunchOf(c.parent, {}))); });
  } else {
    ASSERT_TRUE(program.Start(LaunchOf(c.parent, directory())));
  }
  if (::testing::Test::HasFatalFailure()) return;

  if (c.form == Form::kWaitedFor) {
    ASSERT_TRUE(program.Shows("Day    >  ?", 5000)) << "no form";
    if (deep) {
      struct stat st {};
      EXPECT_EQ(::fstatat(deep->fd(), std::string(kSnapshotName).c_str(), &st, 0), 0)
          << "no snapshot";
      EXPECT_EQ(st.st_size, 16391);
    }
  } else if (!c.typed_after.empty()) {
    ASSERT_TRUE(program.Shows(c.typed_after, 5000)) << c.typed_after;
  }
  if (c.during) c.during(run);
  ASSERT_TRUE(program.Type(c.keys));
  // A key is pressed for the report's pause whenever it is on the screen.
  const int status = program.WaitForEndAnswering(kHitAnyKey, kEndWithin);
  ASSERT_NE(status, -1) << "still running";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.status) << Ending{status}.Describe();
  EXPECT_TRUE(program.output_complete()) << "something of it still holds the terminal";
  EXPECT_EQ(program.Stty(), modes);
  EXPECT_FALSE(program.terminal().alternate_screen());
  for (const std::string& text : c.on_terminal) EXPECT_NE(program.RowHolding(text), 0) << text;
  if (c.form == Form::kShownBriefly) {
    EXPECT_NE(program.output().find("QUORVANTEL  Ver 1.3"), std::string::npos) << "no form";
  }
  if (c.form == Form::kNever) {
    // Nothing was drawn, so nothing is undone: no byte but the question for
    // the cursor position is a control sequence.
    std::string sent = program.output();
    for (std::size_t at; (at = sent.find("\x1b[6n")) != std::string::npos;) sent.erase(at, 4);
    EXPECT_EQ(sent.find('\x1b'), std::string::npos) << ::testing::PrintToString(sent);
  }

  std::vector<std::string> left = deep ? EntriesOf(deep->fd()) : Entries();
  if (c.out_txt) {
    const std::string out = ReadText(directory() / "out.txt");
    if (c.out_txt->empty()) {
      EXPECT_EQ(out, "");
    } else {
      EXPECT_TRUE(out.starts_with(*c.out_txt)) << ::testing::PrintToString(out);
    }
    std::erase_if(left, [](const std::string& entry) { return entry.starts_with("out.txt "); });
  }
  // (Taken before `after`, which may end another copy still running.)
  EXPECT_EQ(left, c.left);
  if (c.after) c.after(run);
}

INSTANTIATE_TEST_SUITE_P(Table, HostileStarts, ::testing::ValuesIn(Cases()), NameOf);

class HostileStart : public InScratchDirectory {
 protected:
  HostileStart() : InScratchDirectory("qv-eight") {}
};

// Eight copies started at once in one directory: one of them takes the
// snapshot and shows the form, the seven others end at their start, and the
// one goes on to its normal end.
TEST_F(HostileStart, OfEightCopiesAtOnceOneRunsAndSevenEndAtTheirStart) {
  constexpr int kCopies = 8;
  std::vector<std::unique_ptr<ProgramSession>> copies;
  for (int i = 0; i < kCopies; ++i) copies.push_back(std::make_unique<ProgramSession>());
  for (auto& copy : copies) ASSERT_TRUE(copy->Start(ProgramSession::ProgramLaunch(directory())));

  std::vector<int> statuses(kCopies, -1);
  int running = -1;
  const auto deadline = Clock::now() + std::chrono::seconds(20);
  for (bool settled = false; !settled && Clock::now() < deadline;) {
    settled = true;
    for (int i = 0; i < kCopies; ++i) {
      if (statuses[i] != -1 || i == running) continue;
      ProgramSession& copy = *copies[static_cast<std::size_t>(i)];
      statuses[i] = copy.WaitForEndAnswering(kHitAnyKey, 20);
      if (statuses[i] == -1 && copy.RowHolding("Day    >  ?") != 0) running = i;
      if (statuses[i] == -1 && i != running) settled = false;
    }
  }
  ASSERT_NE(running, -1) << "no copy shows the form";
  for (int i = 0; i < kCopies; ++i) {
    if (i == running) continue;
    SCOPED_TRACE(i);
    EXPECT_TRUE(WIFEXITED(statuses[i]) && WEXITSTATUS(statuses[i]) == 1) << statuses[i];
    EXPECT_NE(copies[static_cast<std::size_t>(i)]->RowHolding(
                  "quorvantel: picture.xnq: in use by another program"),
              0);
  }
  ProgramSession& one = *copies[static_cast<std::size_t>(running)];
  one.Type(kEntries);
  const int status = one.WaitForEnd(kEndWithin);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_TRUE(fs::is_empty(directory()));
}

}  // namespace
}  // namespace quorvantel::testing
