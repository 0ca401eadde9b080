// The extension module quorvantel._core: the scripting form's conversions
// (scripting/line_conversion.hpp) over the table of calendars, one date at
// a time and over NumPy arrays. Every rule, name and message is the
// library's; the Python package around it (quorvantel/) only shapes
// arguments and results.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/civil_days.hpp"
#include "formats/names.hpp"
#include "python/array_conversion.hpp"
#include "scripting/hegira_calendar.hpp"
#include "scripting/line_conversion.hpp"

namespace py = pybind11;

namespace quorvantel::python {

namespace {

// The arguments common to one date and to arrays, gathered so that Settings checks them in one
// place. Convert and ConvertArrays fill the struct by position, and an int and two bools convert
// into each other silently, so the order of the fields must match theirs.
struct Options {
  std::string calendar;
  int adjust;
  bool lenient;
  bool after_sunset;
};

// The settings of the command line's --calendar, --adjust, --lenient and
// --after-sunset.
scripting::ConversionSettings Settings(scripting::Direction direction, const Options& options) {
  scripting::ConversionSettings settings(direction);
  settings.calendar = scripting::FindCalendar(options.calendar);
  // An unknown name has to stop here: CalendarConversion reads a null calendar as the default one,
  // so a misspelt name passed on would be converted by another calendar without a word.
  if (settings.calendar == nullptr) {
    throw py::value_error("no calendar \"" + options.calendar + "\"");
  }
  if (options.adjust < -scripting::kMostAdjust || options.adjust > scripting::kMostAdjust) {
    throw py::value_error("adjust must be between -" + std::to_string(scripting::kMostAdjust) +
                          " and " + std::to_string(scripting::kMostAdjust));
  }
  settings.adjust = options.adjust;
  settings.lenient = options.lenient;
  settings.after_sunset = options.after_sunset;
  return settings;
}

const formats::NameSet& Names(const std::string& name) {
  const formats::NameSet* names = formats::FindNameSet(name);
  if (names == nullptr) throw py::value_error("no set of names \"" + name + "\"");
  return *names;
}

// A converter that cannot work says so through problem() rather than by throwing. Here that
// becomes Python's RuntimeError, apart from the ValueError that a bad argument or a refused date
// gives. It is called before the converter is used.
void CheckProblem(const scripting::LineConverter& converter) {
  const std::string problem = converter.problem();
  if (!problem.empty()) throw std::runtime_error(problem);
}

// The order of the tuple is what Python unpacks by position: Miladi day, month, year, Hegira day,
// month, year, weekday number, weekday name, month name, calendar. The weekday and month are named
// from the set asked for, and the numbers lose their Real type, since Python expects ints.
py::tuple Record(const engine::Conversion& conversion, const formats::NameSet& names,
                 const std::string& calendar) {
  const auto whole = [](engine::Real value) { return static_cast<long long>(value); };
  return py::make_tuple(whole(conversion.miladi.day), whole(conversion.miladi.month),
                        whole(conversion.miladi.year), whole(conversion.hegira.day),
                        whole(conversion.hegira.month), whole(conversion.hegira.year),
                        static_cast<int>(conversion.weekday),
                        std::string(formats::WeekdayName(names, conversion.weekday)),
                        std::string(formats::MonthName(names, conversion.hegira)), calendar);
}

engine::DateTriple Triple(long long day, long long month, long long year) {
  return {static_cast<engine::Real>(day), static_cast<engine::Real>(month),
          static_cast<engine::Real>(year)};
}

// One date, start to end: the names and settings are looked up first, so a wrong argument is
// reported before a converter is made. The converter lives for this call only.
std::vector<py::tuple> Convert(scripting::Direction direction, long long day, long long month,
                               long long year, const std::string& calendar,
                               const std::string& names, int adjust, bool lenient,
                               bool after_sunset) {
  const Options options{calendar, adjust, lenient, after_sunset};
  const formats::NameSet& name_set = Names(names);
  scripting::LineConverter converter(Settings(direction, options));
  CheckProblem(converter);
  std::vector<engine::Conversion> found;
  const std::string reason = converter.Convert(Triple(day, month, year), found);
  // An empty reason means success. Otherwise the text is the refusal itself and goes to Python
  // unchanged as the ValueError's message.
  if (!reason.empty()) throw py::value_error(reason);
  std::vector<py::tuple> records;
  for (const engine::Conversion& conversion : found) {
    records.push_back(Record(conversion, name_set, calendar));
  }
  return records;
}

// The Miladi date of each day count (days from 1 January 1970, as
// datetime64[D] counts them): the program's calendar, Julian before the
// reform.
py::tuple DatesOfCounts(const py::array_t<std::int64_t, py::array::c_style | py::array::forcecast>& counts) {
  // size() counts the elements of all dimensions and c_style lays them out in a row, so a 2 by 3
  // array comes back as three flat arrays of six.
  const auto size = static_cast<py::ssize_t>(counts.size());
  py::array_t<std::int64_t> days(size), months(size), years(size);
  // The bare pointers are taken while the GIL is held, because the converting loop runs without it
  // and may not touch a Python object.
  const std::int64_t* in = counts.data();
  std::int64_t* d = days.mutable_data();
  std::int64_t* m = months.mutable_data();
  std::int64_t* y = years.mutable_data();
  // Days beyond the years counted would wrap in the count's int.
  const std::int64_t first = engine::DaysFromMiladi({1, 1, engine::kFirstCivilYear});
  const std::int64_t last = engine::DaysFromMiladi({31, 12, engine::kLastCivilYear});
  // The counts are checked in a pass of their own, before the GIL is released, so the converting
  // loop has nothing to throw and its cast to int loses nothing. NumPy's NaT, the least 64-bit
  // integer, falls below `first` and is refused here as well.
  for (py::ssize_t i = 0; i < size; ++i) {
    if (in[i] < first || in[i] > last) {
      throw py::value_error("a day outside the years " + std::to_string(engine::kFirstCivilYear) +
                            " to " + std::to_string(engine::kLastCivilYear));
    }
  }
  {
    // Other Python threads may run during this loop. The end of the block takes the GIL back,
    // which make_tuple below needs.
    py::gil_scoped_release release;
    for (py::ssize_t i = 0; i < size; ++i) {
      const engine::CivilDate date = engine::MiladiFromDays(static_cast<int>(in[i]));
      d[i] = date.day;
      m[i] = date.month;
      y[i] = date.year;
    }
  }
  return py::make_tuple(days, months, years);
}

using IntArray = py::array_t<std::int64_t, py::array::c_style | py::array::forcecast>;

// Converts arrays of Miladi days, months and years towards the Hegira
// calendar on `threads` threads, the GIL released. Returns the Hegira day,
// month and year, the weekday number (1 Sunday to 7 Saturday), whether each
// converted, the index of each refusal's reason (-1 for none) and the
// reasons.
py::tuple ConvertArrays(const IntArray& days, const IntArray& months, const IntArray& years,
                        const std::string& calendar, int adjust, bool lenient, bool after_sunset,
                        int threads) {
  const auto size = static_cast<py::ssize_t>(days.size());
  // ConvertColumns is given one size for the three columns, so a shorter one would be read past
  // its end. The totals are compared, not the shapes.
  if (months.size() != size || years.size() != size) {
    throw py::value_error("days, months and years must have the same length");
  }
  const scripting::ConversionSettings settings =
      Settings(scripting::Direction::kToHegira, Options{calendar, adjust, lenient, after_sunset});
  {
    // Made and dropped only to raise a converter's problem as an exception here, with the GIL
    // held, before the results are allocated and the threads make converters of their own.
    scripting::LineConverter probe(settings);
    CheckProblem(probe);
  }
  // These arrays start with whatever was in their memory, so ConvertColumns must write each
  // element, the zeros of refused dates included.
  py::array_t<std::int32_t> hegira_day(size), hegira_month(size), hegira_year(size);
  py::array_t<std::int8_t> weekday(size);
  py::array_t<bool> valid(size);
  py::array_t<std::int32_t> reason_index(size);
  // `in` and `out` only borrow: the arrays they point into belong to this function and its caller
  // and must outlive the call below.
  const MiladiColumns in{days.data(), months.data(), years.data(), static_cast<std::size_t>(size)};
  const HegiraColumns out{hegira_day.mutable_data(),  hegira_month.mutable_data(),
                          hegira_year.mutable_data(), weekday.mutable_data(),
                          valid.mutable_data(),       reason_index.mutable_data()};
  // Plain C++ strings, so they can be filled without the GIL and become a Python list afterwards.
  // Dates refused for the same reason share one text: four dates that are converted, refused for
  // A, refused for B and refused for A give the indexes -1, 0, 1, 0 and the reasons A, B.
  std::vector<std::string> reasons;
  {
    py::gil_scoped_release release;
    reasons = ConvertColumns(settings, in, out, threads);
  }
  return py::make_tuple(hegira_day, hegira_month, hegira_year, weekday, valid, reason_index,
                        reasons);
}

// A row holds the name, the description and two ranges of years: `converted`, which a lenient
// conversion takes, then `sound`, which a strict one keeps to.
std::vector<py::tuple> CalendarTable() {
  std::vector<py::tuple> table;
  for (const scripting::CalendarEntry* entry : scripting::Calendars()) {
    table.push_back(py::make_tuple(std::string(entry->name), std::string(entry->about),
                                   entry->converted.first, entry->converted.last,
                                   entry->sound.first, entry->sound.last));
  }
  return table;
}

std::vector<std::string> NameSets() {
  std::vector<std::string> names;
  for (std::string_view name : formats::NameSetNames()) names.emplace_back(name);
  return names;
}

}  // namespace

}  // namespace quorvantel::python

