// The software extended format against the native long double, operation by
// operation (independent operations, then chains where each waits for the
// one before) and on a small kernel shaped like the engine's formulas
// (products and sums of binary32 constants, a division, a floor and stores to
// binary32), side by side in one run; the table at the end gives each
// software time as a multiple of the native one.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "timing_reporter.hpp"
#include "wide/wide.hpp"

namespace {

using quorvantel::wide::SoftExtended;
using Native = long double;

constexpr std::size_t kCount = 1024;

// Operands of the kind the engine meets: binary32 values of moderate size,
// both signs, some whole numbers.
std::vector<float> EngineLikeFloats(std::uint64_t seed) {
  std::mt19937_64 random(seed);
  std::uniform_real_distribution<float> magnitude(-3.0e6f, 3.0e6f);
  std::vector<float> values(kCount);
  for (std::size_t i = 0; i < kCount; ++i) {
    float v = magnitude(random);
    if (i % 4 == 0) v = static_cast<float>(static_cast<int>(v));
    if (v == 0) v = 1;
    values[i] = v;
  }
  return values;
}

template <typename W>
std::vector<W> Operands(std::uint64_t seed) {
  const std::vector<float> floats = EngineLikeFloats(seed);
  std::vector<W> values(kCount);
  // Each a product of two floats, so that the significands are full.
  for (std::size_t i = 0; i < kCount; ++i)
    values[i] = W(floats[i]) * W(floats[(i * 7 + 3) % kCount]);
  return values;
}

template <typename W, typename Op>
void RunBinary(benchmark::State& state, Op op) {
  const std::vector<W> a = Operands<W>(1);
  const std::vector<W> b = Operands<W>(2);
  std::vector<W> out(kCount);
  for (auto _ : state) {
    for (std::size_t i = 0; i < kCount; ++i) out[i] = op(a[i], b[i]);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kCount));
}

template <typename W>
void BM_Add(benchmark::State& state) {
  RunBinary<W>(state, [](W x, W y) { return x + y; });
}
template <typename W>
void BM_Subtract(benchmark::State& state) {
  RunBinary<W>(state, [](W x, W y) { return x - y; });
}
template <typename W>
void BM_Multiply(benchmark::State& state) {
  RunBinary<W>(state, [](W x, W y) { return x * y; });
}
template <typename W>
void BM_Divide(benchmark::State& state) {
  RunBinary<W>(state, [](W x, W y) { return x / y; });
}

template <typename W>
void BM_Compare(benchmark::State& state) {
  const std::vector<W> a = Operands<W>(1);
  const std::vector<W> b = Operands<W>(2);
  std::vector<unsigned char> out(kCount);
  for (auto _ : state) {
    for (std::size_t i = 0; i < kCount; ++i) out[i] = a[i] < b[i] ? 1 : 0;
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kCount));
}

template <typename W>
void BM_FromFloat(benchmark::State& state) {
  const std::vector<float> floats = EngineLikeFloats(3);
  std::vector<W> out(kCount);
  for (auto _ : state) {
    for (std::size_t i = 0; i < kCount; ++i) out[i] = W(floats[i]);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kCount));
}

template <typename W>
void BM_ToFloat(benchmark::State& state) {
  const std::vector<W> a = Operands<W>(1);
  std::vector<float> out(kCount);
  for (auto _ : state) {
    for (std::size_t i = 0; i < kCount; ++i) out[i] = quorvantel::wide::WideToFloat(a[i]);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kCount));
}

template <typename W>
void BM_Floor(benchmark::State& state) {
  std::vector<W> a = Operands<W>(1);
  for (W& v : a) v = v / W(1000.0f);
  std::vector<W> out(kCount);
  for (auto _ : state) {
    for (std::size_t i = 0; i < kCount; ++i) out[i] = quorvantel::wide::WideFloor(a[i]);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kCount));
}

template <typename W>
void BM_TruncToInt64(benchmark::State& state) {
  const std::vector<W> a = Operands<W>(1);
  std::vector<std::int64_t> out(kCount);
  for (auto _ : state) {
    for (std::size_t i = 0; i < kCount; ++i) out[i] = quorvantel::wide::WideTruncToInt64(a[i]);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kCount));
}

// Each operation waiting for the one before, as in the engine's formulas:
// the latency rather than the throughput. The factors stay near one so that
// the chain stays in range.
template <typename W, typename Op>
void RunChain(benchmark::State& state, Op op) {
  std::vector<W> b(kCount);
  std::mt19937_64 random(4);
  std::uniform_real_distribution<float> near_one(0.9f, 1.1f);
  for (W& v : b) v = W(near_one(random)) * W(near_one(random));
  for (auto _ : state) {
    W x = W(1.0f);
    for (std::size_t i = 0; i < kCount; ++i) x = op(x, b[i]);
    benchmark::DoNotOptimize(x);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kCount));
}

