#pragma once
// The address space the process may still take when it runs under a limit
// (ulimit -v, RLIMIT_AS), so that the batch form starts only the helper
// threads that fit in it.

#include <cstddef>
#include <optional>

namespace quorvantel::scripting {

// Whether the process's address space is limited.
bool AddressSpaceLimited();

// The bytes of address space left under the limit; nothing when there is no
// limit or the size of the process cannot be read.
std::optional<std::size_t> AddressSpaceLeft();

// Lets every thread allocate from the one pool of the C library's allocator,
// rather than each reserving a pool of its own (64 MiB of address space a
// thread). Takes effect only when called before the first helper thread
// allocates.
void ShareOneAllocatorPool();

}  // namespace quorvantel::scripting
