"""The module's conversions equal the command line's, date for date."""

import datetime
import os
import select
import signal
import threading
import time

import numpy as np
import pytest
from hypothesis import given, settings
from hypothesis import strategies as st

import quorvantel
from conftest import iso_fields, proleptic_fields


def gregorian_days(first, last):
    dates = np.arange(np.datetime64(first), np.datetime64(last) + 1, dtype="datetime64[D]")
    years = dates.astype("datetime64[Y]").astype(np.int64) + 1970
    months = dates.astype("datetime64[M]").astype(np.int64) % 12 + 1
    days = (dates - dates.astype("datetime64[M]")).astype(np.int64) + 1
    return dates, days, months, years


def texts(days, months, years):
    return [f"{d}/{m}/{y}" for d, m, y in zip(days.tolist(), months.tolist(), years.tolist())]


def assert_arrays_match(result, rows):
    assert len(rows) == len(result.valid)
    reasons = result.reasons()
    for i, row in enumerate(rows):
        if row["error"]:
            assert not result.valid[i], row
            assert reasons[i] == row["error"]
        else:
            assert result.valid[i], (i, row, reasons[i])
            assert (result.year[i], result.month[i], result.day[i]) == iso_fields(row["hegira"])


def assert_record_matches(record, row):
    assert (record.hegira_year, record.hegira_month, record.hegira_day) == iso_fields(row["hegira"])
    assert record.weekday_name == row["weekday"]
    assert record.month_name == row["month"]


def test_every_day_1900_to_2100(command_line):
    dates, days, months, years = gregorian_days("1900-01-01", "2100-12-31")
    rows = command_line.convert(texts(days, months, years), "--names", "latin")
    assert_arrays_match(quorvantel.to_hegira_array(days, months, years), rows)
    assert_arrays_match(quorvantel.to_hegira_array(dates, threads=3), rows)
    for i in range(0, len(rows), 17):
        record = quorvantel.to_hegira(int(days[i]), int(months[i]), int(years[i]))
        assert_record_matches(record, rows[i])
        assert quorvantel.to_hegira(dates[i].item()) == record


def random_fields(count, seed):
    rng = np.random.default_rng(seed)
    return rng.integers(0, 33, count), rng.integers(0, 14, count), rng.integers(-20, 10020, count)


@pytest.mark.parametrize("options", [{}, {"adjust": 2}, {"adjust": -3}, {"lenient": True},
                                     {"after_sunset": True, "adjust": -3},
                                     {"after_sunset": True, "lenient": True}],
                         ids=["plain", "adjust2", "adjust-3", "lenient", "evening-adjust-3",
                              "evening-lenient"])
def test_random_fields_of_the_whole_range(command_line, options):
    """Refusals too: impossible days, year 0, years outside the range."""
    days, months, years = random_fields(20000, 23)
    args = ["--names", "latin"]
    if "adjust" in options:
        args += [f"--adjust={options['adjust']}"]
    if options.get("lenient"):
        args += ["--lenient"]
    if options.get("after_sunset"):
        args += ["--after-sunset"]
    rows = command_line.convert(texts(days, months, years), *args)
    result = quorvantel.to_hegira_array(days, months, years, threads=2, **options)
    assert_arrays_match(result, rows)
    assert result.valid.any()
    assert result.valid.all() == bool(options.get("lenient"))
    for i in range(0, len(rows), 97):
        call = lambda: quorvantel.to_hegira(int(days[i]), int(months[i]), int(years[i]),
                                            **options)
        if rows[i]["error"]:
            with pytest.raises(ValueError) as refused:
                call()
            assert str(refused.value) == rows[i]["error"]
        else:
            assert_record_matches(call(), rows[i])


def test_random_real_days_of_years_1_to_9999(command_line):
    rng = np.random.default_rng(5)
    first, last = np.datetime64("0001-01-03"), np.datetime64("9999-12-31")
    dates = first + rng.integers(0, (last - first).astype(np.int64), 20000).astype("timedelta64[D]")
    result = quorvantel.to_hegira_array(dates, lenient=True)
    assert result.valid.all()
    # The command line reads the program's calendar: give it the fields the
    # module made of each day.
    for i in range(0, 20000, 401):
        record = quorvantel.to_hegira(dates[i].item(), lenient=True)
        assert (record.hegira_day, record.hegira_month, record.hegira_year) == (
            result.day[i], result.month[i], result.year[i])
    fields = [quorvantel.to_hegira(d.item(), lenient=True) for d in dates[:2000]]
    rows = command_line.convert([f"{r.miladi_day}/{r.miladi_month}/{r.miladi_year}"
                                 for r in fields], "--names", "latin", "--lenient")
    for record, row in zip(fields, rows):
        assert_record_matches(record, row)


