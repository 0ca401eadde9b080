/*
 * Pins the new moon computation to known numbers, from a lunation index k to whole day, fraction
 * and correction, and from a calendar date by way of an estimated k. One table feeds k and its
 * centuries straight into NewMoonOfLunation; the other checks the estimate for a date and then
 * NewMoonNear for that same date. The last test fixes which fault ends the computation when a date
 * is absurd.
 */
#include "engine/new_moon.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/day_number.hpp"
#include "fault_matchers.hpp"

namespace quorvantel::engine {
namespace {

using testing::FaultOf;

// A Real given to 9 significant digits names that Real exactly.
struct LunationCase {
  Real k;
  double t, whole_day, fraction, correction;
};

const LunationCase kLunationCases[] = {
    {0, 0, 0, 0.580166757, -0.179239944},
    {1236, 0.999312818, 36500, 0.634693861, 0.0658943355},
    {1521, 1.2297368, 44916, 0.707666516, -0.0798708647},
    {1528, 1.23539639, 45123, 0.482658625, -0.0160359927},
    {-3924, -3.17257547, -115877, 0.0379865766, 0.313689888},
    {-15800, -12.7743864, -466583, 0.66169548, 0.184292883},
    {100183, 80.9985046, 2958464, 0.394104004, -0.0317500643},
};

TEST(NewMoonOfLunation, TableOfLunations) {
  for (const LunationCase& c : kLunationCases) {
    SCOPED_TRACE(::testing::Message() << "k = " << c.k);
    // Checked before it is passed on, so a wrong t shows up here and not only as a wrong moon
    // below.
    const Real t = CenturiesOfLunation(c.k);
    EXPECT_EQ(t, static_cast<Real>(c.t));
    const NewMoon moon = NewMoonOfLunation(c.k, t);
    EXPECT_EQ(moon.whole_day, static_cast<Real>(c.whole_day));
    EXPECT_EQ(moon.fraction, static_cast<Real>(c.fraction));
    EXPECT_EQ(moon.correction, static_cast<Real>(c.correction));
  }
}

struct EstimateCase {
  DateTriple date;
  Real k;
  Real whole_day;
  double fraction;  // to 6 digits
};

// The last two rows agree because 1 January of year 0 and of year −1 share one day number.
const EstimateCase kEstimateCases[] = {
    {{1, 1, 2000}, 1237, 36530, 0.141851},
    {{3.5f, 12, 1999}, 1236, 36500, 0.634694},  // day number 36496
    {{21, 1, 2023}, 1522, 44946, 0.323165},
    {{1, 1, 1900}, 0, 0, 0.580167},
    {{1, 1, -1}, -23500, -693968, 0.182343},
    {{1, 1, 0}, -23500, -693968, 0.182343},
};

TEST(NewMoonNear, EstimatesOfTheLunation) {
  for (const EstimateCase& c : kEstimateCases) {
    const DateTriple& d = c.date;
    SCOPED_TRACE(::testing::Message() << d.day << "." << d.month << "." << d.year);
    const Real k = LunationIndexNear(DayNumberOfDate(d.day, d.month, d.year),
                                     DayNumberOfDate(0, 1, d.year), d.year);
    EXPECT_EQ(k, c.k);
    const NewMoon moon = NewMoonNear(d.day, d.month, d.year);
    EXPECT_EQ(moon.whole_day, c.whole_day);
    // Half a unit of the sixth decimal, which is as far as the table's fractions go; k and the
    // whole day must match exactly.
    EXPECT_NEAR(moon.fraction, c.fraction, 5e-7);
  }
  EXPECT_EQ(DayNumberOfDate(3.5f, 12, 1999), 36496);
  EXPECT_EQ(DayNumberOfDate(0, 1, 2000), 36523.5f);
}

TEST(NewMoonNear, FaultsForAbsurdYears) {
  // The unreduced first sine passes 2^31 radians near years of 3.7E8.
  EXPECT_EQ(FaultOf([] { NewMoonNear(1, 1, 1e10f); }), error::kIllegalFunctionCall);
  EXPECT_EQ(FaultOf([] { NewMoonNear(1, 1, -1e10f); }), error::kIllegalFunctionCall);
  // About a quarter of the limit above, so the sine still accepts its argument.
  EXPECT_EQ(FaultOf([] { NewMoonNear(1, 1, 1e8f); }), std::nullopt);
  // T × T leaves the binary32 range.
  EXPECT_EQ(FaultOf([] { NewMoonNear(1, 1, 1e30f); }), error::kOverflow);
  // The year is ordinary here: a day or a month of 1E30 is enough to overflow by itself.
  EXPECT_EQ(FaultOf([] { NewMoonNear(1e30f, 1, 1990); }), error::kOverflow);
  EXPECT_EQ(FaultOf([] { NewMoonNear(1, 1e30f, 1990); }), error::kOverflow);
}

}  // namespace
}  // namespace quorvantel::engine
