// The whole program fed random byte streams, on a pseudo-terminal and
// through pipes. Whatever comes in, it ends (at the end of its input, or
// when told to after the stream), never spins while it waits, hands the
// terminal back with the settings it found, and leaves nothing in its
// directory but, after a fatal end, the snapshot.

#include <gtest/gtest.h>

#include <csignal>
#include <random>
#include <string>
#include <vector>

#include "robustness/robustness_session.hpp"

namespace quorvantel::robustness {
namespace {

// The pieces a random typist is made of: the keys of the form in every
// terminal dialect, broken sequences, and now and then any byte at all.
std::string RandomTypist(std::mt19937& random, std::size_t length, bool breaks) {
  static const std::vector<std::string> pieces = {
      "0",       "1",        "2",        "5",         "9",     "12",       "2024",   ".",
      "-",       "E",        "D",        "%",         "&",     "#",        " ",      "\r",
      "\r",      "\x08",     "\x7f",     "\t",        "\x1b",  "\x1b[A",   "\x1b[D", "\x1b[C",
      "\x1b[3~", "\x1b[2~",  "\x1bOH",   "\x1b[1;5C", "\x1b[", "\x1b]0;x", "\x07",   "\x1b[[A",
      "\x05",    "\x0b",     "\x12",     "\x1a",      "\x13",  "\x11",     "y",      "Y",
      "n",       "\xc3\xa9", "\xe2\x82", "\xff",      "\x00",
  };
  std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
  std::uniform_int_distribution<int> any(0, 255);
  std::uniform_int_distribution<int> percent(0, 999);
  std::string bytes;
  while (bytes.size() < length) {
    const int roll = percent(random);
    if (roll < 2) {
      if (breaks) bytes += "\x03";  // Ctrl-C: rare, it ends the run
    } else if (roll < 60) {
      bytes += static_cast<char>(any(random));
    } else if (roll < 62) {
      bytes += "N";  // the answer that ends the run, rare too
    } else {
      bytes += pieces[pick(random)];
    }
  }
  return bytes;
}

std::string AnyBytes(std::mt19937& random, std::size_t length, bool breaks) {
  std::uniform_int_distribution<int> any(0, 255);
  std::string bytes(length, '\0');
  for (char& c : bytes) {
    do {
      c = static_cast<char>(any(random));
    } while (!breaks && c == '\x03');
  }
  return bytes;
}

struct RandomRun {
  Wiring wiring;
  bool typist;  // the random typist, otherwise uniformly random bytes
  bool breaks;  // Ctrl-C may come (it ends the run at once, so most runs go without)
  unsigned seed;
};

std::string NameOf(const ::testing::TestParamInfo<RandomRun>& info) {
  const char* wiring = info.param.wiring == Wiring::kTerminal ? "Terminal"
                       : info.param.wiring == Wiring::kPipes  ? "Pipes"
                                                              : "PipeToTerminal";
  return std::string(wiring) + (info.param.typist ? "Typist" : "AnyBytes") +
         (info.param.breaks ? "WithBreaks" : "") + std::to_string(info.param.seed);
}

class RandomInput : public InScratchDirectory, public ::testing::WithParamInterface<RandomRun> {
 protected:
  RandomInput() : InScratchDirectory("qv-robustness") {}

