// Running out of memory in the batch form. Every allocation of this test
// program goes through the operator new below, which fails, once armed,
// every allocation after a given number of them, on every thread.
// ThreadSanitizer's run-time library has an operator new of its own that
// cannot be replaced; under it the test is skipped.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "scripting/run_command_line.hpp"

#if defined(__SANITIZE_THREAD__)
#define QV_OWN_OPERATOR_NEW 0
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define QV_OWN_OPERATOR_NEW 0
#endif
#endif
#ifndef QV_OWN_OPERATOR_NEW
#define QV_OWN_OPERATOR_NEW 1
#endif

namespace {

std::atomic<bool> failing_armed{false};
std::atomic<long> allocations_left{0};
std::atomic<long> allocations_made{0};

#if QV_OWN_OPERATOR_NEW
void* Allocate(std::size_t size, std::size_t alignment) {
  allocations_made.fetch_add(1, std::memory_order_relaxed);
  if (failing_armed.load(std::memory_order_relaxed) &&
      allocations_left.fetch_sub(1, std::memory_order_relaxed) <= 0) {
    throw std::bad_alloc();
  }
  void* memory =
      alignment <= alignof(std::max_align_t)
          ? std::malloc(std::max<std::size_t>(size, 1))
          : std::aligned_alloc(alignment, (std::max<std::size_t>(size, 1) + alignment - 1) /
                                              alignment * alignment);
  if (memory == nullptr) throw std::bad_alloc();
  return memory;
}
#endif

}  // namespace

#if QV_OWN_OPERATOR_NEW
void* operator new(std::size_t size) { return Allocate(size, 0); }
void* operator new(std::size_t size, std::align_val_t alignment) {
  return Allocate(size, static_cast<std::size_t>(alignment));
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
#endif

namespace quorvantel::scripting {
namespace {

// How many allocations the next run may make before they fail; negative:
// all of them succeed.
long allocations_granted = -1;

void ArmFailing() {
  allocations_left.store(allocations_granted);
  failing_armed.store(allocations_granted >= 0);
}

void Disarm() { failing_armed.store(false); }

// Runs "quorvantel -" on `input`; with `allocations` not negative, that many
// allocations of the run succeed and every one after them fails.
Outcome RunFailingAfter(const std::string& input, const BatchSettings& settings, long allocations) {
  allocations_granted = allocations;
  return RunWith({"-"}, input, false, settings, {ArmFailing, Disarm});
}

bool IsWholeLinesOf(const std::string& part, const std::string& whole) {
  return whole.compare(0, part.size(), part) == 0 && (part.empty() || part.back() == '\n');
}

// Wherever memory runs out, what comes out is the output of the lines before
// that point, whole lines only, then the message; nothing is lost. The point
// of failure moves on by about two lines' worth of allocations at a time, so
// with one worker the output must grow a few lines at a time too: results
// held back for a whole piece or a whole batch would show as a jump.
TEST(CommandLine, WritesWhatWasConvertedWhenMemoryRunsOut) {
  if (!QV_OWN_OPERATOR_NEW) GTEST_SKIP() << "operator new cannot be replaced in this build";
  constexpr int kLines = 400;
  std::string input;
  for (int line = 0; line < kLines; ++line) {
    if (line % 7 == 3) {
      input += "1/x/2000\n";
    } else {
      input += std::to_string(line % 28 + 1) + "/" + std::to_string(line % 12 + 1) + "/" +
               std::to_string(1900 + line % 200) + "\n";
    }
  }
  const std::string message = "quorvantel: Out of memory\n";
  for (const unsigned workers : {1u, 4u}) {
    BatchSettings settings;
    settings.workers = workers;
    settings.limits.lines = 60;
    settings.limits.piece_lines = 12;
    const long before = allocations_made.load();
    const Outcome whole = RunFailingAfter(input, settings, -1);
    const long per_run = allocations_made.load() - before;
    ASSERT_EQ(whole.status, kStatusSomeFailed);
    const long step = std::max(1L, 2 * per_run / kLines);
    std::size_t previous_part = 0;
    std::size_t longest_jump = 0;
    bool reached_the_end = false;
    bool ran_out = false;
    for (long allocations = 0; !reached_the_end && allocations <= 2 * per_run;
         allocations += step) {
      const Outcome run = RunFailingAfter(input, settings, allocations);
      reached_the_end = run.out == whole.out && run.err == whole.err;
      if (!reached_the_end) {
        ran_out = true;
        ASSERT_EQ(run.status, kStatusSomeFailed) << allocations;
        ASSERT_GE(run.err.size(), message.size()) << allocations;
        EXPECT_EQ(run.err.substr(run.err.size() - message.size()), message) << allocations;
        EXPECT_TRUE(IsWholeLinesOf(run.err.substr(0, run.err.size() - message.size()), whole.err))
            << allocations;
        EXPECT_TRUE(IsWholeLinesOf(run.out, whole.out)) << allocations << ": " << run.out.size();
      }
      if (workers == 1) {
        // One worker allocates in the same order every time.
        ASSERT_GE(run.out.size(), previous_part) << allocations;
        longest_jump = std::max(longest_jump, run.out.size() - previous_part);
      }
      previous_part = run.out.size();
    }
    EXPECT_TRUE(reached_the_end) << workers << " workers";
    EXPECT_TRUE(ran_out) << workers << " workers: no run ran out of memory";
    if (workers == 1) {
      // A result line is about 30 bytes; a piece is 12 lines.
      EXPECT_LT(longest_jump, 8u * 32u);
    }
  }
}

}  // namespace
}  // namespace quorvantel::scripting
