#pragma once
// Helper threads kept for the array conversions of the whole process, so
// that a call does not pay for starting and ending threads: tens of
// microseconds each, as long as converting a few thousand dates. One call at
// a time has them; a call that finds them taken starts threads of its own.
// After a fork the child makes helpers of its own.

#include <cstddef>

namespace quorvantel::python {

// Runs task(context, 0) on the calling thread and task(context, h) for h = 1
// to `helpers` on helper threads, and returns once every one has returned.
// A helper the system refuses is left out: the task copes with any number
// of its parts running, as a task whose parts claim the work does. The task
// throws nothing.
void RunWithHelpers(void (*task)(void* context, std::size_t part), void* context,
                    std::size_t helpers);

}  // namespace quorvantel::python
