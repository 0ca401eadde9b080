#pragma once
// Writing every byte to a descriptor that may be non-blocking.

#include <unistd.h>

#include <cerrno>
#include <string_view>

namespace quorvantel::testing {

// Writes all of `bytes`, waiting out a full buffer; false when the other
// side is gone.
inline bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
      return false;
    }
  }
  return true;
}

}  // namespace quorvantel::testing
