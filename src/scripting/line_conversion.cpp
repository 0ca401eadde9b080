/*
 * Turns date texts or date triples into conversions, and texts further into formatted result lines
 * or refusal messages. The engine converts by default; a separate calendars object takes over for
 * another calendar and adds the side-by-side comparison. The adjustment and the evening setting
 * act as one day shift, added to a Miladi day before its Hegira date is looked up and subtracted
 * from the matches on the way back. Faults thrown while converting are caught in the Convert forms
 * and become reasons. Scratch members such as found_, matches_ and dropped_ are overwritten from
 * call to call, so one converter must not serve two threads at once.
 */
#include "scripting/line_conversion.hpp"

#include <ctime>

#include "base/error_messages.hpp"
#include "base/fault.hpp"
#include "numbers/number_reading.hpp"
#include "scripting/calendar_conversion.hpp"
#include "scripting/date_fields.hpp"
#include "scripting/date_rules.hpp"
#include "scripting/iso_date_input.hpp"
#include "scripting/out_of_step.hpp"
#include "scripting/quoted_input.hpp"

namespace quorvantel::scripting {

namespace {

// Used when no match was dropped on the way; a dropped match gives its own, more exact reason
// instead.
constexpr std::string_view kNoMiladiDate = "no Miladi date has this Hegira date";
constexpr std::string_view kRange = "-4713...9999";
constexpr std::string_view kLenientShows = "; --lenient shows it";
constexpr std::string_view kOutsideRange =
    "its Miladi date is outside -4713...9999; --lenient shows it";

// The enum counts from 1, so the sum is done on 0 to 6 and moved back. The second modulo is needed
// because % keeps the sign in C++: value 1 with days -1 gives -1, then 6, then value 7.
engine::Weekday WeekdayAfter(engine::Weekday weekday, int days) {
  const int index = ((static_cast<int>(weekday) - 1 + days) % 7 + 7) % 7;
  return static_cast<engine::Weekday>(index + 1);
}

// The early return covers empty and all-blank text, for which the length computed below would make
// no sense. Past it, at least one other character exists, so the search from the end succeeds too.
std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The text is "today", in any case, between blanks and tabs. Most lines
// start with a digit, which settles it at once.
bool IsToday(std::string_view text) {
  std::size_t first = 0;
  while (first < text.size() && (text[first] == ' ' || text[first] == '\t')) ++first;
  // Setting bit 0x20 turns an ASCII capital into its small letter and leaves small letters alone,
  // so 'T' (0x54) and 't' (0x74) both match.
  if (first == text.size() || (text[first] | 0x20) != kToday[0]) return false;
  const std::string_view word = Trimmed(text);
  // Equal lengths also keep the index into kToday within bounds in the loop below.
  if (word.size() != kToday.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if ((word[i] | 0x20) != kToday[i]) return false;
  }
  return true;
}

// The byte-order mark a file may begin with.
constexpr std::string_view kByteOrderMark = "\xef\xbb\xbf";

struct DateReading {
  bool ok = false;
  engine::DateTriple date{};
  std::string reason;
};

// A DATE as day/month/year or YYYY-MM-DD (iso_date_input.hpp); a text that
// is neither is told what a date looks like.
DateReading ReadDate(std::string_view text, Direction direction) {
  // The ISO form is tried first, and once the text has that shape the answer is final: a day that
  // does not exist is refused with its own reason and never tried as day/month/year.
  const IsoDateInput iso = ReadIsoDate(text, direction == Direction::kFromHegira);
  if (iso.iso) return {iso.problem.empty(), iso.date, iso.problem};
  const DateFieldsReading reading = ReadDateFields(text);
  if (reading.ok) return {true, reading.date, {}};
  // The number reader's general complaint is replaced by the two accepted ways of writing a date;
  // its other reasons pass through unchanged.
  return {false,
          {},
          std::string(reading.reason == numbers::kRedoFromStart ? kExpectedDate : reading.reason)};
}

engine::MiladiDate AsDate(const CivilDay& day) {
  return {static_cast<engine::Real>(day.day), static_cast<engine::Real>(day.month),
          static_cast<engine::Real>(day.year)};
}

}  // namespace

engine::MiladiDate LocalToday() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // std::tm counts months from 0 and years from 1900, hence the two additions.
  return {static_cast<engine::Real>(local.tm_mday), static_cast<engine::Real>(local.tm_mon + 1),
          static_cast<engine::Real>(local.tm_year + 1900)};
}

