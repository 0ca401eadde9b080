#pragma once
// The scripting forms of the program, run when it is given arguments:
//   quorvantel DATE...                 Miladi dates to convert
//   quorvantel -                       Miladi dates read from standard input
//   quorvantel --from-hegira DATE...   Miladi dates of Hegira dates ("-" too)
//   quorvantel --help | --version
// Every converted date gives one output line made of the texts the form
// shows: the Miladi date, a tab, the weekday name, a tab, the Hegira date.

#include <cstdio>

#include "scripting/line_source.hpp"
#include "scripting/parallel_batch.hpp"

namespace quorvantel::scripting {

inline constexpr int kStatusConverted = 0;   // every date converted
inline constexpr int kStatusSomeFailed = 1;  // at least one date did not
inline constexpr int kStatusUsageError = 2;  // the arguments are not understood

// Runs the command line `argv[1..argc-1]` and returns the exit status. Input
// named "-" is read from `in`, results go to `out`, messages to `err`.
// Standard input is read through its file descriptor in large blocks; output
// is buffered and flushed at the end and whenever reading would wait.
int RunCommandLine(int argc, char** argv, std::FILE* in, std::FILE* out, std::FILE* err);

// For a command line started with standard output closed: one line on `err`
// says so, and the status is kStatusSomeFailed. Nothing is run, since every
// result would be lost.
int RefuseClosedOutput(std::FILE* err);

// How standard input is read and converted. The defaults are the program's;
// tests and fuzz targets choose small bounds and a number of workers. The
// output bytes are the same for every choice (as long as the lines are
// within `longest_line`).
struct BatchSettings {
  unsigned workers = 0;  // threads converting a batch; 0: one per usable processor
  std::size_t longest_line = kLongestLine;
  BatchLimits limits;
  const char* icu_library = nullptr;  // where ICU is loaded from; nullptr: kIcuLibrary
};

int RunCommandLine(int argc, char** argv, std::FILE* in, std::FILE* out, std::FILE* err,
                   const BatchSettings& settings);

}  // namespace quorvantel::scripting
