// Copies standard input to standard output line by line, reading and
// writing as peer_icu_lines does: the floor under any program that reads
// date lines and prints a line for each, for scripts/bench_cli.sh.

#include <sys/types.h>

#include <cstdio>
#include <cstdlib>

int main() {
  static char output_buffer[1 << 16];
  std::setvbuf(stdout, output_buffer, _IOFBF, sizeof output_buffer);
  char* line = nullptr;
  std::size_t capacity = 0;
  ssize_t length = 0;
  while ((length = getline(&line, &capacity, stdin)) >= 0) {
    std::fwrite(line, 1, static_cast<std::size_t>(length), stdout);
  }
  std::free(line);
  return std::fflush(stdout) == 0 ? 0 : 1;
}