// The name _core must be that of the built module file, or Python's import does not find the
// module's entry point. No argument has a default here, so the caller passes them all.
PYBIND11_MODULE(_core, module) {
  using namespace quorvantel;
  module.doc() = "The conversions of quorvantel (see the package quorvantel).";
  module.def(
      "to_hegira",
      [](long long day, long long month, long long year, const std::string& calendar,
         const std::string& names, int adjust, bool lenient, bool after_sunset) {
        // front() relies on a successful conversion having found at least one date; a refusal has
        // already thrown inside Convert. The tuple is returned by value, so it outlives the
        // temporary vector.
        return python::Convert(scripting::Direction::kToHegira, day, month, year, calendar, names,
                               adjust, lenient, after_sunset)
            .front();
      },
      py::arg("day"), py::arg("month"), py::arg("year"), py::arg("calendar"), py::arg("names"),
      py::arg("adjust"), py::arg("lenient"), py::arg("after_sunset"));
  module.def(
      "from_hegira",
      [](long long day, long long month, long long year, const std::string& calendar,
         const std::string& names, int adjust, bool lenient, bool after_sunset) {
        // Towards the Miladi calendar the whole list goes back, however many days the converter
        // found.
        return python::Convert(scripting::Direction::kFromHegira, day, month, year, calendar, names,
                               adjust, lenient, after_sunset);
      },
      py::arg("day"), py::arg("month"), py::arg("year"), py::arg("calendar"), py::arg("names"),
      py::arg("adjust"), py::arg("lenient"), py::arg("after_sunset"));
  // There is no `names` argument: the arrays carry numbers only.
  module.def("to_hegira_arrays", &python::ConvertArrays, py::arg("days"), py::arg("months"),
             py::arg("years"), py::arg("calendar"), py::arg("adjust"), py::arg("lenient"),
             py::arg("after_sunset"), py::arg("threads"));
  module.def("dates_of_counts", &python::DatesOfCounts, py::arg("counts"));
  module.def("calendars", &python::CalendarTable);
  module.def("name_sets", &python::NameSets);
  // The same bounds that dates_of_counts enforces, so Python code can test or mention them without
  // a copy of its own.
  module.attr("first_civil_year") = engine::kFirstCivilYear;
  module.attr("last_civil_year") = engine::kLastCivilYear;
}
