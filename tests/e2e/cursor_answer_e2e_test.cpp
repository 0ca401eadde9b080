// The real program on a terminal that holds back its answer to the cursor
// position request, so that the test decides when (and whether) it reaches
// the program: the form is drawn without it, the answer typed among the
// entries is not typed into them, and the start-up row it gives is the one
// the end goes back to.

#include <sys/wait.h>

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "dialogue/form_layout.hpp"
#include "e2e/program_session.hpp"
#include "support/in_scratch_directory.hpp"

namespace quorvantel::testing {
namespace {

const std::string kDayPrompt = std::string(dialogue::kDayCaption) + "  ?";
const std::string kQuestionShown =
    std::string(dialogue::kQuestion.substr(0, dialogue::kQuestion.find_last_not_of(' ') + 1));

int ExitStatus(int wait_status) { return WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1; }

class CursorAnswerTest : public InScratchDirectory {
 protected:
  CursorAnswerTest() : InScratchDirectory("qv-e2e") {}

  // The user's cursor at (12, 5); the program started on a terminal that
  // holds its answers back. Once the form is drawn, the answer the terminal
  // would have sent is returned: the form was drawn without it.
  std::string StartWithoutAnswer() {
    EXPECT_TRUE(session_.ShowBeforeStart("\x1b[12;5H", [&] { return session_.terminal().CursorRow() == 12; }));
    session_.HoldAnswers();
    session_.Start(directory());
    EXPECT_TRUE(session_.Shows(kDayPrompt)) << "the form waits for the answer";
    return session_.TakeHeldAnswers();
  }

  // The program's own cursor in its last frame, before it gave the user's
  // screen back.
  void ExpectLastFrameCursorAt(int row, int column) {
    const std::size_t leave = session_.output().rfind("\x1b[?1049l");
    ASSERT_NE(leave, std::string::npos);
    EmulatedTerminal last_frame(ProgramSession::kRows, ProgramSession::kColumns);
    last_frame.Feed(std::string_view(session_.output()).substr(0, leave));
    EXPECT_EQ(last_frame.CursorRow(), row);
    EXPECT_EQ(last_frame.CursorColumn(), column);
  }

  ProgramSession session_;
};

TEST_F(CursorAnswerTest, AnswerAfterTheFormIsTakenFromAmongTheEntriesAndUsedAtTheEnd) {
  const std::string answer = StartWithoutAnswer();
  ASSERT_EQ(answer, "\x1b[12;5R");
  session_.Type("1" + answer + "5\r3\r2024\r");
  ASSERT_TRUE(session_.Shows(kQuestionShown));
  EXPECT_EQ(session_.terminal().Row(9), "                        ║  Miladi >   15/03/2024         ║");
  EXPECT_EQ(session_.terminal().Row(11), "                        ║  Hegira >   05/09/1445         ║");
  session_.Type("n");
  EXPECT_EQ(ExitStatus(session_.WaitForEnd()), 0);
  // One row above the start-up row of the answer.
  ExpectLastFrameCursorAt(11, 5);
  EXPECT_EQ(session_.terminal().CursorRow(), 12);
  EXPECT_EQ(session_.terminal().CursorColumn(), 5);
}

// With no answer at all the run ends normally; the start-up position taken
// is the first cell, so the program's cursor ends there.
TEST_F(CursorAnswerTest, NoAnswerAtAllEndsNormally) {
  const std::string modes = session_.Stty();
  StartWithoutAnswer();
  session_.Type("1\r1\r2000\r");
  ASSERT_TRUE(session_.Shows(kQuestionShown));
  session_.Type("n");
  EXPECT_EQ(ExitStatus(session_.WaitForEnd()), 0);
  ExpectLastFrameCursorAt(1, 1);
  EXPECT_EQ(session_.Stty(), modes);
  EXPECT_FALSE(session_.terminal().alternate_screen());
}

}  // namespace
}  // namespace quorvantel::testing