  static void SetUpTestSuite() { std::signal(SIGPIPE, SIG_IGN); }
};

// How long a waiting program may run on the processor in one idle second.
constexpr long kIdleTicksAllowed = 5;  // 50 ms at the usual 100 ticks a second

TEST_P(RandomInput, EndsCleanlyAndGivesTheTerminalBack) {
  const RandomRun run = GetParam();
  std::mt19937 random(run.seed);
  ProgramSession session(run.wiring, directory(), /*line_signals=*/false);
  ASSERT_TRUE(session.started());
  const bool on_terminal = run.wiring != Wiring::kPipes;
  // On a terminal the stream begins once the program has taken it over.
  if (on_terminal) {
    ASSERT_TRUE(session.WaitForOutput("\x1b[?1049h", 0)) << "the program did not start";
  }
  ASSERT_TRUE(session.WaitQuiet(milliseconds(100)));

  // The stream goes in pieces of random sizes.
  const std::string stream =
      run.typist ? RandomTypist(random, 3000, run.breaks) : AnyBytes(random, 3000, run.breaks);
  std::uniform_int_distribution<std::size_t> piece(1, 200);
  for (std::size_t at = 0; at < stream.size() && !session.Ended();) {
    const std::size_t length = std::min(piece(random), stream.size() - at);
    session.Send(std::string_view(stream).substr(at, length));
    at += length;
    session.WaitQuiet(milliseconds(2), milliseconds(50));
  }

  bool hung_up = false;
  if (run.wiring == Wiring::kTerminal) {
    ASSERT_TRUE(session.WaitQuiet(milliseconds(300))) << "the program keeps writing";
    if (!session.Ended()) {
      // Waiting for a key: asleep, not spinning.
      const long before = session.ProcessorTicks();
      session.WaitQuiet(milliseconds(1000), milliseconds(1000));
      if (!session.Ended()) {
        EXPECT_LE(session.ProcessorTicks() - before, kIdleTicksAllowed);
      }
    }
    // It still works: a clean entry and N end it, from a field (Esc clears
    // what is there) or from the question.
    for (int attempt = 0; attempt < 3 && !session.Ended(); ++attempt) {
      session.Send("\x1b");
      session.WaitQuiet(milliseconds(100));
      session.Send("\r1\r1\r2000\rN");
      session.WaitQuiet(milliseconds(300));
    }
    if (!session.WaitForEnd(milliseconds(5000))) {
      ADD_FAILURE() << "the program did not end after a clean entry and N";
      session.CloseInput();
      hung_up = true;
    }
  } else {
    session.CloseInput();  // the end of the piped input
  }

  const std::optional<Ending> ending = session.WaitForEnd(milliseconds(10000));
  ASSERT_TRUE(ending.has_value()) << "the program did not end";
  const bool normal = ending->Exited(0);
  EXPECT_TRUE(normal || ending->Exited(1) || ending->Exited(130) ||
              (hung_up && ending->KilledBy(SIGHUP)))
      << ending->Describe();
  // Exit status 0 is the shutdown after N, except where the input ended:
  // at the question that end is quiet and leaves the snapshot.
  const bool input_ended = run.wiring != Wiring::kTerminal || hung_up;
  EXPECT_TRUE(OnlyWhatMayStay(Entries(), !normal || input_ended))
      << ending->Describe() << "; left: " << ::testing::PrintToString(Entries());
  if (on_terminal && !hung_up) {
    EXPECT_EQ(session.SettingsNow(), session.settings_before());
  }
  if (run.wiring == Wiring::kTerminal && !hung_up) {
    EXPECT_TRUE(ScreenGivenBack(session.output()));
  }
  if (run.wiring == Wiring::kPipes) {
    // Redirected output gets plain text only: no escape sequence.
    EXPECT_EQ(session.output().find('\x1b'), std::string::npos);
  }
}

std::vector<RandomRun> Runs() {
  std::vector<RandomRun> runs;
  for (Wiring wiring : {Wiring::kTerminal, Wiring::kPipes, Wiring::kPipeToTerminal}) {
    for (unsigned seed = 1; seed <= 4; ++seed) {
      runs.push_back({wiring, true, false, seed});
      runs.push_back({wiring, false, false, seed});
    }
    runs.push_back({wiring, true, true, 5});
    runs.push_back({wiring, false, true, 5});
  }
  return runs;
}

INSTANTIATE_TEST_SUITE_P(Streams, RandomInput, ::testing::ValuesIn(Runs()), NameOf);

}  // namespace
}  // namespace quorvantel::robustness
