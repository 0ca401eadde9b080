/*
 * Resets a Calendar's scalar state for the next conversion, leaving its memos and recorded Julian
 * date untouched.
 */
#include "engine/calendar.hpp"

namespace quorvantel::engine {

void PrepareConversion(Calendar& calendar) {
  calendar.mean_lunar_year = kMeanLunarYear;
  calendar.mean_lunar_month = kMeanLunarMonth;
  calendar.julian_date_flag = 0;
}

}  // namespace quorvantel::engine
