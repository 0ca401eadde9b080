#pragma once
// Reading a date written as day/month/year, each field by the program's
// number grammar, as the scripting forms take it from an argument or a line.

#include <string_view>

#include "engine/date_triple.hpp"

namespace quorvantel::scripting {

struct DateFieldsReading {
  bool ok = false;
  engine::DateTriple date{};  // meaningful only when ok
  std::string_view reason;    // why the text is not a date, when not ok
};

// Exactly three fields separated by "/"; each field must read as one number
// as the form's entry would read it. The reasons are the words the form uses
// for a refused entry: "Overflow", "Type mismatch", or "Redo from start" for
// anything else that is not a date.
DateFieldsReading ReadDateFields(std::string_view text);

}  // namespace quorvantel::scripting
