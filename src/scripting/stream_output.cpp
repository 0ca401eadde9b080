/*
 * Writes byte strings whole to a C stream, going past its buffer to the descriptor when it has
 * one, and builds the program's one-line messages on top of that. Interrupted, partial and
 * would-block writes are carried on until every byte is out or a real error stops them. A failure
 * hands back an error number, which SystemReason turns into text; 0 stands for a failure that left
 * no number.
 */
#include "scripting/stream_output.hpp"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/error_messages.hpp"
#include "engine/fault.hpp"

namespace quorvantel::scripting {

namespace {

constexpr std::string_view kProgram = "quorvantel";

// Waits until `descriptor` takes more bytes; false with the error number in
// `error` when it never will.
bool AwaitRoom(int descriptor, int& error) {
  pollfd request{descriptor, POLLOUT, 0};
  for (;;) {
    const int ready = poll(&request, 1, -1);
    if (ready > 0) break;
    if (ready < 0 && errno != EINTR) {
      error = errno;
      return false;
    }
  }
  // poll counts a descriptor that is not open as ready rather than failing, so errno holds nothing
  // useful and the number is set here.
  if ((request.revents & POLLNVAL) != 0) {
    error = EBADF;
    return false;
  }
  // A hang-up or an error is left to the next write, which names it.
  return true;
}

bool WriteToDescriptor(int descriptor, std::string_view bytes, int& error) {
  while (!bytes.empty()) {
    const ssize_t written = write(descriptor, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (!AwaitRoom(descriptor, error)) return false;
      continue;
    }
    // A write that takes 0 of the remaining bytes sets no errno; giving up here keeps the loop
    // from spinning.
    error = written < 0 ? errno : 0;
    return false;
  }
  return true;
}

}  // namespace

bool WriteWhole(std::FILE* stream, std::string_view bytes, int& error) {
  error = 0;
  const int descriptor = fileno(stream);
  if (descriptor >= 0) {
    // Nothing is written through the C library's buffer, but should anything
    // be there it goes first.
    errno = 0;
    if (std::fflush(stream) != 0) {
      error = errno;
      return false;
    }
    return WriteToDescriptor(descriptor, bytes, error);
  }
  // Cleared first so that a failure that sets no errno yields 0, not a stale number.
  errno = 0;
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), stream) != bytes.size()) {
    error = errno;
    return false;
  }
  errno = 0;
  if (std::fflush(stream) != 0) {
    error = errno;
    return false;
  }
  return true;
}

std::string_view SystemReason(int number) {
  if (number == 0) return MessageText(error::kDeviceIoError);
  return std::strerror(number);
}

void WriteMessage(std::FILE* err, std::initializer_list<std::string_view> parts) {
  char line[1024];
  std::size_t used = 0;
  int ignored = 0;
  const auto put = [&](std::string_view part) {
    while (!part.empty()) {
      // Flushed only when more bytes follow, so a message of up to 1024 bytes, line feed included,
      // goes out in one WriteWhole call; one of 1500 goes as 1024 and 476.
      if (used == sizeof line) {
        WriteWhole(err, {line, used}, ignored);
        used = 0;
      }
      const std::size_t size = std::min(part.size(), sizeof line - used);
      std::memcpy(line + used, part.data(), size);
      used += size;
      part.remove_prefix(size);
    }
  };
  put(kProgram);
  put(": ");
  for (const std::string_view part : parts) put(part);
  put("\n");
  WriteWhole(err, {line, used}, ignored);
}

}  // namespace quorvantel::scripting
