#pragma once
// A batch of input lines converted on several threads at once, each with a
// converter (and so a calendar) of its own; the results come back in the
// order of the lines.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "scripting/line_conversion.hpp"

namespace quorvantel::scripting {

class ParallelBatch {
 public:
  // Up to `threads` converters work on one batch.
  ParallelBatch(Direction direction, unsigned threads);

  // Keeps a copy of the line, numbered `line_number`.
  void Add(std::string_view line, unsigned long line_number);
  std::size_t size() const { return lines_.size(); }

  // Converts the lines kept so far, then forgets them. Slices of the results
  // are handed to `emit` in order of the lines.
  template <typename Emit>
  void ConvertAll(Emit&& emit) {
    ConvertSlices();
    for (std::size_t slice = 0; slice < used_slices_; ++slice) emit(outputs_[slice]);
    lines_.clear();
    text_.clear();
  }

 private:
  struct Line {
    std::size_t offset;
    std::size_t length;
    unsigned long number;
  };

  void ConvertSlices();
  void ConvertSlice(std::size_t slice, std::size_t first, std::size_t last);

  Direction direction_;
  unsigned threads_;
  std::string text_;
  std::vector<Line> lines_;
  std::vector<std::unique_ptr<LineConverter>> converters_;
  std::vector<ConvertedLines> outputs_;
  std::size_t used_slices_ = 0;
};

}  // namespace quorvantel::scripting
