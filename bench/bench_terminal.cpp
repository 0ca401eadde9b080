// Bytes and time of the terminal back end's repaints: a whole repaint of the
// finished form (after start, a resize or SIGCONT) and the echo of one
// keystroke in a date field.

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "console/screen_memory.hpp"
#include "dialogue/form_layout.hpp"
#include "terminal/renderer.hpp"

namespace {

using quorvantel::console::CellOffset;
using quorvantel::console::CursorShape;
using quorvantel::console::CursorView;
using quorvantel::console::ScreenMemory;
using quorvantel::terminal::Renderer;
namespace form = quorvantel::dialogue;

void Put(ScreenMemory& screen, int row, int column, std::string_view text, int colour) {
  for (char c : text) {
    screen[CellOffset(row, column)] = static_cast<std::uint8_t>(c);
    screen[CellOffset(row, column) + 1] = static_cast<std::uint8_t>(colour);
    ++column;
  }
}

void Line(ScreenMemory& screen, int row, form::FrameCharacters characters) {
  std::string text(1, static_cast<char>(characters.left));
  text += std::string(form::kFrameWidth - 2, static_cast<char>(characters.middle));
  text += static_cast<char>(characters.right);
  Put(screen, row, form::kFrameColumn, text, form::kFrameColour);
}

// The finished form of a conversion, waiting for Y/N. `behind` fills the rest
// of the screen with text, as when the user's screen was full before the run.
ScreenMemory FinishedForm(bool behind) {
  ScreenMemory screen{};
  for (int row = 1; row <= 25; ++row) {
    std::string text(80, ' ');
    if (behind) {
      text = "drwxr-xr-x 2 user user 4096 Mar 15 10:" + std::to_string(10 + row) + " directory-" +
             std::to_string(row);
      text.resize(80, behind && row % 2 == 0 ? '.' : ' ');
    }
    Put(screen, row, 1, text, 7);
  }
  using namespace form;
  Line(screen, kFrameTopRow, kTopBorderCharacters);
  for (int row = kFrameTopRow + 1; row < kFrameBottomRow; ++row)
    Line(screen, row, kSideLineCharacters);
  Line(screen, kFrameBottomRow, kBottomBorderCharacters);
  Put(screen, kBannerRow, kTextColumn, kBanner, kBannerColour);
  Put(screen, kCreditRow, kTextColumn, kCredit, kBannerColour);
  Line(screen, kSeparatorRow, kSeparatorCharacters);
  Put(screen, kMiladiRow, kTextColumn, std::string(kMiladiCaption) + "15/03/2024", kDateColour);
  Put(screen, kWeekdayRow, kWeekdayColumn, "FRIDAY", kEntryColour);
  Put(screen, kHegiraRow, kTextColumn, std::string(kHegiraCaption) + "05/09/1445", kDateColour);
  Line(screen, kLowerSeparatorRow, kSeparatorCharacters);
  Put(screen, kQuestionRow, kTextColumn, kQuestion, kFrameColour);
  return screen;
}

void FullRepaint(benchmark::State& state) {
  const ScreenMemory screen = FinishedForm(state.range(0) != 0);
  const CursorView cursor{form::kQuestionRow, form::kAnswerColumn, CursorShape::kUnderline};
  Renderer renderer;
  std::string out;
  for (auto _ : state) {
    renderer.Invalidate();
    out.clear();
    renderer.Render(screen, cursor, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK(FullRepaint)->Arg(0)->Arg(1)->ArgName("text_behind");

// One digit typed into the year field and then erased again, alternately,
// as the line editor's echo shows it.
void KeystrokeEcho(benchmark::State& state) {
  ScreenMemory screen = FinishedForm(false);
  constexpr int kTyping = form::kEntryColumn + 2;  // after the "? " prompt
  Put(screen, form::kYearRow, form::kEntryColumn, "? 202", form::kEntryColour);
  CursorView cursor{form::kYearRow, kTyping + 3, CursorShape::kUnderline};
  Renderer renderer;
  std::string out;
  renderer.Render(screen, cursor, out);
  std::size_t largest = 0;
  bool typed = false;
  for (auto _ : state) {
    typed = !typed;
    Put(screen, form::kYearRow, kTyping + 3, typed ? "4" : " ", form::kEntryColour);
    cursor.column = kTyping + (typed ? 4 : 3);
    out.clear();
    renderer.Render(screen, cursor, out);
    largest = std::max(largest, out.size());
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(largest);
}
BENCHMARK(KeystrokeEcho);

// The answer loop: Present with nothing changed.
void IdlePresent(benchmark::State& state) {
  const ScreenMemory screen = FinishedForm(false);
  const CursorView cursor{form::kQuestionRow, form::kAnswerColumn, CursorShape::kUnderline};
  Renderer renderer;
  std::string out;
  renderer.Render(screen, cursor, out);
  std::size_t bytes = 0;
  for (auto _ : state) {
    out.clear();
    renderer.Render(screen, cursor, out);
    bytes += out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(IdlePresent);

}  // namespace
