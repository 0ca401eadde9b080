#pragma once
// The engine built twice into bench_engine_wide: once computing in the x87
// unit's long double (x87_side) and once in the software extended type
// (soft_side). Each copy is compiled with its own name for the project's
// namespace, so that both live in one program; these functions are the
// benchmark's view of either copy.

#include <benchmark/benchmark.h>

#include <cstdint>

#define QV_DECLARE_ENGINE_WIDE_SIDE(side)                                               \
  namespace side {                                                                      \
  /* Every day of 1900 to 2100 with one converter whose memo is filled first. */       \
  void WarmWholeDates(benchmark::State& state);                                         \
  /* The same days with a fresh converter each pass: every new moon computed. */       \
  void ColdWholeDates(benchmark::State& state);                                         \
  /* Pseudo-random days of the years 1 to 9999, memo filled first. */                  \
  void WarmRandomDays(benchmark::State& state);                                         \
  /* A hash of the results of every day of 1900 to 2100, to hold the copies equal. */ \
  std::uint64_t DigestOfWholeDates();                                                   \
  }

QV_DECLARE_ENGINE_WIDE_SIDE(x87_side)
QV_DECLARE_ENGINE_WIDE_SIDE(soft_side)
