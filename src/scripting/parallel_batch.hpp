#pragma once
// Batches of input lines converted by a fixed pool of workers, each with a
// converter (and so a calendar) of its own; the results come back in the
// order of the lines, the same bytes whatever the number of workers.
//
// A batch is cut into pieces of a few hundred lines as the lines arrive.
// Once it is full it is handed to the workers, who take its pieces one after
// another, while the calling thread reads the next batch and writes out the
// results of the one before; when the calling thread needs a batch's results
// it takes pieces of it too. The results of each piece are kept apart and
// handed on in the order of the pieces. The workers are started the first
// time a batch has more than one piece and live as long as the object; a
// batch of one piece with nothing else under way is converted on the calling
// thread alone, so small inputs start no thread. A helper that cannot be
// made (no thread, no memory for its converter, no room for it in a limited
// address space) is not an error: the batches go on with those there are.

#include <array>
#include <atomic>
#include <cstddef>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "scripting/line_conversion.hpp"

namespace quorvantel::scripting {

// The bounds of one batch and of its pieces. A batch is full at whichever
// bound it reaches first, so its memory does not depend on the input; two
// batches are held at a time.
struct BatchLimits {
  std::size_t lines = 1 << 16;        // lines in a batch
  std::size_t bytes = 1 << 20;        // bytes of line text in a batch
  std::size_t piece_lines = 1 << 10;  // lines in a piece
  std::size_t piece_bytes = 1 << 14;  // bytes of line text in a piece
};

// The processors this process may run on (its affinity mask), at least 1.
unsigned UsableProcessors();

class ParallelBatch {
 public:
  // Up to `workers` threads, the calling one included, convert the lines.
  ParallelBatch(const ConversionSettings& settings, unsigned workers,
                const BatchLimits& limits = {});
  ~ParallelBatch();
  ParallelBatch(const ParallelBatch&) = delete;
  ParallelBatch& operator=(const ParallelBatch&) = delete;

  // Keeps a copy of the line, numbered `line_number`, in the batch being
  // filled.
  void Add(std::string_view line, unsigned long line_number);
  std::size_t size() const { return filling_->line_ends.size() + staged_ends_.size(); }
  // The batch being filled has reached one of its bounds.
  bool full() const {
    return size() >= limits_.lines ||
           filling_->text.size() + staged_text_.size() >= limits_.bytes;
  }

  // Threads started so far besides the calling one.
  unsigned threads_started() const { return threads_started_; }

  // Hands the batch being filled to the workers and passes the results of the
  // batch handed over before it to `emit`, piece by piece in order of the
  // lines; a small batch is converted and emitted at once. When a conversion
  // throws (running out of memory), the results of every line before it are
  // still emitted, then the exception propagates and the lines after it are
  // dropped.
  template <typename Emit>
  void Convert(Emit&& emit) {
    Unstage();
    if (filling_->line_ends.empty()) return;
    if (in_flight_ == nullptr && (workers_ == 1 || filling_->pieces.size() == 1 || !fitted_)) {
      ConvertHere(*filling_);
      if (!fitted_ && filling_->pieces.size() > 1) FitWorkers(*filling_);
      return EmitAndClear(*filling_, emit);
    }
    Batch* const done = in_flight_ != nullptr ? WaitForInFlight() : nullptr;
    if (done != nullptr && done->failure) {
      filling_->Clear();
      return EmitAndClear(*done, emit);
    }
    Launch(*filling_);
    filling_ = done != nullptr ? done : Other(filling_);
    if (done != nullptr) EmitAndClear(*done, emit);
  }

  // Converts every line kept and handed over, and emits all the results.
  template <typename Emit>
  void Finish(Emit&& emit) {
    Convert(emit);
    if (in_flight_ != nullptr) EmitAndClear(*WaitForInFlight(), emit);
  }

 private:
  // A piece's lines are numbered one after another from its first, and each
  // line is kept as where its text ends, the next one's starting there: the
  // calling thread writes little for each line it adds.
  struct Piece {
    std::size_t first_line;
    std::size_t bytes;
    unsigned long first_number;
  };
  enum class PieceState { kWaiting, kDone, kFailed };
  // Each piece's results on cache lines of their own, since workers append
  // to neighbouring pieces at the same time.
  struct alignas(64) PieceOutput {
    ConvertedLines lines;
  };
  // Likewise each worker's converter, whose calendar it writes on every line.
  struct alignas(64) Worker {
    explicit Worker(const ConversionSettings& settings) : converter(settings) {}
    LineConverter converter;
    ParallelBatch* owner = nullptr;  // of a helper's thread
  };
  struct Batch {
    std::string text;
    std::vector<std::size_t> line_ends;  // in `text`, one per line
    std::vector<Piece> pieces;
    unsigned long last_number = 0;  // of the line added last
    std::vector<PieceOutput> outputs;  // one per piece, kept for the next batch
    std::vector<PieceState> states;
    // Taken by every worker: apart from what the workers only read.
    alignas(64) std::atomic<std::size_t> next_piece{0};
    std::atomic<bool> stopping{false};
    std::exception_ptr failure;  // of the first failed piece in order of the lines
    std::size_t failed_piece = 0;

    void Prepare();
    void Clear() noexcept;
    // The bytes its buffers take, the results of its lines included.
    std::size_t Footprint() const;
    // The pieces whose results are complete, in order, and the one that
    // failed part-way after them.
    std::size_t Ready() const;
  };
  struct Pool;

  template <typename Emit>
  void EmitAndClear(Batch& batch, Emit& emit) {
    const Forget forget{batch};
    const std::size_t ready = batch.Ready();
    for (std::size_t piece = 0; piece < ready; ++piece) emit(batch.outputs[piece].lines);
    if (batch.failure) std::rethrow_exception(batch.failure);
  }
  struct Forget {
    Batch& batch;
    ~Forget() { batch.Clear(); }
  };

  Batch* Other(Batch* batch) { return batch == &batches_[0] ? &batches_[1] : &batches_[0]; }
  void Unstage();
  void ConvertHere(Batch& batch);
  void Launch(Batch& batch);
  Batch* WaitForInFlight();
  void FitWorkers(const Batch& converted);
  void StartWorkers(std::size_t wanted);
  static void RunWorker(void* worker);
  void WorkerLoop(LineConverter& converter);
  void ConvertClaimedPieces(LineConverter& converter, Batch& batch);
  void ConvertPiece(LineConverter& converter, Batch& batch, std::size_t piece);

  ConversionSettings settings_;
  unsigned workers_;
  BatchLimits limits_;
  std::array<Batch, 2> batches_;
  Batch* filling_ = &batches_[0];
  Batch* in_flight_ = nullptr;  // handed to the workers, results not yet taken
  // The lines of the piece being filled, moved into the batch in one go when
  // the piece is complete. The workers read a batch's memory, so writing it
  // line by line waits on their caches again and again; this stays with the
  // calling thread.
  std::string staged_text_;
  std::vector<std::size_t> staged_ends_;  // in staged_text_
  // One converter per worker, the calling thread's first.
  std::vector<std::unique_ptr<Worker>> converters_;
  unsigned threads_started_ = 0;
  // Under a limit of the address space the first batch of several pieces is
  // converted on the calling thread alone, and the workers are then held to
  // the number that fit in what is left beside a second such batch.
  bool fitted_;
  std::unique_ptr<Pool> pool_;
};

}  // namespace quorvantel::scripting
