#pragma once
// The numbers that several of the engine's formulas share, and the fixed
// quantities of the calendar: the origin of the day numbers, the Hegira epoch
// and the mean lunar year and month. Constants used by one formula only are
// defined beside it.
//
// Each constant is a binary32 value, written as an f literal (the binary32
// value nearest the decimal), unless it says binary64 (a literal without a
// suffix). A formula reads it in the wide format, so the literal's suffix
// decides its value: 0.1f and 0.1 are different constants.

#include "engine/real_arithmetic.hpp"

namespace quorvantel::engine {

inline constexpr Wide kZero = 0.0f;
inline constexpr Wide kOne = 1.0f;
inline constexpr Wide kMinusOne = -1.0f;
inline constexpr Wide kHalf = 0.5f;
inline constexpr Wide kMinusHalf = -0.5f;
inline constexpr Wide kTwo = 2.0f;
inline constexpr Wide kThree = 3.0f;
inline constexpr Wide kTwelve = 12.0f;

// Julian Date = day number + 2415020.
inline constexpr Wide kJulianDateOfOrigin = 2415020.0f;

// A Julian Date plus this offset counts the days since the Hegira epoch
// (binary64: the sum is formed wide with it before it is stored).
inline constexpr Wide kHegiraEpochOffset = -1948052.5;

// Days in a mean Hegira year and a mean Hegira month: 354.3670654296875 and
// 29.530588150024414 as stored.
inline constexpr Real kMeanLunarYear = 354.36707f;
inline constexpr Real kMeanLunarMonth = 29.530588f;

}  // namespace quorvantel::engine
