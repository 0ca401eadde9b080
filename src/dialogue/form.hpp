#pragma once
// The boxed form: a 34 x 10 frame of code page 437 double-line characters on
// rows 5 to 14, columns 25 to 58, with the banner, the credit line, a
// separator and the three entry captions.

#include <string>
#include <string_view>

namespace quorvantel::console {
class Console;
}

namespace quorvantel::dialogue {

// Colours (PC text palette foreground numbers).
inline constexpr int kBannerColour = 10;  // light green
inline constexpr int kFrameColour = 11;   // light cyan: frame, captions, question
inline constexpr int kEntryColour = 14;   // yellow: entries and the weekday
inline constexpr int kDateColour = 15;    // bright white: the two date lines
inline constexpr int kShutdownColour = 7;

inline constexpr int kFrameColumn = 25;
inline constexpr int kTextColumn = 28;

inline constexpr std::string_view kBanner = "QUORVANTEL  Ver 1.3";
inline constexpr std::string_view kCredit = "Miladi to Hegira dates";
inline constexpr std::string_view kDayCaption = "Day    >";
inline constexpr std::string_view kMonthCaption = "Month  >";
inline constexpr std::string_view kYearCaption = "Year   >";
inline constexpr std::string_view kMiladiCaption = "Miladi >   ";
inline constexpr std::string_view kHegiraCaption = "Hegira >   ";
inline constexpr std::string_view kQuestion = "Any more Y/N ? ";

// The four 34-character frame lines: a left character, 32 middle ones, a
// right one.
std::string TopBorder();
std::string SideLine();
std::string BottomBorder();
std::string SeparatorLine();

// Draws the frame, banner, credit, separator and captions, top to bottom,
// and leaves the frame colour selected.
void DrawForm(console::Console& console);

}  // namespace quorvantel::dialogue
