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

// The same reading with every field read by the number grammar: what
// ReadDateFields's own path for plain lines is held to.
DateFieldsReading ReadDateFieldsByGrammar(std::string_view text);

// True, with the date, when the text is three fields of one to nine digits
// separated by "/" and nothing else: the lines ReadDateFields reads without
// the grammar, to the same values.
bool ReadPlainDateFields(std::string_view text, engine::DateTriple& date);

}  // namespace quorvantel::scripting
