#pragma once
// The civil days the engine benchmarks convert, by Julian Day Number (the
// day that begins at the midnight of Julian Date JDN − 0.5), computed in
// integers apart from the engine's own arithmetic. Every date is read as the
// engine reads it: Julian calendar before 15 October 1582, Gregorian from
// then on, no year 0.

#include <cstdint>
#include <random>
#include <vector>

#include "engine/date_triple.hpp"

namespace quorvantel::bench {

constexpr std::int64_t kFirstGregorianJdn = 2299161;  // 15 October 1582

struct CivilDate {
  int year;  // historical: −1 is the year before 1
  int month;
  int day;
};

inline CivilDate CivilDateOfJdn(std::int64_t jdn) {
  std::int64_t f = jdn + 1401;
  if (jdn >= kFirstGregorianJdn) f += (((4 * jdn + 274277) / 146097) * 3) / 4 - 38;
  const std::int64_t e = 4 * f + 3;
  const std::int64_t h = 5 * ((e % 1461) / 4) + 2;
  const int day = static_cast<int>((h % 153) / 5 + 1);
  const int month = static_cast<int>((h / 153 + 2) % 12 + 1);
  const int astronomical = static_cast<int>(e / 1461 - 4716 + (12 + 2 - month) / 12);
  return CivilDate{astronomical <= 0 ? astronomical - 1 : astronomical, month, day};
}

inline std::int64_t JdnOfCivilDate(int year, int month, int day) {
  const std::int64_t astronomical = year < 0 ? year + 1 : year;
  const std::int64_t a = (14 - month) / 12;
  const std::int64_t y = astronomical + 4800 - a;
  const std::int64_t m = month + 12 * a - 3;
  const std::int64_t common = day + (153 * m + 2) / 5 + 365 * y + y / 4;
  const bool gregorian =
      year > 1582 || (year == 1582 && (month > 10 || (month == 10 && day >= 15)));
  return gregorian ? common - y / 100 + y / 400 - 32045 : common - 32083;
}

struct Day {
  engine::MiladiDate date;
  std::int64_t jdn;
  double icu_millis;  // noon of the day, GMT, in milliseconds since 1970
};

inline Day DayOfJdn(std::int64_t jdn) {
  const CivilDate civil = CivilDateOfJdn(jdn);
  return Day{engine::MiladiDate{static_cast<engine::Real>(civil.day),
                                static_cast<engine::Real>(civil.month),
                                static_cast<engine::Real>(civil.year)},
             jdn, static_cast<double>(jdn - 2440588) * 86400000.0 + 43200000.0};
}

// Every day from 1 January of `first_year` to 31 December of `last_year`.
inline std::vector<Day> EveryDayOfYears(int first_year, int last_year) {
  const std::int64_t first = JdnOfCivilDate(first_year, 1, 1);
  const std::int64_t last = JdnOfCivilDate(last_year, 12, 31);
  std::vector<Day> days;
  days.reserve(static_cast<std::size_t>(last - first + 1));
  for (std::int64_t jdn = first; jdn <= last; ++jdn) days.push_back(DayOfJdn(jdn));
  return days;
}

// `count` pseudo-random days of the same span, the same ones for the same seed.
inline std::vector<Day> RandomDaysOfYears(int first_year, int last_year, std::uint32_t seed,
                                          int count = 200000) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<std::int64_t> pick(JdnOfCivilDate(first_year, 1, 1),
                                                   JdnOfCivilDate(last_year, 12, 31));
  std::vector<Day> days;
  days.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) days.push_back(DayOfJdn(pick(random)));
  return days;
}

}  // namespace quorvantel::bench
