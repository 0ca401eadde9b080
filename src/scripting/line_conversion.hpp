#pragma once
// Converting the DATEs of the scripting forms one by one into result lines
// and messages, kept in order so that they can be written out later, and by
// several converters side by side.

#include <string>
#include <string_view>
#include <vector>

#include "engine/conversion.hpp"
#include "formats/output_format.hpp"

namespace quorvantel::scripting {

enum class Direction { kToHegira, kFromHegira };

// Result lines, and the messages for DATEs that did not convert, each message
// placed at the length the results had when it arose.
struct ConvertedLines {
  struct Message {
    std::size_t at;
    std::string text;  // without the program name and the line feed
  };
  std::string results;
  std::vector<Message> messages;

  void Clear() {
    results.clear();
    messages.clear();
  }
};

// Results are written in `format`, which must outlive the converter.
class LineConverter {
 public:
  explicit LineConverter(Direction direction,
                         const formats::OutputFormat& format = formats::DefaultOutputFormat());

  // Converts one DATE; `line_number` names the line of standard input in a
  // message, 0 marks a command-line argument.
  void Convert(std::string_view text, unsigned long line_number, ConvertedLines& into);

 private:
  void Refuse(std::string_view text, unsigned long line_number, std::string_view reason,
              ConvertedLines& into);

  Direction direction_;
  const formats::OutputFormat* format_;
  engine::Converter converter_;
  std::string matches_;
};

}  // namespace quorvantel::scripting
