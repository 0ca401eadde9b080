#include "scripting/parallel_batch.hpp"

#include <sched.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <new>

#include "scripting/address_space.hpp"
#include "scripting/worker_thread.hpp"

namespace quorvantel::scripting {

unsigned UsableProcessors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    return static_cast<unsigned>(std::max(1, CPU_COUNT(&set)));
  }
  // More processors than a cpu_set_t can name: ask again with larger sets.
  for (int count = 2 * CPU_SETSIZE; count <= (1 << 16); count *= 2) {
    cpu_set_t* const large = CPU_ALLOC(count);
    if (large == nullptr) break;
    const std::size_t size = CPU_ALLOC_SIZE(count);
    CPU_ZERO_S(size, large);
    const bool known = sched_getaffinity(0, size, large) == 0;
    const int usable = known ? CPU_COUNT_S(size, large) : 0;
    const bool too_small = !known && errno == EINVAL;
    CPU_FREE(large);
    if (known) return static_cast<unsigned>(std::max(1, usable));
    if (!too_small) break;
  }
  return 1;
}

// The helper threads and what they wait on. A round is one batch handed
// over: as many helpers as the batch has pieces (at most all of them) get a
// ticket, each takes pieces until none is left and then reports itself done;
// the calling thread takes pieces too when it needs the results, and then
// waits for the helpers. A helper that gets two tickets in one round finds
// nothing the second time and reports itself done again, so the count still
// holds.
struct ParallelBatch::Pool {
  std::mutex mutex;
  std::condition_variable wake;  // helpers wait here for a ticket or the stop
  std::condition_variable done;
  Batch* batch = nullptr;  // of the current round
  unsigned tickets = 0;    // helpers still to be let go in the round
  unsigned running = 0;    // helpers let go and not yet done
  bool stop = false;
  // Made and started one by one; each is waited for when the pool goes.
  std::vector<std::unique_ptr<WorkerThread>> threads;
};

void ParallelBatch::Batch::Prepare() {
  if (outputs.size() < pieces.size()) outputs.resize(pieces.size());
  states.assign(pieces.size(), PieceState::kWaiting);
  next_piece.store(0);
  stopping.store(false);
  failure = nullptr;
}

void ParallelBatch::Batch::Clear() noexcept {
  line_ends.clear();
  text.clear();
  pieces.clear();
  last_number = 0;
  failure = nullptr;
}

std::size_t ParallelBatch::Batch::Footprint() const {
  std::size_t bytes = text.capacity() + line_ends.capacity() * sizeof(std::size_t) +
                      pieces.capacity() * sizeof(Piece) + states.capacity() * sizeof(PieceState) +
                      outputs.capacity() * sizeof(PieceOutput);
  for (const PieceOutput& output : outputs) {
    bytes += output.lines.results.capacity() +
             output.lines.messages.capacity() * sizeof(ConvertedLines::Message);
    for (const ConvertedLines::Message& message : output.lines.messages) {
      bytes += message.text.capacity();
    }
  }
  return bytes;
}

std::size_t ParallelBatch::Batch::Ready() const {
  std::size_t ready = 0;
  while (ready < pieces.size() && states[ready] == PieceState::kDone) ++ready;
  if (ready < pieces.size() && states[ready] == PieceState::kFailed) ++ready;
  return ready;
}

ParallelBatch::ParallelBatch(const ConversionSettings& settings, unsigned workers,
                             const BatchLimits& limits)
    : settings_(settings),
      workers_(std::max(1u, workers)),
      limits_(limits),
      fitted_(!AddressSpaceLimited()),
      pool_(std::make_unique<Pool>()) {
  limits_.piece_lines = std::max<std::size_t>(1, limits_.piece_lines);
  converters_.push_back(std::make_unique<Worker>(settings_));
}