template <typename W>
void BM_AddChained(benchmark::State& state) {
  RunChain<W>(state, [](W x, W y) { return x + y; });
}
template <typename W>
void BM_MultiplyChained(benchmark::State& state) {
  RunChain<W>(state, [](W x, W y) { return x * y; });
}
template <typename W>
void BM_DivideChained(benchmark::State& state) {
  RunChain<W>(state, [](W x, W y) { return x / y; });
}
// A product stored to binary32 and read back, as the engine's stores do.
template <typename W>
void BM_StoreChained(benchmark::State& state) {
  RunChain<W>(state, [](W x, W y) { return W(quorvantel::wide::WideToFloat(x * y)); });
}

// The shape of the engine's mean-phase step: a quotient, a few products and
// sums of binary32 constants, a floor, and stores to binary32 in between.
template <typename W>
float Kernel(float k_real) {
  const W k = k_real;
  const float t = quorvantel::wide::WideToFloat(k / W(1236.85f));
  const W t_wide = t;
  const float t2 = quorvantel::wide::WideToFloat(t_wide * t_wide);
  const float a = quorvantel::wide::WideToFloat(W(29.53f) * k);
  const W f =
      ((W(0.00058868f) * k) + (W(0.0001178f) - W(0.000000155f) * t_wide) * W(t2)) + W(0.75933f);
  const W whole = quorvantel::wide::WideFloor(W(a));
  return quorvantel::wide::WideToFloat((f + (W(a) - whole)) - quorvantel::wide::WideFloor(f));
}

template <typename W>
void BM_EngineKernel(benchmark::State& state) {
  std::vector<float> lunations(kCount);
  for (std::size_t i = 0; i < kCount; ++i) lunations[i] = static_cast<float>(i) * 37.0f - 9000.0f;
  std::vector<float> out(kCount);
  for (auto _ : state) {
    for (std::size_t i = 0; i < kCount; ++i) out[i] = Kernel<W>(lunations[i]);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kCount));
}

// The same kernel as one dependent chain: each step waits for the one before,
// which shows the latency of the operations rather than their throughput.
template <typename W>
void BM_EngineKernelChained(benchmark::State& state) {
  for (auto _ : state) {
    float k = 1000.0f;
    for (std::size_t i = 0; i < kCount; ++i) k = Kernel<W>(k) * 1000.0f + 17.0f;
    benchmark::DoNotOptimize(k);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kCount));
}

#define QV_SIDE_BY_SIDE(name)       \
  BENCHMARK_TEMPLATE(name, Native); \
  BENCHMARK_TEMPLATE(name, SoftExtended)

QV_SIDE_BY_SIDE(BM_Add);
QV_SIDE_BY_SIDE(BM_Subtract);
QV_SIDE_BY_SIDE(BM_Multiply);
QV_SIDE_BY_SIDE(BM_Divide);
QV_SIDE_BY_SIDE(BM_Compare);
QV_SIDE_BY_SIDE(BM_FromFloat);
QV_SIDE_BY_SIDE(BM_ToFloat);
QV_SIDE_BY_SIDE(BM_Floor);
QV_SIDE_BY_SIDE(BM_TruncToInt64);
QV_SIDE_BY_SIDE(BM_AddChained);
QV_SIDE_BY_SIDE(BM_MultiplyChained);
QV_SIDE_BY_SIDE(BM_DivideChained);
QV_SIDE_BY_SIDE(BM_StoreChained);
QV_SIDE_BY_SIDE(BM_EngineKernel);
QV_SIDE_BY_SIDE(BM_EngineKernelChained);

// The report, then the software type's CPU time per item as a multiple of
// the native type's, for each benchmark run with both.
class RatioReporter : public quorvantel::bench::TimingReporter {
 public:
  void PrintTable() const override {
    std::printf("\nSoftExtended against long double (%s), CPU time per item:\n",
                quorvantel::wide::kLongDoubleIsX87 ? "x87" : "not x87");
    for (const std::string& name : Names()) {
      // "BM_Add<Native>" beside "BM_Add<SoftExtended>".
      const std::size_t open = name.find("<Native>");
      if (open == std::string::npos) continue;
      const std::string base = name.substr(0, open);
      const Times* native = Find(name);
      const Times* soft = Find(base + "<SoftExtended>");
      if (soft == nullptr || native->cpu_ns <= 0 || soft->cpu_ns <= 0) continue;
      const double native_ns = native->cpu_ns / kCount;
      const double soft_ns = soft->cpu_ns / kCount;
      std::printf("  %-26s %8.2f ns  %8.2f ns  %6.2f x\n", base.c_str(), native_ns, soft_ns,
                  soft_ns / native_ns);
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  return quorvantel::bench::RunBenchmarks(argc, argv, reporter);
}
