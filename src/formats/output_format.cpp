/*
 * Finds output formats by name in a table expanded from output_formats.inc, whose order the list
 * of names keeps.
 */
#include "formats/output_format.hpp"

namespace quorvantel::formats {

namespace {

struct Entry {
  std::string_view name;
  // A function's address is a constant, so the table can be constexpr while a format is obtained
  // only when its name matches.
  const OutputFormat& (*format)();
};

constexpr Entry kFormats[] = {
#define QV_OUTPUT_FORMAT(name, function) Entry{name, &function},
#include "formats/output_formats.inc"
#undef QV_OUTPUT_FORMAT
};

}  // namespace

const OutputFormat* FindOutputFormat(std::string_view name) {
  for (const Entry& entry : kFormats) {
    if (entry.name == name) return &entry.format();
  }
  return nullptr;
}

std::vector<std::string_view> OutputFormatNames() {
  std::vector<std::string_view> names;
  for (const Entry& entry : kFormats) names.push_back(entry.name);
  return names;
}

const OutputFormat& DefaultOutputFormat() { return TextFormat(); }

}  // namespace quorvantel::formats