ParallelBatch::~ParallelBatch() {
  // A batch still with the workers (when emitting failed) is given up: no
  // further piece is taken, and the pieces under way are waited for.
  if (in_flight_ != nullptr) {
    in_flight_->stopping.store(true);
    WaitForInFlight();
  }
  {
    const std::lock_guard lock(pool_->mutex);
    pool_->stop = true;
  }
  pool_->wake.notify_all();
  pool_->threads.clear();
}

void ParallelBatch::Add(std::string_view line, unsigned long line_number) {
  Batch& batch = *filling_;
  if (batch.pieces.empty() || staged_ends_.size() >= limits_.piece_lines ||
      batch.pieces.back().bytes >= limits_.piece_bytes || line_number != batch.last_number + 1) {
    Unstage();
    batch.pieces.push_back({batch.line_ends.size(), 0, line_number});
  }
  staged_text_.append(line);
  staged_ends_.push_back(staged_text_.size());
  batch.last_number = line_number;
  batch.pieces.back().bytes += line.size();
}

// The staged lines are those of the batch's last piece.
void ParallelBatch::Unstage() {
  if (staged_ends_.empty()) return;
  Batch& batch = *filling_;
  const std::size_t base = batch.text.size();
  const std::size_t first = batch.line_ends.size();
  batch.text.append(staged_text_);
  batch.line_ends.resize(first + staged_ends_.size());
  for (std::size_t line = 0; line < staged_ends_.size(); ++line) {
    batch.line_ends[first + line] = base + staged_ends_[line];
  }
  staged_text_.clear();
  staged_ends_.clear();
}

// The results of the piece's lines; when a conversion throws, the results and
// messages of the lines before it, and the piece is marked failed.
void ParallelBatch::ConvertPiece(LineConverter& converter, Batch& batch, std::size_t piece) {
  ConvertedLines& output = batch.outputs[piece].lines;
  output.Clear();
  const Piece& taken = batch.pieces[piece];
  const std::size_t first = taken.first_line;
  const std::size_t last =
      piece + 1 < batch.pieces.size() ? batch.pieces[piece + 1].first_line : batch.line_ends.size();
  const std::string_view text = batch.text;
  std::size_t whole_results = 0;
  std::size_t whole_messages = 0;
  try {
    std::size_t begin = first > 0 ? batch.line_ends[first - 1] : 0;
    for (std::size_t index = first; index < last; ++index) {
      const std::size_t end = batch.line_ends[index];
      converter.Convert(text.substr(begin, end - begin), taken.first_number + (index - first),
                        output);
      begin = end;
      whole_results = output.results.size();
      whole_messages = output.messages.size();
    }
    batch.states[piece] = PieceState::kDone;
  } catch (...) {
    output.results.resize(whole_results);
    output.messages.erase(output.messages.begin() + static_cast<std::ptrdiff_t>(whole_messages),
                          output.messages.end());
    batch.states[piece] = PieceState::kFailed;
    batch.stopping.store(true);
    const std::lock_guard lock(pool_->mutex);
    if (!batch.failure || piece < batch.failed_piece) {
      batch.failure = std::current_exception();
      batch.failed_piece = piece;
    }
  }
}

// Pieces are taken in order, so once one has failed every piece before it has
// been taken; the ones after it are left.
void ParallelBatch::ConvertClaimedPieces(LineConverter& converter, Batch& batch) {
  for (;;) {
    if (batch.stopping.load(std::memory_order_relaxed)) return;
    const std::size_t piece = batch.next_piece.fetch_add(1, std::memory_order_relaxed);
    if (piece >= batch.pieces.size()) return;
    ConvertPiece(converter, batch, piece);
  }
}

void ParallelBatch::ConvertHere(Batch& batch) {
  batch.Prepare();
  ConvertClaimedPieces(converters_[0]->converter, batch);
}

