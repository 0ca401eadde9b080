#pragma once
// Running the scripting form in the test's own process, with its standard
// input, output and error on temporary files.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "scripting/command_line.hpp"

namespace quorvantel::scripting {

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

inline std::string ReadAll(std::FILE* file) {
  std::rewind(file);
  std::string text;
  char block[4096];
  std::size_t got;
  while ((got = std::fread(block, 1, sizeof block, file)) > 0) text.append(block, got);
  return text;
}

// The argv of `arguments` (the program's name first), ending in a null
// pointer; it points into `arguments`, which must outlive it.
inline std::vector<char*> ArgvOf(std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  return argv;
}

// Called just before and just after the run itself, when the arguments and
// the files are made and their texts not yet read: a test that counts or
// fails allocations sees only those of the run.
struct AroundRun {
  void (*before)() = nullptr;
  void (*after)() = nullptr;
};

// Runs the command line with `input` as standard input, given through a real
// file (read through its descriptor) or an in-memory stream (no descriptor).
inline Outcome RunWith(std::vector<std::string> arguments, std::string_view input = {},
                       bool in_memory = false, const BatchSettings& settings = {},
                       AroundRun around = {}) {
  arguments.insert(arguments.begin(), "quorvantel");
  std::vector<char*> argv = ArgvOf(arguments);

  std::string memory(input);
  std::FILE* in;
  if (in_memory) {
    in = fmemopen(memory.data(), memory.size(), "r");
  } else {
    in = std::tmpfile();
    std::fwrite(input.data(), 1, input.size(), in);
    std::rewind(in);
  }
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  Outcome run;
  if (around.before != nullptr) around.before();
  run.status =
      RunCommandLine(static_cast<int>(arguments.size()), argv.data(), in, out, err, settings);
  if (around.after != nullptr) around.after();
  run.out = ReadAll(out);
  run.err = ReadAll(err);
  std::fclose(in);
  std::fclose(out);
  std::fclose(err);
  return run;
}

}  // namespace quorvantel::scripting
