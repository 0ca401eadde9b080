// Writes the table of the days out of step (scripting/out_of_step.hpp) as a
// C++ source file, walking every day of the range taken with the engine's
// own conversion, and the days --adjust reaches beyond it. The build runs it and compiles its
// output into the scripting layer.
//
// Usage: out_of_step_table_generator OUTPUT.cpp

#include <cstdio>
#include <vector>

#include "scripting/date_rules.hpp"
#include "scripting/out_of_step_walk.hpp"

namespace scripting = quorvantel::scripting;
namespace engine = quorvantel::engine;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: out_of_step_table_generator OUTPUT.cpp\n");
    return 2;
  }
  const std::vector<int> days =
      scripting::WalkOutOfStep(scripting::FirstDayWalked(), scripting::LastDayWalked());
  std::FILE* out = std::fopen(argv[1], "w");
  if (out == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  std::fprintf(out,
               "// Written by out_of_step_table_generator: the days out of step.\n"
               "#include \"scripting/out_of_step.hpp\"\n\n"
               "namespace quorvantel::scripting {\n\n"
               "namespace {\nconstexpr int kOutOfStep[] = {\n");
  for (const int day : days) std::fprintf(out, "    %d,\n", day);
  std::fprintf(out,
               "    0};\n}  // namespace\n\n"
               "std::span<const int> OutOfStepDays() {\n"
               "  return {kOutOfStep, %zu};\n}\n\n"
               "}  // namespace quorvantel::scripting\n",
               days.size());
  if (std::fclose(out) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
