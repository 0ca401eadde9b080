// The interactive form's start on a pseudo-terminal: the time from starting
// the program to the last byte of its first frame (the empty form waiting
// for the day), on a terminal that answers the cursor position request at
// once and on one that never answers, side by side with cat writing the
// very same bytes to the same kind of terminal. Each iteration runs the
// three in turn; after the runs a table gives their medians and the ratios.
//
// Each run starts the program (or cat) on a fresh pseudo-terminal of 25 x 80
// in a scratch directory, with TERM=xterm-256color and a UTF-8 locale,
// reads everything it writes and stops the clock once as many bytes as the
// first frame holds have come; the program is then killed. The first frame's bytes are taken
// once, before the runs, from a run on an answering terminal that is left
// until it has written nothing for half a second.
//
// QV_FIRST_FRAME_PROGRAM, when set, names another build of the program to
// time instead of this build's.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::string_view kCursorQuestion = "\x1b[6n";
constexpr std::string_view kCursorAnswer = "\x1b[12;5R";

// What the child runs: the program, or cat of a file.
struct Command {
  std::string path;
  std::string argument;  // none when empty
};

struct TerminalRun {
  std::string output;
  double seconds = 0;  // from the fork to the last byte wanted
  bool complete = false;
};

// A scratch directory, removed with everything in it at the end.
class Scratch {
 public:
  Scratch() {
    std::string pattern = (fs::temp_directory_path() / "qv-bench-frame-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~Scratch() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Starts `command` on a new pseudo-terminal in `directory` and reads what it
// writes: until `wanted` bytes have come, or (with `wanted` 0) until it has
// been quiet for `quiet`. With `answer`, the cursor position request is
// answered as a terminal would. The child is then killed.
TerminalRun RunOnTerminal(const Command& command, const fs::path& directory, bool answer, std::size_t wanted,
                  std::chrono::milliseconds quiet = std::chrono::milliseconds(500)) {
  TerminalRun run;
  const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return run;
  fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
  const std::string slave_name = ptsname(master);
  const auto start = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    setsid();
    const int slave = open(slave_name.c_str(), O_RDWR);  // becomes the controlling terminal
    if (slave < 0) _exit(126);
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    ioctl(slave, TIOCSWINSZ, &size);
    if (!command.argument.empty()) {
      // cat's bytes pass unchanged, as the program's do in its raw modes.
      termios modes{};
      tcgetattr(slave, &modes);
      cfmakeraw(&modes);
      tcsetattr(slave, TCSANOW, &modes);
    }
    dup2(slave, 0);
    dup2(slave, 1);
    dup2(slave, 2);
    if (slave > 2) close(slave);
    if (chdir(directory.c_str()) != 0) _exit(126);
    char term[] = "TERM=xterm-256color";
    char locale[] = "LC_ALL=C.UTF-8";
    char* environment[] = {term, locale, nullptr};
    std::vector<char*> arguments{const_cast<char*>(command.path.c_str())};
    if (!command.argument.empty()) arguments.push_back(const_cast<char*>(command.argument.c_str()));
    arguments.push_back(nullptr);
    execve(command.path.c_str(), arguments.data(), environment);
    _exit(127);
  }
  bool answered = false;
  auto last = Clock::now();
  const auto limit = Clock::now() + std::chrono::seconds(5);
  char buffer[8192];
  while (Clock::now() < limit) {
    pollfd in{master, POLLIN, 0};
    poll(&in, 1, wanted == 0 ? 20 : 1000);
    const ssize_t got = read(master, buffer, sizeof buffer);
    if (got > 0) {
      run.output.append(buffer, static_cast<std::size_t>(got));
      last = Clock::now();
      if (answer && !answered && run.output.find(kCursorQuestion) != std::string::npos) {
        answered = write(master, kCursorAnswer.data(), kCursorAnswer.size()) ==
                   static_cast<ssize_t>(kCursorAnswer.size());
      }
      if (wanted != 0 && run.output.size() >= wanted) {
        run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
        run.complete = true;
        break;
      }
    } else if (got < 0 && errno != EAGAIN && errno != EINTR) {
      break;  // every holder of the terminal is gone
    }
    if (wanted == 0 && Clock::now() - last >= quiet) {
      run.complete = true;
      break;
    }
  }
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  close(master);
  return run;
}

const std::string& Program() {
  static const std::string path = [] {
    const char* other = std::getenv("QV_FIRST_FRAME_PROGRAM");
    return std::string(other != nullptr && other[0] != '\0' ? other : QV_PROGRAM);
  }();
  return path;
}

// The first frame's bytes, taken once.
const std::string& FirstFrame() {
  static const std::string frame = [] {
    Scratch scratch;
    const TerminalRun run = RunOnTerminal({Program(), ""}, scratch.path(), true, 0);
    return run.complete ? run.output : std::string();
  }();
  return frame;
}

// The three kinds of run, taken in turn in every round so that a machine
// busy with other work slows all of them alike; the order changes from
// round to round.
enum Kind { kCat, kAnswered, kUnanswered, kKinds };
constexpr const char* kKindNames[kKinds] = {"cat", "answered", "unanswered"};

std::vector<double> times[kKinds];  // seconds of every run, by kind

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void BM_FirstFrame(benchmark::State& state) {
  const std::string& frame = FirstFrame();
  if (frame.empty()) {
    state.SkipWithError("the program drew no first frame");
    return;
  }
  Scratch scratch;
  const fs::path bytes = scratch.path() / "frame";
  std::ofstream(bytes, std::ios::binary) << frame;
  const fs::path directory = scratch.path() / "run";
  fs::create_directory(directory);
  for (auto& kind : times) kind.clear();
  int round = 0;
  for (auto _ : state) {
    double total = 0;
    for (int step = 0; step < kKinds; ++step) {
      const Kind kind = static_cast<Kind>((round + step) % kKinds);
      const TerminalRun run = kind == kCat
                                  ? RunOnTerminal({"/bin/cat", bytes.string()}, directory, false, frame.size())
                                  : RunOnTerminal({Program(), ""}, directory, kind == kAnswered, frame.size());
      // What a killed program left behind (its snapshot) goes.
      std::error_code ignored;
      for (const auto& entry : fs::directory_iterator(directory, ignored)) fs::remove_all(entry.path(), ignored);
      if (!run.complete || run.output.compare(0, frame.size(), frame) != 0) {
        state.SkipWithError(kind == kCat ? "cat's bytes did not all come unchanged"
                                         : "the first frame did not come, or came different");
        return;
      }
      times[kind].push_back(run.seconds);
      total += run.seconds;
    }
    ++round;
    state.SetIterationTime(total);
  }
  for (int kind = 0; kind < kKinds; ++kind) {
    state.counters[std::string(kKindNames[kind]) + "_ms"] = Median(times[kind]) * 1e3;
  }
}

BENCHMARK(BM_FirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void PrintTable() {
  const double cat = Median(times[kCat]);
  const double answered = Median(times[kAnswered]);
  const double unanswered = Median(times[kUnanswered]);
  if (cat <= 0 || answered <= 0 || unanswered <= 0) return;
  std::printf("\nFirst frame of %s on a pseudo-terminal, %zu bytes; medians of %zu runs each, taken in turn\n",
              Program().c_str(), FirstFrame().size(), times[kCat].size());
  std::printf("  cat of the same bytes:             %7.3f ms\n", cat * 1e3);
  std::printf("  program, cursor answered at once:  %7.3f ms\n", answered * 1e3);
  std::printf("  program, cursor never answered:    %7.3f ms\n", unanswered * 1e3);
  std::printf("  answered / cat:                    %7.2f x   (target 1.2)\n", answered / cat);
  std::printf("  never answered / cat:              %7.2f x   (target 1.2)\n", unanswered / cat);
  std::printf("  never answered / answered:         %7.2f x\n", unanswered / answered);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  PrintTable();
  benchmark::Shutdown();
  return 0;
}