def refusals_in_a_block():
    """Real days with a block of impossible ones in the middle: only the
    threads that take that block refuse anything."""
    _, days, months, years = gregorian_days("1900-01-01", "2100-12-31")
    days = days.copy()
    days[40000:41000] = 32
    return days, months, years


@pytest.mark.parametrize("fields, options", [
    (lambda: random_fields(120000, 31), {}),
    (lambda: random_fields(120000, 37), {"adjust": -2}),
    (lambda: random_fields(120000, 39), {"after_sunset": True, "adjust": 1}),
    (refusals_in_a_block, {}),
], ids=["refusals-everywhere", "adjusted", "evenings", "refusals-in-a-block"])
def test_threads_give_the_same_arrays(fields, options):
    """The arrays, the reasons and their numbering are the same on any
    number of threads: the reasons are numbered in the order they occur."""
    days, months, years = fields()
    one = quorvantel.to_hegira_array(days, months, years, threads=1, **options)
    assert not one.valid.all() and one.valid.any()
    first_seen = [one.reason_index[i] for i in np.flatnonzero(~one.valid)]
    assert list(dict.fromkeys(first_seen)) == list(range(len(one.reason_texts)))
    for threads in (2, 5, 16):
        many = quorvantel.to_hegira_array(days, months, years, threads=threads, **options)
        for field in ("day", "month", "year", "weekday", "valid", "reason_index"):
            assert np.array_equal(getattr(many, field), getattr(one, field)), (threads, field)
            assert getattr(many, field).dtype == getattr(one, field).dtype
        assert many.reason_texts == one.reason_texts


def test_calls_on_several_python_threads_at_once():
    """Calls that overlap, the GIL released, share no state: each gives the
    arrays of a call alone."""
    days, months, years = random_fields(100000, 41)
    alone = quorvantel.to_hegira_array(days, months, years)
    results = [None] * 6

    def call(slot):
        results[slot] = quorvantel.to_hegira_array(days, months, years, threads=3)

    workers = [threading.Thread(target=call, args=(slot,)) for slot in range(len(results))]
    for worker in workers:
        worker.start()
    for worker in workers:
        worker.join(timeout=120)
        assert not worker.is_alive()
    for result in results:
        assert all(np.array_equal(a, b) for a, b in zip(result[:6], alone[:6]))
        assert result.reason_texts == alone.reason_texts


def test_threads_in_a_forked_child():
    """A child of a fork has none of its parent's threads: its threaded
    calls start their own instead of waiting for the parent's."""
    days, months, years = random_fields(60000, 43)
    parent = quorvantel.to_hegira_array(days, months, years, threads=4)
    readable, writable = os.pipe()
    child = os.fork()
    if child == 0:
        try:
            result = quorvantel.to_hegira_array(days, months, years, threads=4)
            os.write(writable, result.year.tobytes() + result.reason_index.tobytes())
        finally:
            os._exit(0)
    os.close(writable)
    received = b""
    expected = parent.year.nbytes + parent.reason_index.nbytes
    deadline = time.monotonic() + 120
    try:
        while len(received) < expected:
            ready, _, _ = select.select([readable], [], [], max(0.0, deadline - time.monotonic()))
            if not ready:
                break
            part = os.read(readable, 1 << 20)
            if not part:
                break
            received += part
    finally:
        os.close(readable)
        if len(received) < expected:
            os.kill(child, signal.SIGKILL)
        os.waitpid(child, 0)
    assert received == parent.year.tobytes() + parent.reason_index.tobytes()


