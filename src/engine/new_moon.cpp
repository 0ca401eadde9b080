#include "engine/new_moon.hpp"

#include <cmath>
#include <limits>

#include "engine/constants.hpp"
#include "engine/day_number.hpp"

namespace quorvantel::engine {
namespace {

constexpr Wide kFullTurn = 360.0f;

using namespace estimate;

constexpr Wide kLunationsPerT = 1236.85f;

// The mean phase.
constexpr Wide kLunationLead = 29.53f;
constexpr Wide kLunationRest = 0.00058868f;
constexpr Wide kPhaseT2 = 0.0001178f;
constexpr Wide kPhaseT3 = 0.000000155f;
constexpr Wide kPhaseAtZero = 0.75933f;
constexpr Wide kFirstSine = 0.00033f;
constexpr Wide kFirstSineBase = 166.56f;
constexpr Wide kFirstSineT = 132.87f;
constexpr Wide kFirstSineT2 = 0.009173f;

// The Sun's mean anomaly M.
constexpr Wide kSunTurn = 12.36886f;
constexpr Wide kSunAtZero = 359.2242f;
constexpr Wide kSunT2 = 0.0000333f;
constexpr Wide kSunT3 = 0.00000347f;

// The Moon's mean anomaly M′.
constexpr Wide kMoonTurn = 0.9330851f;
constexpr Wide kMoonAtZero = 306.0253f;
constexpr Wide kMoonT2 = 0.0107306f;
constexpr Wide kMoonT3 = 0.00001236f;

// The Moon's argument of latitude F.
constexpr Wide kLatitudeTurn = 0.9214926f;
constexpr Wide kLatitudeAtZero = 21.2964f;
constexpr Wide kLatitudeT2 = 0.0016528f;
constexpr Wide kLatitudeT3 = 0.00000239f;

// The periodic corrections.
constexpr Wide kSinM = 0.1734f;
constexpr Wide kSinMT = 0.000393f;
constexpr Wide kSin2M = 0.0021f;
constexpr Wide kSinMoon = 0.4068f;
constexpr Wide kSin2Moon = 0.0161f;
constexpr Wide kSmallTerm = 0.0004f;
constexpr Wide kSin2F = 0.0104f;
constexpr Wide kConstantOfSums = -0.0051f;
constexpr Wide kSinMMinusMoon = 0.0074f;
constexpr Wide kMinusSmallTerm = -0.0004f;
// One unit above the binary32 nearest 0.0006 (0x3A1D4952): the coefficient
// as the conversion has always had it, and its results depend on that bit.
constexpr Wide kSin2FPlusMoon = Bits32(0x3A1D4953);
constexpr Wide kSin2FMinusMoon = 0.001f;
constexpr Wide kSin2MoonPlusM = 0.0005f;

// The largest the periodic sum S can be, apart from its T term: every sine
// is at most 1 in magnitude and the running sum is only ever multiplied by
// sines, so S is at most |0.1734 − 0.000393 × T| plus these.
constexpr Wide kPeriodicCoefficients =
    kSin2M + kSinMoon + kSin2Moon + kSmallTerm + kSin2F - kConstantOfSums + kSinMMinusMoon +
    kSmallTerm - kMinusSmallTerm + kSin2FPlusMoon + kSin2FMinusMoon + kSin2MoonPlusM;

}  // namespace

Real LunationIndexNear(Real day_number, Real year_start, Real year) {
  Wide historical_year = year;
  if (historical_year < kZero) historical_year = Store(historical_year + kOne);
  const Wide j = day_number;
  const Wide j1 = year_start;
  const Wide k0 =
      Store(((historical_year + kMinus1900) + (j - j1) / kDaysPerYear) * kLunationsPerYear);
  return Store(FloorReal(k0 + kHalf));
}

Real CenturiesOfLunation(Real k) { return Store(k / kLunationsPerT); }

NewMoon NewMoonOfLunation(Real k_real, Real t_real) {
  const Wide k = k_real;
  const Wide t = t_real;
  const Wide t2 = Store(t * t);
  const Wide a = Store(kLunationLead * k);
  const Wide c = Store(DegToRad((kFirstSineT - kFirstSineT2 * t) * t + kFirstSineBase));
  Wide f = Store((((kLunationRest * k) + (kPhaseT2 - kPhaseT3 * t) * t2) + Sine(c) * kFirstSine) +
                 kPhaseAtZero);

  const Wide m1 = Store(ModReal(k / kSunTurn, kOne));
  Wide sun = Store((kFullTurn * m1 - (kSunT3 * t + kSunT2) * t2) + kSunAtZero);
  const Wide m2 = Store(ModReal(k / kMoonTurn, kOne));
  Wide moon = Store((kFullTurn * m2 + kMoonAtZero) + (kMoonT3 * t + kMoonT2) * t2);
  const Wide m3 = Store(ModReal(k / kLatitudeTurn, kOne));
  Wide latitude = Store((kFullTurn * m3 - (kLatitudeT3 * t + kLatitudeT2) * t2) + kLatitudeAtZero);

  sun = Store(ModReal(sun, kFullTurn));
  moon = Store(ModReal(moon, kFullTurn));
  latitude = Store(ModReal(latitude, kFullTurn));
  sun = Store(DegToRad(sun));
  moon = Store(DegToRad(moon));
  latitude = Store(DegToRad(latitude));

  // The running sum s is multiplied by sin(M + M′) and by sin(2F − M): these
  // products with the sum so far are part of the model, not added terms.
  Wide s = Store((kSinM - kSinMT * t) * Sine(sun) +
                 (Sine(kTwo * sun) * kSin2M - Sine(moon) * kSinMoon));
  s = Store(((Sine(kTwo * moon) * kSin2Moon - Sine(kThree * moon) * kSmallTerm) + s) +
            (Sine(kTwo * latitude) * kSin2F + kConstantOfSums));
  s = Store((Sine(sun + moon) * s - Sine(sun - moon) * kSinMMinusMoon) +
            (Sine((kTwo * latitude) + sun) * kSmallTerm + kMinusSmallTerm));
  s = Store(((Sine((kTwo * latitude) - sun) * s - Sine((kTwo * latitude) + moon) * kSin2FPlusMoon) +
             Sine((kTwo * latitude) - moon) * kSin2FMinusMoon) +
            Sine((kTwo * moon) + sun) * kSin2MoonPlusM);

  const Wide w0 = Store(FloorWide(a));
  f = Store((f + s) + (a - w0));
  const Wide g = Store(FloorWide(f));
  const Real w = Store(w0 + g);
  f = Store(f - g);
  return NewMoon{w, static_cast<Real>(f), static_cast<Real>(s)};
}

// The midnight is W + 0.5 or W − 0.5 for the instant W + f, so less than a
// day before it, and the instant is A + f + S as NewMoonOfLunation forms it
// before its roundings, with f = 0.00058868 k + (0.0001178 − 0.000000155 T)
// T2 + 0.00033 sin c + 0.75933. The stores between k and the midnight (T2,
// A, f before and after S, W, the midnight and the midnight less 1) each
// move a value by at most 2^-24 of its size, and none of those values is
// larger than |A| + |f| + |S| + 4, so together they move the midnight by less
// than 2^-21 of that. Below the bound lie a day for the midnight, the first
// sine, the largest S and these roundings, and one more day to spare (the
// roundings of the wide format are 2^40 times smaller still).
//
// Up to |T| = 10^5 the argument of the first sine stays below 2^31 radians
// and no store leaves the binary32 range, so there the new moon itself is
// computed without a fault, which the bound must not hide.
Wide EarliestMidnightOfLunation(Real k_real) {
  const Wide k = k_real;
  const Wide t = CenturiesOfLunation(k_real);
  if (!(WideAbs(t) <= kBoundedCenturies)) return -std::numeric_limits<Wide>::infinity();
  const Wide t2 = Store(t * t);
  const Wide lead = kLunationLead * k;
  const Wide phase = (kLunationRest * k) + (kPhaseT2 - kPhaseT3 * t) * t2;
  const Wide periodic = WideAbs(kSinM - kSinMT * t) + kPeriodicCoefficients;
  const Wide rounding = Wide{0x1p-21} * (WideAbs(lead) + WideAbs(phase) + periodic + 5);
  return (lead + phase + kPhaseAtZero) - (kFirstSine + periodic + rounding + 2);
}

NewMoon NewMoonNear(Real day, Real month, Real year) {
  const Real year_start = DayNumberOfDate(0, 1, year);
  const Real day_number = DayNumberOfDate(day, month, year);
  const Real k = LunationIndexNear(day_number, year_start, year);
  return NewMoonOfLunation(k, CenturiesOfLunation(k));
}

}  // namespace quorvantel::engine
