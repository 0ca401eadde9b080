#include "scripting/line_source.hpp"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace quorvantel::scripting {

namespace {
constexpr std::size_t kBlockSize = 1 << 16;
}

LineSource::LineSource(std::FILE* in, BeforeWait before_wait, void* context)
    : in_(in),
      descriptor_(fileno(in)),
      before_wait_(before_wait),
      context_(context),
      buffer_(kBlockSize) {}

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

bool LineSource::Fill() {
  if (begin_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  if (end_ == buffer_.size()) buffer_.resize(buffer_.size() * 2);
  char* const space = buffer_.data() + end_;
  const std::size_t room = buffer_.size() - end_;

  if (descriptor_ < 0) {
    const std::size_t got = std::fread(space, 1, room, in_);
    if (got == 0) {
      at_end_ = true;
      failed_ = std::ferror(in_) != 0;
      return false;
    }
    end_ += got;
    return true;
  }

  if (WouldWait()) before_wait_(context_);
  ssize_t got;
  do {
    got = read(descriptor_, space, room);
  } while (got < 0 && errno == EINTR);
  if (got <= 0) {
    at_end_ = true;
    failed_ = got < 0;
    return false;
  }
  end_ += static_cast<std::size_t>(got);
  return true;
}

bool LineSource::Next(std::string_view& line) {
  std::size_t length = 0;
  std::size_t consumed = 0;
  for (;;) {
    const char* const pending = buffer_.data() + begin_;
    const std::size_t size = end_ - begin_;
    const void* const feed = std::memchr(pending + scanned_, '\n', size - scanned_);
    if (feed != nullptr) {
      length = static_cast<std::size_t>(static_cast<const char*>(feed) - pending);
      consumed = length + 1;
      break;
    }
    scanned_ = size;
    if (at_end_ || !Fill()) {
      if (begin_ == end_) return false;
      length = consumed = end_ - begin_;
      break;
    }
  }
  const char* const text = buffer_.data() + begin_;
  if (length > 0 && text[length - 1] == '\r') --length;
  line = std::string_view(text, length);
  begin_ += consumed;
  scanned_ = 0;
  return true;
}

}  // namespace quorvantel::scripting
