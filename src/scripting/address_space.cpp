/*
 * Finds the address space left by taking the process's size, read from Linux's /proc, from the
 * soft RLIMIT_AS limit, and can hold glibc's allocator to one arena. A figure that cannot be read
 * gives no answer rather than zero, which would mean that nothing is left.
 */
#include "scripting/address_space.hpp"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace quorvantel::scripting {
namespace {

std::optional<std::size_t> Limit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return std::nullopt;
  return static_cast<std::size_t>(limit.rlim_cur);
}

// The process's size in bytes, the first field of /proc/self/statm (pages).
std::optional<std::size_t> ProcessSize() {
  std::FILE* const statm = std::fopen("/proc/self/statm", "re");
  if (statm == nullptr) return std::nullopt;
  unsigned long pages = 0;
  const bool read = std::fscanf(statm, "%lu", &pages) == 1;
  std::fclose(statm);
  const long page_size = sysconf(_SC_PAGESIZE);
  if (!read || page_size <= 0) return std::nullopt;
  return static_cast<std::size_t>(pages) * static_cast<std::size_t>(page_size);
}

}  // namespace

bool AddressSpaceLimited() { return Limit().has_value(); }

std::optional<std::size_t> AddressSpaceLeft() {
  const std::optional<std::size_t> limit = Limit();
  if (!limit) return std::nullopt;
  const std::optional<std::size_t> size = ProcessSize();
  if (!size) return std::nullopt;
  // The limit can be lowered below what the process already holds; the unsigned difference would
  // then wrap to a huge number.
  return *size < *limit ? *limit - *size : 0;
}

void ShareOneAllocatorPool() {
#if defined(__GLIBC__)
  mallopt(M_ARENA_MAX, 1);
#endif
}

}  // namespace quorvantel::scripting
