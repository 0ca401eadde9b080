// Bytes and time of the terminal back end's repaints: a whole repaint of the
// finished form (after start, a resize or SIGCONT) and the echo of one
// keystroke in a date field.

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "terminal/renderer.hpp"
#include "console/screen_memory.hpp"

namespace {

using quorvantel::console::CellOffset;
using quorvantel::console::CursorShape;
using quorvantel::console::CursorView;
using quorvantel::terminal::Renderer;
using quorvantel::console::ScreenMemory;

void Put(ScreenMemory& screen, int row, int column, std::string_view text, std::uint8_t colour) {
  for (char c : text) {
    screen[CellOffset(row, column)] = static_cast<std::uint8_t>(c);
    screen[CellOffset(row, column) + 1] = colour;
    ++column;
  }
}

void Line(ScreenMemory& screen, int row, std::uint8_t left, std::uint8_t middle, std::uint8_t right) {
  std::string text(1, static_cast<char>(left));
  text += std::string(32, static_cast<char>(middle));
  text += static_cast<char>(right);
  Put(screen, row, 25, text, 11);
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
  Line(screen, 5, 201, 205, 187);
  for (int row = 6; row <= 13; ++row) Line(screen, row, 186, ' ', 186);
  Line(screen, 14, 200, 205, 188);
  Put(screen, 6, 28, "QUORVANTEL  Ver 1.3", 10);
  Put(screen, 7, 28, "Miladi to Hegira conversion", 10);
  Line(screen, 8, 199, 196, 182);
  Put(screen, 9, 28, "Miladi >   15/03/2024", 15);
  Put(screen, 10, 41, "FRIDAY", 14);
  Put(screen, 11, 28, "Hegira >   05/09/1445", 15);
  Line(screen, 12, 199, 196, 182);
  Put(screen, 13, 28, "Any more Y/N ? ", 11);
  return screen;
}

void FullRepaint(benchmark::State& state) {
  const ScreenMemory screen = FinishedForm(state.range(0) != 0);
  const CursorView cursor{13, 43, CursorShape::kUnderline};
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
  Put(screen, 12, 38, "? 202", 14);
  CursorView cursor{12, 43, CursorShape::kUnderline};
  Renderer renderer;
  std::string out;
  renderer.Render(screen, cursor, out);
  std::size_t largest = 0;
  bool typed = false;
  for (auto _ : state) {
    typed = !typed;
    Put(screen, 12, 43, typed ? "4" : " ", 14);
    cursor.column = typed ? 44 : 43;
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
  const CursorView cursor{13, 43, CursorShape::kUnderline};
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
