#include "python/array_conversion.hpp"

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <unordered_map>

#include "python/helper_pool.hpp"
#include "scripting/parallel_batch.hpp"

namespace quorvantel::python {

namespace {

// A thread is started only for this many dates at least (about 0.1 ms of
// converting, several times what starting it costs).
constexpr std::size_t kDatesPerThread = 8192;
// The dates are cut into pieces that the threads claim one after another,
// about this many a thread, so that they finish together even when some
// dates cost more (refusals, far years) or a processor is shared; a piece is
// never so small that claiming it counts beside converting it.
constexpr std::size_t kPiecesPerThread = 8;
constexpr std::size_t kSmallestPiece = 1024;

// One thread's converter and the reasons of its refusals, numbered in the
// order it met them.
struct Worker {
  explicit Worker(const scripting::ConversionSettings& settings) : converter(settings) {}

  scripting::LineConverter converter;
  std::unordered_map<std::string, std::int32_t> index_of;
  std::vector<std::string> reasons;
};

struct Job {
  Job(const scripting::ConversionSettings& chosen, const MiladiColumns& dates,
      const HegiraColumns& results, std::size_t size_of_piece, std::size_t piece_count,
      std::size_t worker_count)
      : settings(chosen),
        in(dates),
        out(results),
        piece_size(size_of_piece),
        pieces(piece_count),
        owner(piece_count),
        workers(worker_count),
        failures(worker_count) {}

  const scripting::ConversionSettings& settings;
  const MiladiColumns& in;
  const HegiraColumns& out;
  std::size_t piece_size;
  std::size_t pieces;
  std::atomic<std::size_t> next_piece{0};
  std::vector<std::size_t> owner;  // of each piece, the worker that converted it
  std::vector<std::unique_ptr<Worker>> workers;
  std::vector<std::exception_ptr> failures;  // of each worker
};

void ConvertPiece(Worker& worker, const MiladiColumns& in, const HegiraColumns& out,
                  std::size_t first, std::size_t last) {
  std::string reason;
  for (std::size_t i = first; i < last; ++i) {
    const engine::DateTriple date{static_cast<engine::Real>(in.day[i]),
                                  static_cast<engine::Real>(in.month[i]),
                                  static_cast<engine::Real>(in.year[i])};
    const engine::Conversion conversion = worker.converter.ConvertToHegira(date, reason);
    if (reason.empty()) [[likely]] {
      out.day[i] = static_cast<std::int32_t>(conversion.hegira.day);
      out.month[i] = static_cast<std::int32_t>(conversion.hegira.month);
      out.year[i] = static_cast<std::int32_t>(conversion.hegira.year);
      out.weekday[i] = static_cast<std::int8_t>(conversion.weekday);
      out.valid[i] = true;
      out.reason_index[i] = -1;
      continue;
    }
    out.day[i] = out.month[i] = out.year[i] = 0;
    out.weekday[i] = 0;
    out.valid[i] = false;
    const auto [at, added] =
        worker.index_of.try_emplace(reason, static_cast<std::int32_t>(worker.reasons.size()));
    if (added) worker.reasons.push_back(reason);
    out.reason_index[i] = at->second;
  }
}

// What each thread runs: pieces until none is left.
void Work(Job& job, std::size_t worker_number) {
  try {
    job.workers[worker_number] = std::make_unique<Worker>(job.settings);
    Worker& worker = *job.workers[worker_number];
    for (;;) {
      const std::size_t piece = job.next_piece.fetch_add(1, std::memory_order_relaxed);
      if (piece >= job.pieces) return;
      job.owner[piece] = worker_number;
      const std::size_t first = piece * job.piece_size;
      ConvertPiece(worker, job.in, job.out, first, std::min(first + job.piece_size, job.in.size));
    }
  } catch (...) {
    job.failures[worker_number] = std::current_exception();
  }
}

void RunPart(void* job, std::size_t part) { Work(*static_cast<Job*>(job), part); }

// One list of reasons, in the order the refusals come in the columns: each
// worker's numbers are renumbered piece by piece.
std::vector<std::string> MergedReasons(Job& job) {
  std::size_t workers_refusing = 0;
  std::size_t last_refusing = 0;
  for (std::size_t w = 0; w < job.workers.size(); ++w) {
    if (job.workers[w] != nullptr && !job.workers[w]->reasons.empty()) {
      ++workers_refusing;
      last_refusing = w;
    }
  }
  if (workers_refusing == 0) return {};
  // A worker claims its pieces in the order of the columns, so one alone
  // numbered its reasons so already.
  if (workers_refusing == 1) return std::move(job.workers[last_refusing]->reasons);
  std::vector<std::vector<std::int32_t>> renumbered(job.workers.size());
  for (std::size_t w = 0; w < job.workers.size(); ++w) {
    if (job.workers[w] != nullptr) renumbered[w].assign(job.workers[w]->reasons.size(), -1);
  }
  std::vector<std::string> reasons;
  std::unordered_map<std::string, std::int32_t> index_of;  // the same text met by several workers
  std::int32_t* const index = job.out.reason_index;
  for (std::size_t piece = 0; piece < job.pieces; ++piece) {
    const std::size_t w = job.owner[piece];
    if (job.workers[w]->reasons.empty()) continue;
    const std::size_t first = piece * job.piece_size;
    const std::size_t last = std::min(first + job.piece_size, job.in.size);
    for (std::size_t i = first; i < last; ++i) {
      if (index[i] < 0) continue;
      std::int32_t& global = renumbered[w][static_cast<std::size_t>(index[i])];
      if (global < 0) {
        std::string& text = job.workers[w]->reasons[static_cast<std::size_t>(index[i])];
        const auto [at, added] =
            index_of.try_emplace(text, static_cast<std::int32_t>(reasons.size()));
        if (added) reasons.push_back(std::move(text));
        global = at->second;
      }
      index[i] = global;
    }
  }
  return reasons;
}

}  // namespace

std::vector<std::string> ConvertColumns(const scripting::ConversionSettings& settings,
                                        const MiladiColumns& in, const HegiraColumns& out,
                                        int threads) {
  // More threads than processors would only take turns.
  const std::size_t most = std::min<std::size_t>(static_cast<std::size_t>(std::max(threads, 1)),
                                                 scripting::UsableProcessors());
  const std::size_t workers = std::clamp<std::size_t>(in.size / kDatesPerThread, 1, most);
  const std::size_t piece_size = std::max(
      kSmallestPiece, (in.size + workers * kPiecesPerThread - 1) / (workers * kPiecesPerThread));
  const std::size_t pieces = (in.size + piece_size - 1) / piece_size;
  Job job(settings, in, out, piece_size, pieces, workers);
  RunWithHelpers(&RunPart, &job, workers - 1);
  for (const std::exception_ptr& failure : job.failures) {
    if (failure) std::rethrow_exception(failure);
  }
  return MergedReasons(job);
}

}  // namespace quorvantel::python
