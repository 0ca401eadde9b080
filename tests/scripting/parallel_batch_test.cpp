#include "scripting/parallel_batch.hpp"

#include <gtest/gtest.h>
#include <sched.h>

#include <string>
#include <thread>
#include <vector>

namespace quorvantel::scripting {
namespace {

constexpr const char* kResult = " 1/01/2000\tSATURDAY\t24/09/1420\n";

// Everything a batch hands on, joined: results and the message texts.
struct Collected {
  std::string results;
  std::size_t messages = 0;
  void operator()(const ConvertedLines& converted) {
    results += converted.results;
    messages += converted.messages.size();
  }
};

std::string Repeated(const char* text, std::size_t times) {
  std::string joined;
  for (std::size_t i = 0; i < times; ++i) joined += text;
  return joined;
}

// The workers are started once, however many batches follow, and never more
// than asked for.
TEST(ParallelBatch, StartsItsWorkersOnceForEveryBatch) {
  BatchLimits limits;
  limits.lines = 200;
  limits.piece_lines = 10;
  ParallelBatch batch(Direction::kToHegira, 4, limits);
  Collected collected;
  unsigned long number = 0;
  for (int round = 0; round < 100; ++round) {
    while (!batch.full()) batch.Add("1/1/2000", ++number);
    batch.Convert(collected);
    EXPECT_EQ(batch.threads_started(), 3u) << "after batch " << round;
  }
  batch.Finish(collected);
  EXPECT_EQ(collected.results, Repeated(kResult, 100 * 200));
  EXPECT_EQ(batch.threads_started(), 3u);
}

// A small input, or one taken a line at a time as from a person typing,
// is converted on the calling thread alone.
TEST(ParallelBatch, StartsNoThreadForSmallInput) {
  ParallelBatch batch(Direction::kToHegira, 8);
  Collected collected;
  for (unsigned long number = 1; number <= 1000; ++number) batch.Add("1/1/2000", number);
  batch.Finish(collected);
  for (unsigned long number = 1001; number <= 1100; ++number) {
    batch.Add("1/1/2000", number);
    batch.Finish(collected);
  }
  EXPECT_EQ(collected.results, Repeated(kResult, 1100));
  EXPECT_EQ(batch.threads_started(), 0u);
}

// A batch bounded in bytes is full long before its line bound when the lines
// are long.
TEST(ParallelBatch, IsFullAtItsBoundInBytes) {
  BatchLimits limits;
  limits.bytes = 100000;
  ParallelBatch batch(Direction::kToHegira, 1, limits);
  const std::string padded = std::string(9992, ' ') + "1/1/2000";
  std::size_t added = 0;
  while (!batch.full()) batch.Add(padded, ++added);
  EXPECT_EQ(added, 10u);
  Collected collected;
  batch.Finish(collected);
  EXPECT_EQ(collected.results, Repeated(kResult, 10));
}

// Each message names the number its line was added with, also where the
// numbers jump (as past a line that was skipped) in the middle of a piece,
// and whatever the number of workers.
TEST(ParallelBatch, NamesEachLineByTheNumberItWasAddedWith) {
  BatchLimits limits;
  limits.lines = 40;
  limits.piece_lines = 4;
  for (const unsigned workers : {1u, 4u}) {
    ParallelBatch batch(Direction::kToHegira, workers, limits);
    std::vector<std::string> messages;
    std::string results;
    const auto collect = [&](const ConvertedLines& converted) {
      results += converted.results;
      for (const ConvertedLines::Message& message : converted.messages) {
        messages.push_back(message.text.substr(0, message.text.find(':')));
      }
    };
    std::vector<std::string> expected;
    unsigned long number = 0;
    for (int line = 0; line < 300; ++line) {
      number += line % 5 == 2 ? 3 : 1;
      const bool refused = line % 3 == 0;
      batch.Add(refused ? "1/x/2000" : "1/1/2000", number);
      if (refused) expected.push_back("line " + std::to_string(number));
      if (batch.full()) batch.Convert(collect);
    }
    batch.Finish(collect);
    EXPECT_EQ(messages, expected) << workers << " workers";
    EXPECT_EQ(results, Repeated(kResult, 200)) << workers << " workers";
  }
}

// The number of processors follows the affinity mask, as taskset sets it.
// The mask is changed on a thread of its own, so the test's other threads
// keep theirs.
TEST(ParallelBatch, CountsTheProcessorsOfTheAffinityMask) {
  std::vector<unsigned> counts;
  std::thread probe([&] {
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    counts.push_back(UsableProcessors());
    std::vector<int> allowed;
    for (int cpu = 0; cpu < CPU_SETSIZE && allowed.size() < 2; ++cpu) {
      if (CPU_ISSET(cpu, &all)) allowed.push_back(cpu);
    }
    for (std::size_t use = 1; use <= allowed.size(); ++use) {
      cpu_set_t some;
      CPU_ZERO(&some);
      for (std::size_t i = 0; i < use; ++i) CPU_SET(allowed[i], &some);
      ASSERT_EQ(sched_setaffinity(0, sizeof some, &some), 0);
      counts.push_back(UsableProcessors());
    }
  });
  probe.join();
  ASSERT_GE(counts.size(), 2u);
  cpu_set_t all;
  ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
  EXPECT_EQ(counts[0], static_cast<unsigned>(CPU_COUNT(&all)));
  EXPECT_EQ(counts[1], 1u);
  if (counts.size() > 2) {
    EXPECT_EQ(counts[2], 2u);
  }
}

}  // namespace
}  // namespace quorvantel::scripting
