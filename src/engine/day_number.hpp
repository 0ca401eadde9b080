#pragma once
// Day numbers: days counted from noon of 31 December 1899 (Julian Date
// 2415020.0). A civil date is represented by the day number of the midnight
// that begins it, which ends in .5. Dates before 15 October 1582 are read in
// the Julian calendar, later ones in the Gregorian calendar. Neither direction
// checks its input: out-of-range days and months roll over into neighbouring
// months and years.

#include "engine/date_triple.hpp"

namespace quorvantel::engine {

// The day number of the instant `day` days into `month` of `year`; day 1 gives
// the midnight that begins the first of the month. A year below 0 is the
// historical year (−1 is the year before 1); year 0 means the same as −1.
Real DayNumberOfDate(Real day, Real month, Real year);

// The civil date containing the instant `day_number`; the day carries the
// fraction of the day elapsed since midnight. Produced years skip 0.
DateTriple DateOfDayNumber(Real day_number);

}  // namespace quorvantel::engine
