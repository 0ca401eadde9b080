// The answer to the cursor position request on a real pseudo-terminal whose
// emulator holds its answers back, so that the test decides when (and
// whether) the answer reaches the driver: the first frame never waits for
// it, it is taken out of the keys whenever it comes, and the keys around it
// keep their order. Each case orders events, not times: the answer is typed
// only after the frame is on the screen, or after the driver has given up
// waiting for it.
//
// The user's cursor stands at (1, 5), so the answer is ESC [ 1 ; 5 R, the
// very bytes a terminal sends for Ctrl-F3: typed as a key it would show in
// the driver's key history.

#include <gtest/gtest.h>

#include <string>

#include "tty_driver/pty_session.hpp"

namespace quorvantel::terminal {

using console::kColumns;
using console::kRows;
namespace {

using testing::kXterm;
using testing::PatternRow;
using testing::PtySession;

const std::string kAnswer = "\x1b[1;5R";

// Starts the driver with the user's cursor at (1, 5) on a terminal that
// holds its answers back, and waits for the first frame. By then the driver
// has asked for the cursor position (the question comes before the frame)
// and has had no answer; the answer the terminal would have sent is
// returned.
std::string StartWithoutAnswer(PtySession& session) {
  session.terminal().Feed("\x1b[1;5H");
  session.HoldAnswers();
  session.Start(kXterm);
  EXPECT_TRUE(session.RowIs(12, PatternRow(12))) << "the first frame waits for the answer";
  return session.TakeHeldAnswers();
}

TEST(TtyPty, FirstFrameComesWithoutTheCursorAnswerAndALateAnswerIsNotTyped) {
  PtySession session(kRows, kColumns);
  ASSERT_EQ(StartWithoutAnswer(session), kAnswer);
  // Asked for the position now, the driver waits for the answer no longer
  // than its time and goes on with the terminal's first cell.
  session.Type("s");
  ASSERT_TRUE(session.RowIs(24, "S:1,1")) << session.terminal().Row(24);
  // The answer arriving after that is still no key.
  session.Type(kAnswer + "z");
  EXPECT_TRUE(session.RowIs(24, "K:C122")) << session.terminal().Row(24);
  session.Type("s");
  EXPECT_TRUE(session.RowIs(25, "H: C115 C122")) << session.terminal().Row(25);
  session.Type("q");
  EXPECT_EQ(session.Wait(), 0);
}

// Typed only once the first frame is on the screen, the answer is still
// the start-up position: the frame came before the driver stopped waiting.
TEST(TtyPty, CursorAnswerAfterTheFirstFrameIsTakenOutOfTheKeysAroundIt) {
  PtySession session(kRows, kColumns);
  ASSERT_EQ(StartWithoutAnswer(session), kAnswer);
  // Keys typed before the answer and the answer among keys: the answer is
  // not typed, every key is kept in order, and the position is the answer's.
  session.Type("ac\x1b[A" + kAnswer + "d");
  session.Type("s");
  EXPECT_TRUE(session.RowIs(24, "S:1,5")) << session.terminal().Row(24);
  EXPECT_TRUE(session.RowIs(25, "H: C097 C099 E072 C100")) << session.terminal().Row(25);
  session.Type("q");
  EXPECT_EQ(session.Wait(), 0);
}

// The answer's bytes in two parts, the second after a short pause.
// A driver the machine held the test back from past the Esc delay between
// the parts may rightly have taken the first alone: that attempt proves
// nothing, and a fresh driver is tried (a few times at most).
TEST(TtyPty, CursorAnswerInTwoPartsIsNotTyped) {
  bool in_time = false;
  for (int attempt = 0; attempt < 3 && !in_time; ++attempt) {
    PtySession session(kRows, kColumns);
    ASSERT_EQ(StartWithoutAnswer(session), kAnswer);
    in_time = session.TypeInTwoParts("a" + kAnswer.substr(0, 4), kAnswer.substr(4) + "d");
    session.Type("s");
    if (in_time) {
      EXPECT_TRUE(session.RowIs(24, "S:1,5")) << session.terminal().Row(24);
      EXPECT_TRUE(session.RowIs(25, "H: C097 C100")) << session.terminal().Row(25);
    }
    session.Type("q");
    EXPECT_EQ(session.Wait(), 0);
  }
  EXPECT_TRUE(in_time) << "never typed in time";
}

}  // namespace
}  // namespace quorvantel::terminal
