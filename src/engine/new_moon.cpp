#include "engine/new_moon.hpp"

#include "engine/day_number.hpp"

namespace quorvantel::engine {
namespace {

constexpr Wide kZero = Bits32(0x00000000);
constexpr Wide kOne = Bits32(0x3F800000);
constexpr Wide kTwo = Bits32(0x40000000);
constexpr Wide kThree = Bits32(0x40400000);
constexpr Wide kFullTurn = Bits32(0x43B40000);  // 360

using namespace estimate;

constexpr Wide kLunationsPerT = Bits32(0x449A9B33);       // 1236.85

// The mean phase.
constexpr Wide kLunationLead = Bits32(0x41EC3D71);        // 29.53
constexpr Wide kLunationRest = Bits32(0x3A1A51A5);        // 0.00058868
constexpr Wide kPhaseT2 = Bits32(0x38F70B65);             // 0.0001178
constexpr Wide kPhaseT3 = Bits32(0x34266E13);             // 0.000000155
constexpr Wide kPhaseAtZero = Bits32(0x3F426373);         // 0.75933
constexpr Wide kFirstSine = Bits32(0x39AD03DA);           // 0.00033
constexpr Wide kFirstSineBase = Bits32(0x43268F5C);       // 166.56
constexpr Wide kFirstSineT = Bits32(0x4304DEB8);          // 132.87
constexpr Wide kFirstSineT2 = Bits32(0x3C164A5A);         // 0.009173

// The Sun's mean anomaly M.
constexpr Wide kSunTurn = Bits32(0x4145E6DA);             // 12.36886
constexpr Wide kSunAtZero = Bits32(0x43B39CB3);           // 359.2242
constexpr Wide kSunT2 = Bits32(0x380BAB9A);               // 0.0000333
constexpr Wide kSunT3 = Bits32(0x3668DE25);               // 0.00000347

// The Moon's mean anomaly M′.
constexpr Wide kMoonTurn = Bits32(0x3F6EDEAA);            // 0.9330851
constexpr Wide kMoonAtZero = Bits32(0x4399033D);          // 306.0253
constexpr Wide kMoonT2 = Bits32(0x3C2FCF66);              // 0.0107306
constexpr Wide kMoonT3 = Bits32(0x374F5DCC);              // 0.00001236

// The Moon's argument of latitude F.
constexpr Wide kLatitudeTurn = Bits32(0x3F6BE6F0);        // 0.9214926
constexpr Wide kLatitudeAtZero = Bits32(0x41AA5F07);      // 21.2964
constexpr Wide kLatitudeT2 = Bits32(0x3AD8A2C4);          // 0.0016528
constexpr Wide kLatitudeT3 = Bits32(0x362063E3);          // 0.00000239

// The periodic corrections.
constexpr Wide kSinM = Bits32(0x3E318FC5);                // 0.1734
constexpr Wide kSinMT = Bits32(0x39CE0B91);               // 0.000393
constexpr Wide kSin2M = Bits32(0x3B09A027);               // 0.0021
constexpr Wide kSinMoon = Bits32(0x3ED04817);             // 0.4068
constexpr Wide kSin2Moon = Bits32(0x3C83E426);            // 0.0161
constexpr Wide kSmallTerm = Bits32(0x39D1B717);           // 0.0004
constexpr Wide kSin2F = Bits32(0x3C2A64C3);               // 0.0104
constexpr Wide kConstantOfSums = Bits32(0xBBA71DE7);      // −0.0051
constexpr Wide kSinMMinusMoon = Bits32(0x3BF27BB3);       // 0.0074
constexpr Wide kMinusSmallTerm = Bits32(0xB9D1B717);      // −0.0004
constexpr Wide kSin2FPlusMoon = Bits32(0x3A1D4953);       // 0.0006 (one unit above nearest)
constexpr Wide kSin2FMinusMoon = Bits32(0x3A83126F);      // 0.001
constexpr Wide kSin2MoonPlusM = Bits32(0x3A03126F);       // 0.0005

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

NewMoon NewMoonNear(Real day, Real month, Real year) {
  const Real year_start = DayNumberOfDate(0, 1, year);
  const Real day_number = DayNumberOfDate(day, month, year);
  const Real k = LunationIndexNear(day_number, year_start, year);
  return NewMoonOfLunation(k, CenturiesOfLunation(k));
}

}  // namespace quorvantel::engine