// A null calendar and the default entry both mean the reckoning. The calendars object is also
// built for the reckoning when comparing, so calendars_ being set does not imply another calendar;
// reckoning_ tells the two apart.
LineConverter::LineConverter(const ConversionSettings& settings)
    : settings_(settings),
      reckoning_(settings.calendar == nullptr || settings.calendar == &DefaultCalendar()) {
  if (settings.compare || !reckoning_) {
    calendars_ = std::make_unique<CalendarConversion>(settings);
  }
}

LineConverter::~LineConverter() = default;

std::string LineConverter::problem() const {
  return calendars_ != nullptr ? calendars_->problem() : std::string();
}

engine::Conversion LineConverter::ToHegira(const engine::MiladiDate& miladi) {
  const int shift = settings_.Shift();
  if (shift == 0) return converter_.Convert(miladi);
  // --adjust=N gives each day the Hegira date that the day N days later has
  // unadjusted, its evening that of the day after, with the day's own
  // weekday.
  CivilDay civil;
  // A civil day is moved by day count, which carries over month and year ends. Other input, such
  // as fractional or rolled-over fields, has the shift added to its day field and is left to the
  // engine to roll over.
  engine::Conversion conversion =
      AsCivilDay(miladi, civil) ? converter_.Convert(AsDate(ShiftDays(civil, shift)))
                                : converter_.Convert({miladi.day + static_cast<engine::Real>(shift),
                                                      miladi.month, miladi.year});
  // The engine described the shifted day, so the day's own values are put back. With a shift of 1
  // the Hegira date stays that of the next day, while the weekday and the Julian date each go back
  // by one.
  conversion.miladi = miladi;
  conversion.weekday = WeekdayAfter(conversion.weekday, -shift);
  conversion.julian_date -= static_cast<engine::Real>(shift);
  return conversion;
}

std::vector<engine::Conversion> LineConverter::FromHegira(const engine::HegiraDate& hegira) {
  std::vector<engine::Conversion> matches = converter_.MiladiDatesOf(hegira);
  const int shift = settings_.Shift();
  // Matches are filtered in place: kept counts those accepted so far and never passes the one
  // being read, so no unread match is overwritten.
  std::size_t kept = 0;
  dropped_.clear();
  for (engine::Conversion& match : matches) {
    if (!settings_.lenient) {
      const CivilDay civil{static_cast<int>(match.miladi.day), static_cast<int>(match.miladi.month),
                           static_cast<int>(match.miladi.year)};
      // Tested before the shift is undone, because the step rule concerns the day whose Hegira
      // date is looked up, not the day that will be reported.
      if (engine::IsMiladiDay(civil) && IsOutOfStep(engine::DaysFromMiladi(civil))) {
        // This replaces a reason stored earlier, whereas a range reason is stored only when none
        // is there, so being out of step wins when matches are dropped for both.
        dropped_ = OutOfStepReason(engine::DaysFromMiladi(civil));
        continue;
      }
    }
    if (shift != 0) {
      // Every match is a civil day (outside the range too), so it is shifted
      // day by day.
      const CivilDay civil{static_cast<int>(match.miladi.day), static_cast<int>(match.miladi.month),
                           static_cast<int>(match.miladi.year)};
      // The inverse of ToHegira: with a shift of 1, a match on day D means that day D-1 carries
      // this Hegira date.
      match.miladi = AsDate(ShiftDays(civil, -shift));
      match.weekday = WeekdayAfter(match.weekday, -shift);
      match.julian_date -= static_cast<engine::Real>(shift);
    }
    if (!settings_.lenient) {
      // The range is tested after the shift, on the day that would be reported, since undoing the
      // shift can carry a match across either end.
      std::string problem = IsDayInRange(match.miladi)
                                ? EveningProblem(match.miladi, Direction::kFromHegira)
                                : std::string(kOutsideRange);
      if (!problem.empty()) {
        if (dropped_.empty()) dropped_ = std::move(problem);
        continue;
      }
    }
    matches[kept++] = match;
  }
  matches.resize(kept);
  return matches;
}

std::string LineConverter::Problem(const engine::DateTriple& date) const {
  const bool to_hegira = settings_.direction == Direction::kToHegira;
  if (settings_.lenient) return {};
  // A Miladi date in range can fail only through its evening; the others go to the rule that words
  // the refusal.
  if (to_hegira && IsDayInRange(date)) return EveningProblem(date, Direction::kToHegira);
  return to_hegira ? MiladiProblem(date) : HegiraProblem(date);
}

