"""Miladi (Gregorian) dates to Hegira dates and back, as the quorvantel
program converts them, one date at a time or NumPy arrays in one call.

The Miladi calendar is the program's: Julian before 15 October 1582 and
Gregorian from it, no year 0. A ``datetime.date`` or ``numpy.datetime64``
is a day of the proleptic Gregorian calendar, as Python means it, and is
taken as that day.
"""

from __future__ import annotations

import datetime as _datetime
from typing import NamedTuple

import numpy as _np

from . import _core

__all__ = ["HegiraRecord", "CalendarInfo", "HegiraArrays", "to_hegira", "from_hegira",
           "to_hegira_array", "calendars", "name_sets"]

_EPOCH_ORDINAL = _datetime.date(1970, 1, 1).toordinal()

_OPTIONS_DOC = """
    calendar: the Hegira calendar, as --calendar NAME: "quorvantel" (the
        default, this program's reckoning) or another of calendars().
    names: the month and weekday names, as --names NAMES: "form", "latin"
        (the default here) or "arabic".
    adjust: as --adjust N, shift the Hegira calendar by N days, -3 to 3
        (1: a month that begins a day later).
    lenient: as --lenient, read the date as the form does: any numbers,
        rolled over; otherwise only real days in the calendar's sound years.
    after_sunset: as --after-sunset, the Hegira day begins at sunset: a
        Miladi day is its evening, with the Hegira date of the day after;
        a Hegira date gives the Miladi day on whose evening it begins.
    Raises ValueError with the command line's reason when it refuses the
    date."""


class HegiraRecord(NamedTuple):
    """One conversion: the Miladi and the Hegira date, the weekday (1 Sunday
    to 7 Saturday) and its name, the Hegira month's name, the calendar."""
    miladi_day: int
    miladi_month: int
    miladi_year: int
    hegira_day: int
    hegira_month: int
    hegira_year: int
    weekday: int
    weekday_name: str
    month_name: str
    calendar: str


class CalendarInfo(NamedTuple):
    """An entry of the table of calendars: the Miladi years it converts at
    all and those where its results are sound (taken unless lenient)."""
    name: str
    about: str
    first_year: int
    last_year: int
    first_sound_year: int
    last_sound_year: int


class HegiraArrays(NamedTuple):
    """The result of to_hegira_array: Hegira day, month, year and weekday
    number (0 where not valid), whether each date converted, and why not."""
    day: _np.ndarray
    month: _np.ndarray
    year: _np.ndarray
    weekday: _np.ndarray
    valid: _np.ndarray
    reason_index: _np.ndarray
    reason_texts: tuple

    def reasons(self) -> _np.ndarray:
        """The refusal reason of each date (None where valid), as objects."""
        texts = _np.array(list(self.reason_texts) + [None], dtype=object)
        return texts[self.reason_index]


def _miladi_fields(day, month, year):
    if isinstance(day, _datetime.date):
        if month is not None or year is not None:
            raise TypeError("a datetime.date is the whole Miladi date")
        days, months, years = _core.dates_of_counts(
            _np.array([day.toordinal() - _EPOCH_ORDINAL]))
        return int(days[0]), int(months[0]), int(years[0])
    if month is None or year is None:
        raise TypeError("day, month and year are needed")
    return day, month, year


def to_hegira(day, month=None, year=None, *, calendar: str = "quorvantel",
              names: str = "latin", adjust: int = 0, lenient: bool = False,
              after_sunset: bool = False) -> HegiraRecord:
    return HegiraRecord(*_core.to_hegira(*_miladi_fields(day, month, year), calendar, names,
                                         adjust, lenient, after_sunset))


to_hegira.__doc__ = """The Hegira date of a Miladi date: to_hegira(day, month, year) or
    to_hegira(datetime.date), as the command line converts DATE.
""" + _OPTIONS_DOC


def from_hegira(day: int, month: int, year: int, *, calendar: str = "quorvantel",
                names: str = "latin", adjust: int = 0, lenient: bool = False,
                after_sunset: bool = False) -> list:
    return [HegiraRecord(*record) for record in
            _core.from_hegira(day, month, year, calendar, names, adjust, lenient, after_sunset)]


from_hegira.__doc__ = """Every Miladi date of a Hegira date, earliest first, as the command
    line's --from-hegira gives them (near a month's end a Hegira date can
    have two days, or none: then ValueError).
""" + _OPTIONS_DOC


def to_hegira_array(days, months=None, years=None, *, calendar: str = "quorvantel",
                    adjust: int = 0, lenient: bool = False, after_sunset: bool = False,
                    threads: int = 1) -> HegiraArrays:
    if months is None and years is None:
        counts = _np.asarray(days)
        if counts.dtype.kind != "M":
            raise TypeError("one array must be of datetime64")
        counts = counts.astype("datetime64[D]").astype(_np.int64)
        days, months, years = _core.dates_of_counts(counts.ravel())
    elif months is None or years is None:
        raise TypeError("days, months and years are needed")
    result = _core.to_hegira_arrays(_np.asarray(days).ravel(), _np.asarray(months).ravel(),
                                    _np.asarray(years).ravel(), calendar, adjust, lenient,
                                    after_sunset, threads)
    return HegiraArrays(*result[:6], tuple(result[6]))


to_hegira_array.__doc__ = """The Hegira dates of arrays of Miladi dates in one call, the GIL
    released, on up to `threads` threads: to_hegira_array(days, months,
    years) of integer arrays, or to_hegira_array(dates) of one datetime64
    array. A refused date is not valid; its reason is in reasons(), and
    reason_texts lists the reasons in the order they first occur. The
    results are the same on any number of threads. A thread is taken for
    each 8192 dates at most, and no more than the processors this thread
    may run on; the helper threads are kept for the next call.
""" + _OPTIONS_DOC.replace("    names: the month and weekday names, as --names NAMES: \"form\", \"latin\"\n        (the default here) or \"arabic\".\n", "")


def calendars() -> list:
    """The table of calendars, the default first."""
    return [CalendarInfo(*entry) for entry in _core.calendars()]


def name_sets() -> list:
    """The sets of month and weekday names that names= takes."""
    return list(_core.name_sets())
