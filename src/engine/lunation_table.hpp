#pragma once
// The midnights of the new moons of every lunation from −284065 to 284064,
// as constant data computed when the program is built (the generator in
// generator/ runs the engine's own NewMoonOfLunation for each of them). These
// are all the lunations whose new moons fall within 2^23 days of 1900, where
// a day number ending in .5 is still exact in binary32. They hold every
// lunation at which the search for a whole-numbered date of the years −21067
// to 24866 ends, and all it asks for on the way, except the first estimates
// for the last days of 24866, up to three lunations beyond, whose new moons
// lie beyond 2^23 days.
//
// Each lunation is kept as the whole days its midnight lies after the mean
// new moon ⌊29.530588 × k⌋. Over the table those distances run from −1 to 11
// (the T² and T³ terms of the mean phase move the new moons of distant
// centuries later), but within a run of 30 consecutive lunations they take
// at most three neighbouring values. So one 64-bit word holds 30 lunations:
//
//   bits 0–3              the smallest distance of the run, plus 1
//   bits 4 + 2j, 5 + 2j   the distance of the run's lunation j above it
//
// 18,938 words, 151,504 bytes, 2.13 bits a lunation.

#include <cstdint>

#include "engine/real_arithmetic.hpp"

namespace quorvantel::engine::lunation_table {

inline constexpr int kFirst = -284065;
inline constexpr int kLast = 284064;
inline constexpr int kPerWord = 30;
inline constexpr int kWordCount = (kLast - kFirst + kPerWord) / kPerWord;

inline constexpr int kBaseBias = 1;
inline constexpr int kLargestBase = 15 - kBaseBias;
inline constexpr int kLargestStep = 3;

// Written by the generator into the build tree.
extern const std::uint64_t kWords[kWordCount];

constexpr bool Holds(int k) { return k >= kFirst && k <= kLast; }

// ⌊29.530588 × k⌋, the whole day before lunation k's mean new moon.
constexpr int MeanDay(int k) {
  const std::int64_t scaled = std::int64_t{k} * 29530588;
  const std::int64_t whole = scaled / 1000000;
  return static_cast<int>(scaled % 1000000 < 0 ? whole - 1 : whole);
}

constexpr int WordOf(int k) { return (k - kFirst) / kPerWord; }
constexpr int SlotOf(int k) { return (k - kFirst) % kPerWord; }

// The days lunation k's midnight lies after its mean new moon, read from the
// word that holds it.
constexpr int DistanceIn(std::uint64_t word, int k) {
  const int base = static_cast<int>(word & 0xF) - kBaseBias;
  const int step = static_cast<int>((word >> (4 + 2 * SlotOf(k))) & 0x3);
  return base + step;
}

// The midnight from the distance. Table midnights are below 2^23 in
// magnitude, where the whole number and the half added to it are exact.
constexpr Real MidnightAt(int k, int distance) {
  return static_cast<Real>(MeanDay(k) + distance) + 0.5f;
}

// The whole part of the midnight below, which is that midnight less 0.5.
inline int WholeDayOf(int k) { return MeanDay(k) + DistanceIn(kWords[WordOf(k)], k); }

// The smallest and the largest distance of the table's midnights from the
// mean new moons (the generator checks them).
inline constexpr int kSmallestDistance = -1;
inline constexpr int kLargestDistance = 11;

// The latest lunation whose midnight's whole part lies before `limit`, and
// that whole part. The midnights rise with the lunation. A lunation k whose
// mean day ⌊29.530588 × k⌋ lies before limit − kLargestDistance has its
// midnight before the limit; one whose mean day lies at or after
// limit − kSmallestDistance does not. Those two bounds are 12 days apart,
// less than a lunation, so the lunation sought is the latest k with
// ⌊29.530588 × k⌋ < limit − 11, found by a division in integers, or the next
// one. Gives the whole part of the next lunation's midnight too. False, with
// nothing found, when those two and the one after are not all in the table.
constexpr bool LatestBeforeIn(const std::uint64_t* words, int limit, int& lunation,
                              int& whole_day, int& next_whole_day) {
  // ⌊29.530588 × k⌋ < b ⟺ 29.530588 × k < b ⟺ k < b × 10^6 ÷ 29530588:
  // the latest such k is ⌈b × 10^6 ÷ 29530588⌉ − 1 = ⌊(b × 10^6 − 1) ÷ 29530588⌋.
  const std::int64_t scaled = std::int64_t{limit - kLargestDistance} * 1000000 - 1;
  const std::int64_t quotient = scaled / 29530588;
  const int k = static_cast<int>(scaled % 29530588 < 0 ? quotient - 1 : quotient);
  if (!(k >= kFirst && k < kLast - 1)) return false;
  const int low = MeanDay(k) + DistanceIn(words[WordOf(k)], k);
  const int high = MeanDay(k + 1) + DistanceIn(words[WordOf(k + 1)], k + 1);
  if (high < limit) {
    lunation = k + 1;
    whole_day = high;
    next_whole_day = MeanDay(k + 2) + DistanceIn(words[WordOf(k + 2)], k + 2);
  } else {
    lunation = k;
    whole_day = low;
    next_whole_day = high;
  }
  return true;
}

inline bool LatestBefore(int limit, int& lunation, int& whole_day, int& next_whole_day) {
  return LatestBeforeIn(kWords, limit, lunation, whole_day, next_whole_day);
}

// The midnight that begins the civil day containing lunation k's new moon;
// k must be one the table holds.
inline Real MidnightOf(int k) { return MidnightAt(k, DistanceIn(kWords[WordOf(k)], k)); }

}  // namespace quorvantel::engine::lunation_table
