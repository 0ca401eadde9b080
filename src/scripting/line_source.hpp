#pragma once
// Lines of a stream, read in large blocks, for the batch form of the
// command line. Before a read that would have to wait for more input, a
// caller-supplied action runs, so that results already produced can be
// flushed while the writer of the input is still at work.
//
// A descriptor left non-blocking by the parent is waited on (poll) when it
// has nothing, as a blocking one would be; its flags are not changed.
//
// Memory stays bounded whatever the input: a line longer than the limit is
// read past without being held, and only its length is reported.

#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

namespace quorvantel::scripting {

// The longest line a batch takes, in bytes without its line feed and the one
// carriage return before it. A date needs far fewer.
inline constexpr std::size_t kLongestLine = 64 * 1024;

struct InputLine {
  std::string_view text;     // the line; empty when it is too long
  std::uint64_t length = 0;  // its length in bytes, also when it is too long
  bool too_long = false;
};

class LineSource {
 public:
  using BeforeWait = void (*)(void* context);

  // Reads `in` through its file descriptor (streams without one, such as
  // in-memory streams, are read with fread and never wait). Lines longer
  // than `longest_line` bytes are reported as too long.
  LineSource(std::FILE* in, BeforeWait before_wait, void* context,
             std::size_t longest_line = kLongestLine);

  // The next line without its line feed and without one carriage return
  // before it; a last line without a line feed counts as a line. The text is
  // valid until the next call. False at the end of the input.
  bool Next(InputLine& line);

  // True when reading stopped because of a read error rather than the end;
  // error() is then the system's error number (0 when it gave none).
  bool failed() const { return failed_; }
  int error() const { return error_; }

 private:
  bool Fill();
  bool WouldWait() const;
  bool AwaitInput() const;
  bool SkipRestOfLine(InputLine& line);
  void Give(InputLine& line, const char* text, std::size_t length);

  std::FILE* in_;
  int descriptor_;
  BeforeWait before_wait_;
  void* context_;
  std::size_t longest_line_;
  std::vector<char> buffer_;  // never grows: a line and a block fit
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  std::size_t scanned_ = 0;  // bytes of the pending text known to hold no line feed
  // While a line too long to keep is read past: its bytes so far, and its
  // last byte (a carriage return there is not counted).
  std::uint64_t skipped_ = 0;
  char last_skipped_ = 0;
  bool at_end_ = false;
  bool failed_ = false;
  int error_ = 0;
};

}  // namespace quorvantel::scripting
