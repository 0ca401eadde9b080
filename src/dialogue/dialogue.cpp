#include "dialogue/dialogue.hpp"

#include "console/console.hpp"
#include "console/read_number.hpp"
#include "console/text.hpp"
#include "dialogue/form.hpp"
#include "dialogue/snapshot.hpp"
#include "engine/conversion.hpp"
#include "formats/form_texts.hpp"

namespace quorvantel::dialogue {

namespace {

using console::Console;
using console::Text;
using engine::Real;

void WriteAt(Console& console, int row, int column, std::string_view text) {
  console.MoveCursor(row, column);
  console.PrintLine(text);
}

// The three entries, each read at its caption with the "? " prompt.
engine::DateTriple ReadMiladiDate(Console& console) {
  console.SetColour(kEntryColour);
  engine::DateTriple date{};
  console.MoveCursor(kDayRow, kEntryColumn);
  date.day = console::ReadNumber(console);
  console.MoveCursor(kMonthRow, kEntryColumn);
  date.month = console::ReadNumber(console);
  console.MoveCursor(kYearRow, kEntryColumn);
  date.year = console::ReadNumber(console);
  return date;
}

// Blanks columns 26 to 55 of the entry rows: the captions and the typed
// entries go, columns 56 and 57 keep whatever a long entry left there.
void ClearEntries(Console& console) {
  const Text blanks = console::RepeatChar(kClearWidth, ' ');
  for (int row = kDayRow; row <= kYearRow; ++row) WriteAt(console, row, kClearColumn, blanks);
}

// The key that answers the question. The display's cursor waits at the
// answer position; between keys the program sleeps in the kernel instead of
// polling back to back, which would keep a processor busy the whole time the
// question is on the screen.
Text NextAnswerKey(Console& console) {
  for (;;) {
    console.MoveCursor(kQuestionRow, kAnswerColumn);
    console.ShowCursor();
    Text key = console.PollKey();
    if (!key.empty()) return key;
    console.WaitForKey();
  }
}

// One pass: form, entries, results, question. True when the user wants
// another conversion.
bool ConvertOneDate(Console& console, engine::Converter& converter,
                    const formats::FormTexts& texts) {
  DrawForm(console);
  const engine::MiladiDate miladi = ReadMiladiDate(console);
  const std::string miladi_text = texts.MiladiText(miladi);
  ClearEntries(console);

  console.SetColour(kDateColour);
  WriteAt(console, kMiladiRow, kTextColumn, console::Join(kMiladiCaption, miladi_text));

  const engine::Conversion conversion = converter.Convert(miladi);
  const std::string_view weekday = texts.WeekdayText(conversion.weekday);
  const std::string hegira_text = texts.HegiraText(conversion.hegira);

  console.SetColour(kEntryColour);
  WriteAt(console, kWeekdayRow, kWeekdayColumn, weekday);
  console.SetColour(kDateColour);
  WriteAt(console, kHegiraRow, kTextColumn, console::Join(kHegiraCaption, hegira_text));

  console.MoveCursor(kQuestionRow, kTextColumn);
  console.SetColour(kFrameColour);
  console.PrintLine(kQuestion);
  console.SetColour(kFrameColour);
  WriteAt(console, kLowerSeparatorRow, kFrameColumn, SeparatorLine());
  console.SetColour(kFrameColour);

  for (;;) {
    const Text answer = console::UpperCase(NextAnswerKey(console));
    console.PrintLine(answer);
    if (console::Equal(answer, "Y")) return true;
    if (console::Equal(answer, "N")) return false;
  }
}

}  // namespace

void RunDialogue(Console& console, SnapshotFiles& files) {
  SnapshotHold hold(files);
  RunDialogue(console, hold);
}

void RunDialogue(Console& console, SnapshotHold& hold) {
  SetSnapshotSegment(kColourTextSegment);
  SaveScreen(console.memory(), kSnapshotFileName, 0, console::kScreenMemorySize, hold);

  const formats::FormTexts texts;  // loads the weekday table
  engine::Converter converter;

  while (ConvertOneDate(console, converter, texts)) {
  }

  RestoreScreen(console.memory(), kSnapshotFileName, 0, hold);
  DeleteFile(kSnapshotFileName, hold);
  console.SetColour(kShutdownColour);
  // The cursor as it stood at start, before anything was drawn. It is only
  // read now, where it is used: the console then asks the terminal for it,
  // so that the first frame never waits for the terminal's answer.
  const console::ScreenPosition start = console.StartupCursor();
  Real saved_row = static_cast<Real>(start.row);
  const Real saved_column = static_cast<Real>(start.column);
  // One row above the start-up row, never above row 1.
  saved_row = saved_row - 1;
  if (saved_row <= 0) saved_row = saved_row + 1;
  // Both are whole numbers of a screen's size (a row or column, and that
  // less one), which a Real holds exactly: the conversion to int is exact.
  console.MoveCursor(static_cast<int>(saved_row), static_cast<int>(saved_column));
}

}  // namespace quorvantel::dialogue
