#pragma once
// Lines of a stream, read in large blocks, for the batch form of the
// command line. Before a read that would have to wait for more input, a
// caller-supplied action runs, so that results already produced can be
// flushed while the writer of the input is still at work.

#include <cstdio>
#include <string_view>
#include <vector>

namespace quorvantel::scripting {

class LineSource {
 public:
  using BeforeWait = void (*)(void* context);

  // Reads `in` through its file descriptor (streams without one, such as
  // in-memory streams, are read with fread and never wait).
  LineSource(std::FILE* in, BeforeWait before_wait, void* context);

  // The next line without its line feed and without one carriage return
  // before it; a last line without a line feed counts as a line. Valid until
  // the next call. False at the end of the input.
  bool Next(std::string_view& line);

  // True when reading stopped because of a read error rather than the end.
  bool failed() const { return failed_; }

 private:
  bool Fill();
  bool WouldWait() const;

  std::FILE* in_;
  int descriptor_;
  BeforeWait before_wait_;
  void* context_;
  std::vector<char> buffer_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  std::size_t scanned_ = 0;  // bytes of the pending text known to hold no line feed
  bool at_end_ = false;
  bool failed_ = false;
};

}  // namespace quorvantel::scripting