@pytest.mark.parametrize("calendar", [entry.name for entry in quorvantel.calendars()])
def test_every_calendar(command_line, calendar):
    dates, days, months, years = gregorian_days("1880-01-01", "2180-12-31")
    days, months, years = days[::5], months[::5], years[::5]
    rows = command_line.convert(texts(days, months, years), "--names", "latin",
                                "--calendar", calendar)
    assert_arrays_match(quorvantel.to_hegira_array(days, months, years, calendar=calendar), rows)
    record = quorvantel.to_hegira(15, 3, 2024, calendar=calendar)
    assert record.calendar == calendar


def test_from_hegira(command_line):
    rng = np.random.default_rng(9)
    count = 3000
    hegira = list(zip(rng.integers(0, 32, count).tolist(), rng.integers(0, 14, count).tolist(),
                      rng.integers(870, 1340, count).tolist()))
    for adjust, evening in ((0, False), (1, False), (0, True), (-2, True)):
        dates = [f"{d}/{m}/{y}" for d, m, y in hegira]
        rows = command_line.convert(dates, "--from-hegira", "--names", "latin",
                                    f"--adjust={adjust}", *(["--after-sunset"] if evening else []))
        expected = []
        for d, m, y in hegira:
            try:
                expected.extend(quorvantel.from_hegira(d, m, y, adjust=adjust,
                                                       after_sunset=evening))
            except ValueError as refused:
                expected.append(str(refused))
        assert len(expected) == len(rows)
        for got, row in zip(expected, rows):
            if row["error"]:
                assert got == row["error"]
            else:
                assert (proleptic_fields(got.miladi_year, got.miladi_month, got.miladi_day)
                        == iso_fields(row["miladi"]))
                assert got.weekday_name == row["weekday"]


def test_python_dates_are_proleptic_gregorian(command_line):
    reform = datetime.date(1582, 10, 15)
    before = quorvantel.to_hegira(reform - datetime.timedelta(days=1))
    assert (before.miladi_day, before.miladi_month, before.miladi_year) == (4, 10, 1582)
    # The Julian calendar is two days behind in the first century.
    first = quorvantel.to_hegira(datetime.date(1, 1, 1), lenient=True)
    assert (first.miladi_day, first.miladi_month, first.miladi_year) == (3, 1, 1)
    [row] = command_line.convert(["4/10/1582"], "--names", "latin")
    assert_record_matches(before, row)
    array = quorvantel.to_hegira_array(np.array([reform - datetime.timedelta(days=1)],
                                                dtype="datetime64[D]"))
    assert (array.day[0], array.month[0], array.year[0]) == (
        before.hegira_day, before.hegira_month, before.hegira_year)


@pytest.mark.parametrize("call, message", [
    (lambda: quorvantel.to_hegira(1, 1, 2000, calendar="nonesuch"), "nonesuch"),
    (lambda: quorvantel.to_hegira(1, 1, 2000, names="nonesuch"), "nonesuch"),
    (lambda: quorvantel.to_hegira(1, 1, 2000, adjust=4), "adjust"),
    (lambda: quorvantel.to_hegira_array([1, 2], [1], [2000]), "same length"),
    (lambda: quorvantel.to_hegira_array(np.array([2**40], dtype="datetime64[D]")), "outside"),
])
def test_wrong_options(call, message):
    with pytest.raises(ValueError, match=message):
        call()


@given(st.dates(min_value=datetime.date(1470, 1, 12), max_value=datetime.date(2911, 12, 30)))
@settings(max_examples=300, deadline=None, database=None)
def test_scalar_and_array_agree_and_days_follow(date):
    """Over the sound years each day gives the next Hegira day, or day 1 of
    the next month, and the weekday after."""
    try:
        today, tomorrow = (quorvantel.to_hegira(date + datetime.timedelta(days=k))
                           for k in (0, 1))
    except ValueError:
        # The sound years are the library's: the command line's range may be
        # narrower than the bounds drawn from.
        return
    if today.hegira_month == tomorrow.hegira_month:
        assert tomorrow.hegira_day == today.hegira_day + 1
    else:
        assert tomorrow.hegira_day == 1 and today.hegira_day in (29, 30)
        assert tomorrow.hegira_month == today.hegira_month % 12 + 1
    assert tomorrow.weekday == today.weekday % 7 + 1
    array = quorvantel.to_hegira_array(np.array([date], dtype="datetime64[D]"))
    assert (array.day[0], array.month[0], array.year[0], array.weekday[0]) == (
        today.hegira_day, today.hegira_month, today.hegira_year, today.weekday)
