#pragma once
// The engine's face: one call converts a Miladi date and gives everything
// shown of it, and one call gives every Miladi date of a Hegira date. Both
// return values; the texts are made from them apart (src/formats). This
// header and the few it includes are all a program outside needs: a failing
// conversion throws a `quorvantel::Fault`, and `quorvantel::MessageText` of
// its number is the program's text for it.

#include <memory>
#include <vector>

#include "base/error_messages.hpp"
#include "base/fault.hpp"
#include "engine/date_triple.hpp"
#include "engine/weekday.hpp"

namespace quorvantel::engine {

struct Calendar;

struct Conversion {
  MiladiDate miladi;  // as entered
  HegiraDate hegira;
  Weekday weekday;  // of the entered day
  // The Julian Date of the midnight that begins the entered day (of the
  // entered instant for a fractional day); from 2^23 on it is rounded to a
  // whole number, so the weekday can be that of the following day.
  Real julian_date;
};

// Converts dates one at a time. Each conversion is prepared afresh inside
// (mean lunar year and month set, Julian-date flag cleared), so a result
// depends on its date alone and never on what was converted before, or on a
// conversion that ended in a fault. Copies share the memo of new moons; one
// Converter is for one thread at a time.
class Converter {
 public:
  Converter();
  // A copy has a state of its own and shares the memo; moving copies too,
  // so that no Converter is ever left without a state.
  Converter(const Converter& other);
  Converter& operator=(const Converter& other);
  ~Converter();

  // The Hegira date, the weekday and the Julian date of `miladi`. Nothing is
  // checked: faults of the arithmetic ("Illegal function call",
  // "Overflow") propagate.
  Conversion Convert(const MiladiDate& miladi);

  // The conversion of every civil day (a whole-numbered Miladi date: Julian
  // calendar before 15 October 1582, Gregorian from then on, no year 0)
  // that gives exactly `hegira`, earliest first. The conversion counts the
  // day from a computed new moon but the month and the year from mean
  // lengths, so a Hegira date can belong to no civil day at all or, near the
  // end of a month, to more than one. Only the days around the mean estimate
  // of the Hegira date are tried; for Miladi years 1 to 9999 that window
  // holds every match. A value that no conversion of a civil day can give (a
  // month outside 1 to 12, a fraction, year 0, a day below 1) has no match.
  // Faults of the conversion propagate; a Hegira year too large to place on
  // the day count raises "Overflow".
  std::vector<Conversion> MiladiDatesOf(const HegiraDate& hegira);

 private:
  // The steps' state (calendar.hpp), apart so that this face needs none of
  // the reckoning's headers.
  std::unique_ptr<Calendar> calendar_;
};

}  // namespace quorvantel::engine
