#pragma once
// The output formats of the scripting form: each turns one conversion into
// its record of the output. A new format is a file of its own that defines
// the format's function, and one line in output_formats.inc.

#include <string>
#include <string_view>
#include <vector>

#include "engine/conversion.hpp"

namespace quorvantel::formats {

class OutputFormat {
 public:
  virtual ~OutputFormat() = default;

  // Appends the record of `conversion` to `out`: all of it, or nothing when
  // making it ends in a fault. Called from several threads at once.
  virtual void Append(const engine::Conversion& conversion, std::string& out) const = 0;
};

// The function of each format, one per line of output_formats.inc.
#define QV_OUTPUT_FORMAT(name, function) const OutputFormat& function();
#include "formats/output_formats.inc"
#undef QV_OUTPUT_FORMAT

// The format of that name, or nullptr when there is none.
const OutputFormat* FindOutputFormat(std::string_view name);

// The names of the formats, in the order of output_formats.inc.
std::vector<std::string_view> OutputFormatNames();

// The format of the output when none is named: "text".
const OutputFormat& DefaultOutputFormat();

}  // namespace quorvantel::formats