std::string LineConverter::EveningProblem(const engine::MiladiDate& miladi,
                                          Direction direction) const {
  CivilDay civil;
  if (!settings_.after_sunset || !AsCivilDay(miladi, civil)) return {};
  const int days = engine::DaysFromMiladi(civil);
  // Before 31 December of kLastYear the following day is still in range, so only from that day on
  // does an evening have a problem.
  if (days < engine::DaysFromMiladi({31, 12, kLastYear})) return {};
  return (direction == Direction::kToHegira ? EveningOutsideReason(days, kRange)
                                            : BeginsOutsideReason(days, kRange)) +
         std::string(kLenientShows);
}

std::string LineConverter::Convert(const engine::DateTriple& date,
                                   std::vector<engine::Conversion>& found) {
  found.clear();
  // This branch stays outside the try block because ConvertToHegira catches its own faults.
  if (settings_.direction == Direction::kToHegira) {
    std::string reason;
    const engine::Conversion conversion = ConvertToHegira(date, reason);
    if (reason.empty()) found.push_back(conversion);
    return reason;
  }
  try {
    if (!reckoning_) return std::string(calendars_->Convert(date, found));
    std::string problem = Problem(date);
    if (!problem.empty()) return problem;
    found = FromHegira(date);
    if (found.empty()) return std::string(NoMatchReason());
  } catch (const Fault& fault) {
    // A fault may come after some matches were stored, and a caller given a reason must not see
    // them.
    found.clear();
    return std::string(MessageText(fault.number()));
  }
  return {};
}

engine::Conversion LineConverter::ConvertToHegira(const engine::DateTriple& date,
                                                  std::string& reason) {
  // The conversion is returned as the engine made it, never copied: a copy
  // of what was just stored field by field costs more than the conversion.
  reason.clear();
  try {
    if (!reckoning_) {
      found_.clear();
      const std::string_view refused = calendars_->Convert(date, found_);
      // A conversion that was found wins over any returned text, and reason is still empty here
      // from the clear above.
      if (!found_.empty()) return found_.front();
      reason = refused;
      return {};
    }
    const int shift = settings_.Shift();
    if (!settings_.lenient) {
      // Problem and StepProblem, the civil day read once.
      CivilDay civil;
      if (!AsCivilDay(date, civil)) {
        reason = MiladiProblem(date);
        return {};
      }
      if (settings_.after_sunset) reason = EveningProblem(date, Direction::kToHegira);
      // The evening reason comes first and is not overwritten. The step rule gets the shifted day
      // count, as it does in StepProblem.
      if (reason.empty()) reason = StepProblemOf(engine::DaysFromMiladi(civil) + shift);
      if (!reason.empty()) return {};
    }
    if (shift == 0) return converter_.Convert(date);
    return ToHegira(date);
  } catch (const Fault& fault) {
    reason = MessageText(fault.number());
  }
  return {};
}

void LineConverter::Convert(std::string_view text, unsigned long line_number,
                            ConvertedLines& into) {
  if (line_number == 1 && text.starts_with(kByteOrderMark))
    text.remove_prefix(kByteOrderMark.size());
  if (calendars_ != nullptr) return ConvertThroughCalendars(text, line_number, into);
  engine::DateTriple date;
  const bool today = IsToday(text);
  try {
    if (today) {
      date = LocalToday();
      // Towards Miladi, "today" becomes today's Hegira date and is then looked up like a typed
      // one, so every Miladi day sharing that date is listed, not just today.
      if (settings_.direction == Direction::kFromHegira) date = ToHegira(date).hegira;
    } else {
      const DateReading reading = ReadDate(text, settings_.direction);
      if (!reading.ok) return Refuse(text, line_number, reading.reason, into);
      date = reading.date;
      const std::string problem = Problem(date);
      if (!problem.empty()) return Refuse(text, line_number, problem, into);
    }
    // Unlike Problem, this check also applies to "today", as it sits after both branches.
    if (const std::string problem = StepProblem(date); !problem.empty()) {
      return Refuse(text, line_number, problem, into);
    }
    if (settings_.direction == Direction::kToHegira) {
      settings_.format->Append(ToHegira(date), settings_.style, into.results);
      return;
    }
    const std::vector<engine::Conversion> matches = FromHegira(date);
    if (matches.empty()) return Refuse(text, line_number, NoMatchReason(), into);
    // All lines of the matches, or none of them when one faults.
    matches_.clear();
    settings_.format->AppendMatches(date, matches, settings_.style, matches_);
    into.results += matches_;
  } catch (const Fault& fault) {
    Refuse(text, line_number, MessageText(fault.number()), into);
  }
}

