"""The command line to compare with: the built program (QV_PROGRAM), fed
DATEs on standard input and read back in its csv format."""

import csv
import datetime
import io
import os
import subprocess

import pytest


class CommandLine:
    def __init__(self, program):
        self.program = program

    def convert(self, dates, *options):
        """One row per DATE (dates: "d/m/y" texts) as dicts of the csv
        columns; with --from-hegira a DATE can give several rows, so rows are
        returned grouped per DATE only when each gives at most one."""
        text = "".join(date + "\n" for date in dates)
        # A runtime preloaded into this interpreter (a sanitizer's) is not the
        # program's.
        environment = {k: v for k, v in os.environ.items() if k != "LD_PRELOAD"}
        done = subprocess.run([self.program, "--format", "csv", "--keep-lines", *options, "-"],
                              input=text, capture_output=True, text=True, timeout=600,
                              env=environment)
        assert done.returncode in (0, 1), done.stderr
        rows = list(csv.DictReader(io.StringIO(done.stdout)))
        return rows


@pytest.fixture(scope="session")
def command_line():
    program = os.environ.get("QV_PROGRAM")
    if not program:
        pytest.fail("QV_PROGRAM names the built program")
    return CommandLine(program)


def proleptic_fields(year, month, day):
    """(year, month, day) in the proleptic Gregorian calendar of a date of the
    program's calendar (Julian before 15 October 1582), for years from 1, by
    the Julian Day Number: an arithmetic of its own, to hold the ISO texts to."""
    if (year, month, day) >= (1582, 10, 15):
        return year, month, day
    julian_day = (367 * year - (7 * (year + 5001 + int((month - 9) / 7))) // 4 + (275 * month) // 9
                  + day + 1729777)
    gregorian = datetime.date.fromordinal(julian_day - 1721425)
    return gregorian.year, gregorian.month, gregorian.day


def iso_fields(text):
    """(year, month, day) of the program's "y-m-d" (the year may be negative)."""
    negative = text.startswith("-")
    year, month, day = text.lstrip("-").split("-")
    return (-int(year) if negative else int(year)), int(month), int(day)
