#include "scripting/parallel_batch.hpp"

#include <algorithm>
#include <exception>
#include <thread>

namespace quorvantel::scripting {

namespace {
// Below this many lines a slice is not worth a thread of its own.
constexpr std::size_t kLinesPerThread = 2048;
}

ParallelBatch::ParallelBatch(Direction direction, unsigned threads)
    : direction_(direction), threads_(std::max(1u, threads)) {}

void ParallelBatch::Add(std::string_view line, unsigned long line_number) {
  lines_.push_back({text_.size(), line.size(), line_number});
  text_ += line;
}

void ParallelBatch::ConvertSlice(std::size_t slice, std::size_t first, std::size_t last) {
  LineConverter& converter = *converters_[slice];
  ConvertedLines& output = outputs_[slice];
  output.Clear();
  for (std::size_t index = first; index < last; ++index) {
    const Line& line = lines_[index];
    converter.Convert(std::string_view(text_).substr(line.offset, line.length), line.number,
                      output);
  }
}

void ParallelBatch::ConvertSlices() {
  const std::size_t count = lines_.size();
  const std::size_t slices =
      std::clamp<std::size_t>(count / kLinesPerThread, 1, threads_);
  while (converters_.size() < slices) {
    converters_.push_back(std::make_unique<LineConverter>(direction_));
  }
  outputs_.resize(std::max(outputs_.size(), slices));
  used_slices_ = slices;

  const auto bounds = [&](std::size_t slice) { return count * slice / slices; };
  std::vector<std::exception_ptr> failures(slices);
  std::vector<std::thread> helpers;
  for (std::size_t slice = 1; slice < slices; ++slice) {
    helpers.emplace_back([&, slice] {
      try {
        ConvertSlice(slice, bounds(slice), bounds(slice + 1));
      } catch (...) {
        failures[slice] = std::current_exception();
      }
    });
  }
  try {
    ConvertSlice(0, 0, bounds(1));
  } catch (...) {
    failures[0] = std::current_exception();
  }
  for (std::thread& helper : helpers) helper.join();
  for (const std::exception_ptr& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
}

}  // namespace quorvantel::scripting
