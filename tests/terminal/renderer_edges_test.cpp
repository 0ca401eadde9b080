// The renderer on terminals that lack something: without an alternate
// screen (the user's text stays where the program writes nothing), without
// colours, erasing, cursor shapes or a hidden cursor (none of them is sent),
// and the way out, which undoes only what was sent.

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "terminal/renderer.hpp"
#include "terminal/renderer_test_support.hpp"

namespace quorvantel::terminal {
namespace {

// The user's screen: a line of text on every row.
void FeedUserText(EmulatedTerminal& terminal) {
  for (int row = 1; row <= kRows; ++row) {
    terminal.Feed("\x1b[" + std::to_string(row) + "Huser line " + std::to_string(row) +
                  " ....................");
  }
}

constexpr RenderOptions kNoAlternateScreen{.clear_on_repaint = false, .keep_unwritten = true};
constexpr CursorView kCursor{6, 30, CursorShape::kUnderline};

TEST(RendererWithoutAlternateScreen, DrawsOnlyWhatWasWrittenAndBlanksOnlyWhatItDrew) {
  EmulatedTerminal terminal(kRows, kColumns);
  FeedUserText(terminal);
  Renderer renderer(kNoAlternateScreen);
  ScreenMemory screen = FreshScreen();
  PutText(screen, 5, 25, "+--------+", 11);
  PutText(screen, 6, 25, "| form   |", 11);
  PutText(screen, 7, 25, "+--------+", 11);
  std::string out;
  renderer.Render(screen, kCursor, out);
  terminal.Feed(out);
  EXPECT_EQ(out.find("\x1b[2J"), std::string::npos);
  EXPECT_EQ(terminal.Row(4), "user line 4 ....................");
  EXPECT_EQ(terminal.Row(6), "user line 6 ............| form   |");
  EXPECT_EQ(terminal.Cell(6, 25).foreground, 14);  // PC 11 is palette 14

  // The memory goes back to how it started (the snapshot put back): what
  // was drawn is blanked in the terminal's colours, the rest stays.
  out.clear();
  renderer.Render(FreshScreen(), {19, 1, CursorShape::kUnderline}, out);
  terminal.Feed(out);
  EXPECT_EQ(terminal.Row(6), "user line 6 ............");
  EXPECT_EQ(terminal.Cell(6, 25).foreground, -1);
  EXPECT_EQ(terminal.Cell(6, 25).background, -1);
  EXPECT_EQ(renderer.BlankSequence(), "\x1b[0m") << "nothing left to blank";

  // At a way out with the form still up, only its cells are blanked.
  EmulatedTerminal second(kRows, kColumns);
  FeedUserText(second);
  Renderer again(kNoAlternateScreen);
  out.clear();
  again.Render(screen, kCursor, out);
  second.Feed(out);
  second.Feed(again.BlankSequence());
  for (int row = 1; row <= kRows; ++row) {
    const std::string user = "user line " + std::to_string(row) + " ....................";
    EXPECT_EQ(second.Row(row), row >= 5 && row <= 7 ? user.substr(0, 24) : user) << row;
  }
}

TEST(RendererWithoutAlternateScreen, TheNoticeOfASmallTerminalLeavesTheUsersTextAlone) {
  EmulatedTerminal terminal(20, 60);
  FeedUserText(terminal);
  Renderer renderer(kNoAlternateScreen);
  ScreenMemory screen = FreshScreen();
  PutText(screen, 5, 25, "form", 14);
  renderer.SetSize({20, 60});
  std::string out;
  renderer.Render(screen, kCursor, out);
  terminal.Feed(out);
  const std::string notice = "Screen too small: needs 80x24, has 60x20";
  // Written over its own cells only, centred.
  EXPECT_EQ(terminal.Row(10), "user line " + notice);
  EXPECT_EQ(terminal.Row(3), "user line 3 ....................");
  terminal.Resize(kRows, kColumns);
  renderer.SetSize({kRows, kColumns});
  out.clear();
  renderer.Render(screen, kCursor, out);
  terminal.Feed(out);
  EXPECT_EQ(terminal.Row(10), "user line") << "the notice stays";
  EXPECT_EQ(terminal.Row(5), "user line 5 ............form....");
  EXPECT_EQ(terminal.Row(3), "user line 3 ....................");
}

TEST(Renderer, TheWayOutUndoesOnlyWhatWasSent) {
  Renderer renderer;
  EXPECT_EQ(renderer.RestoreSequence(), "");
  std::string out;
  renderer.Render(FreshScreen(), {1, 1, CursorShape::kHidden}, out);
  EXPECT_EQ(renderer.RestoreSequence(),
            "\x1b[0m\x1b[?25h");  // colours and a hidden cursor, no shape

  Renderer shapes;
  out.clear();
  shapes.Render(FreshScreen(), {1, 1, CursorShape::kInsert}, out);
  EXPECT_EQ(shapes.RestoreSequence(), std::string("\x1b[0m") + std::string(kDecscusrDefault));

  Renderer plain({.colour = false});
  out.clear();
  plain.Render(FreshScreen(), {1, 1, CursorShape::kUnderline}, out);
  EXPECT_EQ(plain.RestoreSequence(), kDecscusrDefault);
}

TEST(Renderer, ATerminalWithoutColoursErasingShapesOrHidingGetsNoneOfThem) {
  const RenderOptions bare{.colour = false,
                           .utf8 = false,
                           .clear_on_repaint = false,
                           .cursor_shapes = false,
                           .hide_cursor = false,
                           .erase_characters = false,
                           .keep_unwritten = true};
  Renderer renderer(bare);
  EmulatedTerminal terminal(kRows, kColumns);
  FeedUserText(terminal);
  ScreenMemory screen = FreshScreen();
  PutText(screen, 10, 30, "\xC9\xCD\xBB in colour", 0x9E);
  std::string out;
  for (const CursorShape shape :
       {CursorShape::kUnderline, CursorShape::kInsert, CursorShape::kHidden}) {
    renderer.Render(screen, {10, 31, shape}, out);
  }
  PutText(screen, 10, 30, "changed    ", 10);
  renderer.Render(screen, {10, 31, CursorShape::kUnderline}, out);
  out += renderer.BlankSequence();
  out += renderer.RestoreSequence();
  for (const char c : out) ASSERT_LT(static_cast<unsigned char>(c), 0x80);
  const std::regex sequence("\x1b\\[[0-9;?]*[ -/]*[@-~]");
  for (auto it = std::sregex_iterator(out.begin(), out.end(), sequence);
       it != std::sregex_iterator(); ++it) {
    EXPECT_EQ(it->str().back(), 'H') << ::testing::PrintToString(it->str());
  }
  terminal.Feed(out);
  // Blanked with blanks; the user's text from column 30 on was drawn over.
  EXPECT_EQ(terminal.Row(10), std::string("user line 10 ....................").substr(0, 29));
}

}  // namespace
}  // namespace quorvantel::terminal
