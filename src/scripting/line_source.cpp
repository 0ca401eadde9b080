#include "scripting/line_source.hpp"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace quorvantel::scripting {

namespace {
constexpr std::size_t kBlockSize = 1 << 16;
}

// The buffer holds the longest line with its carriage return and line feed
// and one block more, so that every read has room for a block (or, with a
// short limit, for as many bytes as the limit).
LineSource::LineSource(std::FILE* in, BeforeWait before_wait, void* context,
                       std::size_t longest_line)
    : in_(in),
      descriptor_(fileno(in)),
      before_wait_(before_wait),
      context_(context),
      longest_line_(longest_line),
      buffer_(longest_line + 2 + std::clamp<std::size_t>(longest_line, 1, kBlockSize)) {}

bool LineSource::WouldWait() const {
  pollfd request{descriptor_, POLLIN, 0};
  int ready;
  do {
    ready = poll(&request, 1, 0);
  } while (ready < 0 && errno == EINTR);
  // An error or a hang-up is reported by the read itself; only "nothing there
  // yet" means waiting.
  return ready == 0;
}

bool LineSource::AwaitInput() const {
  pollfd request{descriptor_, POLLIN, 0};
  int ready;
  do {
    ready = poll(&request, 1, -1);
  } while (ready < 0 && errno == EINTR);
  return ready > 0;
}

bool LineSource::Fill() {
  if (begin_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  char* const space = buffer_.data() + end_;
  const std::size_t room = buffer_.size() - end_;

  if (descriptor_ < 0) {
    errno = 0;
    const std::size_t got = std::fread(space, 1, room, in_);
    if (got == 0) {
      at_end_ = true;
      failed_ = std::ferror(in_) != 0;
      if (failed_) error_ = errno;
      return false;
    }
    end_ += got;
    return true;
  }

  bool waited_for = WouldWait();
  if (waited_for) before_wait_(context_);
  ssize_t got;
  for (;;) {
    got = read(descriptor_, space, room);
    if (got >= 0) break;
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) break;
    // A descriptor the parent left non-blocking: waited on as a blocking
    // one would be, its flags left as they are.
    if (!waited_for) before_wait_(context_);
    waited_for = true;
    if (!AwaitInput()) break;
  }
  if (got <= 0) {
    at_end_ = true;
    failed_ = got < 0;
    if (failed_) error_ = errno;
    return false;
  }
  end_ += static_cast<std::size_t>(got);
  return true;
}

void LineSource::Give(InputLine& line, const char* text, std::size_t length) {
  if (length > 0 && text[length - 1] == '\r') --length;
  line.length = length;
  line.too_long = length > longest_line_;
  line.text = line.too_long ? std::string_view() : std::string_view(text, length);
}

// Reads on to the end of the line being skipped, keeping nothing of it.
bool LineSource::SkipRestOfLine(InputLine& line) {
  for (;;) {
    const char* const pending = buffer_.data() + begin_;
    const std::size_t size = end_ - begin_;
    const void* const feed = std::memchr(pending, '\n', size);
    const std::size_t part =
        feed != nullptr ? static_cast<std::size_t>(static_cast<const char*>(feed) - pending) : size;
    skipped_ += part;
    if (part > 0) last_skipped_ = pending[part - 1];
    if (feed != nullptr) {
      begin_ += part + 1;
      break;
    }
    begin_ = end_ = 0;
    if (at_end_ || !Fill()) break;
  }
  line.text = std::string_view();
  line.length = skipped_ - (last_skipped_ == '\r' ? 1 : 0);
  line.too_long = true;
  return true;
}

bool LineSource::Next(InputLine& line) {
  for (;;) {
    const char* const pending = buffer_.data() + begin_;
    const std::size_t size = end_ - begin_;
    const void* const feed = std::memchr(pending + scanned_, '\n', size - scanned_);
    if (feed != nullptr) {
      const std::size_t length = static_cast<std::size_t>(static_cast<const char*>(feed) - pending);
      Give(line, pending, length);
      begin_ += length + 1;
      scanned_ = 0;
      return true;
    }
    scanned_ = size;
    // More than the longest line and a carriage return, and no line feed
    // yet: too long whatever follows, so the rest is only counted.
    if (size > longest_line_ + 1) {
      skipped_ = size;
      last_skipped_ = pending[size - 1];
      begin_ = end_ = scanned_ = 0;
      return SkipRestOfLine(line);
    }
    if (at_end_ || !Fill()) {
      if (begin_ == end_) return false;
      Give(line, buffer_.data() + begin_, end_ - begin_);
      begin_ = end_;
      scanned_ = 0;
      return true;
    }
  }
}

}  // namespace quorvantel::scripting
