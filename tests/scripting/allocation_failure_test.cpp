// Running out of memory in the batch form. Every allocation of this test
// program goes through the operator new below, which fails, once armed,
// every allocation after a given number of them, on every thread.
// ThreadSanitizer's run-time library has an operator new of its own that
// cannot be replaced; under it the test is skipped.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "scripting/command_line.hpp"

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

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

std::string ReadAll(std::FILE* file) {
  std::rewind(file);
  std::string text;
  char block[4096];
  std::size_t got;
  while ((got = std::fread(block, 1, sizeof block, file)) > 0) text.append(block, got);
  return text;
}

// Runs "quorvantel -" on `in`; with `allocations` not negative, that many
// allocations succeed and every one after them fails.
Outcome RunFailingAfter(std::FILE* in, const BatchSettings& settings, long allocations) {
  char name[] = "quorvantel";
  char dash[] = "-";
  char* argv[] = {name, dash, nullptr};
  std::rewind(in);
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  Outcome run;
  allocations_left.store(allocations);
  failing_armed.store(allocations >= 0);
  run.status = RunCommandLine(2, argv, in, out, err, settings);
  failing_armed.store(false);
  run.out = ReadAll(out);
  run.err = ReadAll(err);
  std::fclose(out);
  std::fclose(err);
  return run;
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
  std::FILE* in = std::tmpfile();
  for (int line = 0; line < kLines; ++line) {
    if (line % 7 == 3) {
      std::fputs("1/x/2000\n", in);
    } else {
      std::fprintf(in, "%d/%d/%d\n", line % 28 + 1, line % 12 + 1, 1900 + line % 200);
    }
  }
  const std::string message = "quorvantel: Out of memory\n";
  for (const unsigned workers : {1u, 4u}) {
    BatchSettings settings;
    settings.workers = workers;
    settings.limits.lines = 60;
    settings.limits.piece_lines = 12;
    const long before = allocations_made.load();
    const Outcome whole = RunFailingAfter(in, settings, -1);
    const long per_run = allocations_made.load() - before;
    ASSERT_EQ(whole.status, kStatusSomeFailed);
    const long step = std::max(1L, 2 * per_run / kLines);
    std::size_t previous_part = 0;
    std::size_t longest_jump = 0;
    bool reached_the_end = false;
    for (long allocations = 0; !reached_the_end && allocations <= 2 * per_run;
         allocations += step) {
      const Outcome run = RunFailingAfter(in, settings, allocations);
      reached_the_end = run.out == whole.out && run.err == whole.err;
      if (!reached_the_end) {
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
    if (workers == 1) {
      // A result line is about 30 bytes; a piece is 12 lines.
      EXPECT_LT(longest_jump, 8u * 32u);
    }
  }
  std::fclose(in);
}

}  // namespace
}  // namespace quorvantel::scripting