void LineConverter::ConvertThroughCalendars(std::string_view text, unsigned long line_number,
                                            ConvertedLines& into) {
  const bool to_hegira = settings_.direction == Direction::kToHegira;
  // The reckoning converts its own dates, as when it is alone.
  const bool reckoning = reckoning_;
  engine::DateTriple date;
  found_.clear();
  try {
    if (IsToday(text)) {
      date = LocalToday();
      if (!to_hegira && reckoning) date = ToHegira(date).hegira;
      std::string_view reason;
      // Another calendar must supply today's Hegira date itself, and it can fail to, which refuses
      // the line.
      if (!to_hegira && !reckoning && !calendars_->HegiraToday(date, date, reason)) {
        return Refuse(text, line_number, reason, into);
      }
    } else {
      const DateReading reading = ReadDate(text, settings_.direction);
      if (!reading.ok) return Refuse(text, line_number, reading.reason, into);
      date = reading.date;
    }
    if (reckoning) {
      if (!IsToday(text)) {
        const std::string problem = Problem(date);
        if (!problem.empty()) return Refuse(text, line_number, problem, into);
      }
      if (const std::string problem = StepProblem(date); !problem.empty()) {
        return Refuse(text, line_number, problem, into);
      }
      if (to_hegira) {
        found_.push_back(ToHegira(date));
      } else {
        // Matches go through found_ so that the comparison and the plain output below can treat
        // both calendar paths alike.
        found_ = FromHegira(date);
        if (found_.empty()) return Refuse(text, line_number, NoMatchReason(), into);
      }
    } else {
      const std::string_view reason = calendars_->Convert(date, found_);
      if (!reason.empty()) return Refuse(text, line_number, reason, into);
    }
    // All lines of the matches, or none of them when one faults.
    matches_.clear();
    if (settings_.compare) {
      for (const engine::Conversion& conversion : found_) {
        calendars_->Compare(conversion, compared_);
        settings_.format->AppendComparison(conversion, compared_, settings_.style, matches_);
      }
    } else if (to_hegira) {
      // Needs at least one conversion in found_: the reckoning has just pushed one, and another
      // calendar must return a reason whenever it finds none.
      settings_.format->Append(found_.front(), settings_.style, matches_);
    } else {
      settings_.format->AppendMatches(date, found_, settings_.style, matches_);
    }
    into.results += matches_;
  } catch (const Fault& fault) {
    Refuse(text, line_number, MessageText(fault.number()), into);
  }
}

std::string_view LineConverter::NoMatchReason() const {
  // The view may point into dropped_, so it must be used before the next FromHegira call changes
  // that string.
  return dropped_.empty() ? kNoMiladiDate : std::string_view(dropped_);
}

std::string LineConverter::StepProblem(const engine::DateTriple& date) const {
  if (settings_.lenient || settings_.direction != Direction::kToHegira) return {};
  CivilDay civil;
  // A date that is not a civil day has no day count to test, so no step problem is reported for
  // it.
  if (!AsCivilDay(date, civil)) return {};
  return StepProblemOf(engine::DaysFromMiladi(civil) + settings_.Shift());
}

std::string LineConverter::StepProblemOf(int shifted) const {
  if (!IsOutOfStep(shifted)) return {};
  return ShiftedOutOfStepReason(shifted, settings_.adjust, settings_.after_sunset);
}

void LineConverter::Refuse(std::string_view text, unsigned long line_number,
                           std::string_view reason, ConvertedLines& into) {
  std::string message;
  if (line_number != 0) message += "line " + std::to_string(line_number) + ": ";
  AppendQuotedInput(message, text);
  message += ": ";
  message += reason;
  // The position is taken before a refusal line is added, so the message belongs ahead of that
  // line when the two are written out in order.
  into.messages.push_back({into.results.size(), std::move(message)});
  if (settings_.KeepsLines()) {
    settings_.format->AppendRefusal(text, reason, settings_.style, into.results);
  }
}

}  // namespace quorvantel::scripting
