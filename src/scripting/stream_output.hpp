#pragma once
// Writing the scripting form's results and messages. A stream with a file
// descriptor is written through it, so that a descriptor the parent left
// non-blocking is waited on (poll) while it is full instead of failing, and
// its flags stay as they were; a stream without one (an in-memory stream)
// goes through the C library.

#include <cstdio>
#include <initializer_list>
#include <string_view>

namespace quorvantel::scripting {

// Writes all of `bytes` to `stream`; false with the system's error number in
// `error` (0 when it gave none) when that fails. Does not allocate.
bool WriteWhole(std::FILE* stream, std::string_view bytes, int& error);

// The system's words for an error number, or the program's own when the
// failing call gave none.
std::string_view SystemReason(int number);

// Writes "quorvantel: ", the parts and a line feed, in one write when the
// message is of the usual size. Does not allocate, so that it works when
// memory has run out.
void WriteMessage(std::FILE* err, std::initializer_list<std::string_view> parts);

}  // namespace quorvantel::scripting
