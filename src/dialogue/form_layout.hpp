#pragma once
// Where the form puts everything, in which colour and with which
// characters: one table for the form, the passes of the dialogue, their
// tests and the benchmarks. Positions are (row, column) from 1 on the
// 80 x 25 screen; colours are foreground numbers of the PC text palette.
//
// The frame is 34 columns by 10 rows, rows 5 to 14 and columns 25 to 58;
// its inside is columns 26 to 57. Texts start at column 28, two columns
// inside the left border.
//
//   row  5   top border
//   row  6   banner                       (colour 10)
//   row  7   credit                       (colour 10)
//   row  8   separator
//   row  9   Miladi line                  (colour 15, after the entries)
//   row 10   Day caption and entry; then the weekday at column 41
//   row 11   Month caption and entry; then the Hegira line
//   row 12   Year caption and entry; then the second separator
//   row 13   question, answer at column 43
//   row 14   bottom border

#include <cstdint>
#include <string_view>

#include "version.hpp"

namespace quorvantel::dialogue {

// --- colours ---
inline constexpr int kBannerColour = 10;   // light green: banner and credit
inline constexpr int kFrameColour = 11;    // light cyan: frame, separators, captions, question
inline constexpr int kEntryColour = 14;    // yellow: entries and the weekday
inline constexpr int kDateColour = 15;     // bright white: the two date lines
inline constexpr int kShutdownColour = 7;  // light grey, selected at the end

// --- the frame ---
inline constexpr int kFrameTopRow = 5;
inline constexpr int kFrameBottomRow = 14;
inline constexpr int kFrameColumn = 25;                                  // left border
inline constexpr int kFrameWidth = 34;                                   // border to border
inline constexpr int kFrameLastColumn = kFrameColumn + kFrameWidth - 1;  // right border, 58
inline constexpr int kInsideFirstColumn = kFrameColumn + 1;              // 26
inline constexpr int kInsideLastColumn = kFrameLastColumn - 1;           // 57

// The characters of a frame line (code page 437): one left, kFrameWidth − 2
// middle ones, one right.
struct FrameCharacters {
  std::uint8_t left, middle, right;
};
inline constexpr FrameCharacters kTopBorderCharacters{201, 205, 187};     // ╔ ═ ╗
inline constexpr FrameCharacters kSideLineCharacters{186, 32, 186};       // ║   ║
inline constexpr FrameCharacters kBottomBorderCharacters{200, 205, 188};  // ╚ ═ ╝
// The single-line separator that joins the double side lines: ╟ ─ ╢.
inline constexpr FrameCharacters kSeparatorCharacters{199, 196, 182};

// --- rows ---
inline constexpr int kBannerRow = 6;
inline constexpr int kCreditRow = 7;
inline constexpr int kSeparatorRow = 8;
inline constexpr int kMiladiRow = 9;
inline constexpr int kDayRow = 10;
inline constexpr int kMonthRow = 11;
inline constexpr int kYearRow = 12;
inline constexpr int kWeekdayRow = kDayRow;
inline constexpr int kHegiraRow = kMonthRow;
inline constexpr int kLowerSeparatorRow = kYearRow;  // over the year's caption and entry
inline constexpr int kQuestionRow = 13;

// --- columns ---
inline constexpr int kTextColumn = 28;   // banner, credit, captions, date lines, question
inline constexpr int kEntryColumn = 38;  // the "? " prompt; typing starts two columns on
inline constexpr int kWeekdayColumn = 41;
inline constexpr int kAnswerColumn = 43;  // where each answer key is echoed

// After the entries the captions and the entries go: columns 26 to 55 of
// the entry rows are blanked. Columns 56 and 57 keep what a long entry
// wrote there until the next pass draws the frame again.
inline constexpr int kClearColumn = kInsideFirstColumn;
inline constexpr int kClearWidth = 30;

// --- texts ---
inline constexpr std::string_view kBanner = "QUORVANTEL  Ver " QUORVANTEL_VERSION_TEXT;
inline constexpr std::string_view kCredit = "Miladi to Hegira dates";
inline constexpr std::string_view kDayCaption = "Day    >";
inline constexpr std::string_view kMonthCaption = "Month  >";
inline constexpr std::string_view kYearCaption = "Year   >";
inline constexpr std::string_view kMiladiCaption = "Miladi >   ";
inline constexpr std::string_view kHegiraCaption = "Hegira >   ";
inline constexpr std::string_view kQuestion = "Any more Y/N ? ";

// The date texts follow their captions.
inline constexpr int kDateTextColumn = kTextColumn + static_cast<int>(kMiladiCaption.size());  // 39
static_assert(kHegiraCaption.size() == kMiladiCaption.size());
static_assert(kAnswerColumn == kTextColumn + static_cast<int>(kQuestion.size()));

// The banner and the credit stay inside the frame, whatever the version.
static_assert(kTextColumn + static_cast<int>(kBanner.size()) - 1 <= kInsideLastColumn);
static_assert(kTextColumn + static_cast<int>(kCredit.size()) - 1 <= kInsideLastColumn - 2);

}  // namespace quorvantel::dialogue