void ParallelBatch::WorkerLoop(LineConverter& converter) {
  Pool& pool = *pool_;
  for (;;) {
    Batch* batch;
    {
      std::unique_lock lock(pool.mutex);
      pool.wake.wait(lock, [&] { return pool.stop || pool.tickets > 0; });
      if (pool.stop) return;
      --pool.tickets;
      batch = pool.batch;
    }
    ConvertClaimedPieces(converter, *batch);
    {
      const std::lock_guard lock(pool.mutex);
      if (--pool.running == 0) pool.done.notify_one();
    }
  }
}

// What a helper takes beside its stack: its converter, whose memo of new
// moons is the most of it, and what its thread and allocations cost.
constexpr std::size_t kHelperBytes = 1 << 20;
// What the calling thread may still need beyond a second batch: messages
// longer than those seen so far, the stream buffers, the allocator's margins.
constexpr std::size_t kCallerReserve = 2 << 20;

// `converted` is the first batch of several pieces, converted on the calling
// thread: the second batch a run with helpers holds takes as much again, with
// room for the allocator to move buffers as they grow.
void ParallelBatch::FitWorkers(const Batch& converted) {
  fitted_ = true;
  const std::optional<std::size_t> left = AddressSpaceLeft();
  const std::size_t batch = 2 * converted.Footprint();
  const std::size_t helper = kHelperBytes + WorkerThread::kStackBytes;
  std::size_t helpers = 0;
  if (left && *left > batch + kCallerReserve) helpers = (*left - batch - kCallerReserve) / helper;
  workers_ = static_cast<unsigned>(1 + std::min<std::size_t>(workers_ - 1, helpers));
  if (workers_ > 1) ShareOneAllocatorPool();
}

void ParallelBatch::RunWorker(void* context) {
  Worker& worker = *static_cast<Worker*>(context);
  worker.owner->WorkerLoop(worker.converter);
}

// Starts helpers until there are `wanted`. A helper the system refuses a
// thread or memory for is not an error: the batches go on with the helpers
// there are (with none, the calling thread converts each batch when it needs
// the results).
void ParallelBatch::StartWorkers(std::size_t wanted) {
  Pool& pool = *pool_;
  while (pool.threads.size() < wanted) {
    // Each helper is given its converter: the list of converters grows while
    // the helpers already started run.
    const std::size_t worker = pool.threads.size() + 1;
    try {
      if (converters_.size() <= worker) converters_.push_back(std::make_unique<Worker>(settings_));
      pool.threads.push_back(std::make_unique<WorkerThread>());
    } catch (const std::bad_alloc&) {
      workers_ = static_cast<unsigned>(worker);
      return;
    }
    converters_[worker]->owner = this;
    if (!pool.threads.back()->Start(&ParallelBatch::RunWorker, converters_[worker].get())) {
      pool.threads.pop_back();
      workers_ = static_cast<unsigned>(worker);
      return;
    }
    ++threads_started_;
  }
}

void ParallelBatch::Launch(Batch& batch) {
  batch.Prepare();
  StartWorkers(std::min<std::size_t>(workers_ - 1, batch.pieces.size()));
  Pool& pool = *pool_;
  const std::size_t helpers = std::min(pool.threads.size(), batch.pieces.size());
  {
    const std::lock_guard lock(pool.mutex);
    pool.batch = &batch;
    pool.tickets = static_cast<unsigned>(helpers);
    pool.running = static_cast<unsigned>(helpers);
  }
  if (helpers == pool.threads.size()) {
    pool.wake.notify_all();
  } else {
    for (std::size_t helper = 0; helper < helpers; ++helper) pool.wake.notify_one();
  }
  in_flight_ = &batch;
}

ParallelBatch::Batch* ParallelBatch::WaitForInFlight() {
  Batch* const batch = in_flight_;
  ConvertClaimedPieces(converters_[0]->converter, *batch);
  Pool& pool = *pool_;
  std::unique_lock lock(pool.mutex);
  pool.done.wait(lock, [&] { return pool.running == 0; });
  in_flight_ = nullptr;
  return batch;
}

}  // namespace quorvantel::scripting
