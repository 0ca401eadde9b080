"""pandas columns and Dask partitions convert as the arrays do."""

import os
import subprocess
import sys
import time

import numpy as np
import pandas as pd
import pytest

import quorvantel
import quorvantel.pandas


def million_dates():
    rng = np.random.default_rng(11)
    start = np.datetime64("1900-01-01", "ns")
    offsets = rng.integers(0, 365 * 200, 1_000_000).astype("timedelta64[D]")
    values = (start + offsets).astype("datetime64[ns]")
    values[::1000] = np.datetime64("NaT")
    return pd.Series(values, index=pd.RangeIndex(5, 1_000_005), name="date")


def test_series_with_nat_and_refusals():
    # The Umm al-Qura calendar refuses 1700.
    series = pd.Series(pd.to_datetime(["2024-03-15", None, "1700-06-01", "2000-01-01"]),
                       index=[10, 20, 30, 40])
    frame = quorvantel.pandas.to_hegira(series, calendar="umm-al-qura")
    assert list(frame.index) == [10, 20, 30, 40]
    arrays = quorvantel.to_hegira_array(np.array(["2024-03-15", "2000-01-01"],
                                                 dtype="datetime64[D]"), calendar="umm-al-qura")
    assert frame.loc[10, "hegira_year"] == arrays.year[0]
    assert frame.loc[40, "hegira_day"] == arrays.day[1]
    assert frame.loc[[20, 30], "hegira_day"].isna().all()
    assert frame.loc[20, "reason"] is None
    with pytest.raises(ValueError) as refused:
        quorvantel.to_hegira(series[30].date(), calendar="umm-al-qura")
    assert frame.loc[30, "reason"] == str(refused.value)
    pd.testing.assert_frame_equal(series.hegira.convert(calendar="umm-al-qura"), frame)


def test_frame_of_fields():
    fields = pd.DataFrame({"day": [15, 30, 1], "month": [3, 2, 1], "year": [2024, 2023, 1900]},
                          index=["a", "b", "c"])
    frame = quorvantel.pandas.to_hegira(fields, adjust=1)
    expected = quorvantel.to_hegira(15, 3, 2024, adjust=1)
    assert tuple(frame.loc["a", ["hegira_day", "hegira_month", "hegira_year", "weekday"]]) == (
        expected.hegira_day, expected.hegira_month, expected.hegira_year, expected.weekday)
    with pytest.raises(ValueError) as refused:
        quorvantel.to_hegira(30, 2, 2023)
    assert frame.loc["b", "reason"] == str(refused.value)
    assert frame.loc["b", "hegira_day"] is pd.NA
    assert frame.loc[["a", "c"], "reason"].isna().all()
    assert frame.loc[["a", "c"], "reason"].isna().all()
    # The evening of 14 March 2024 is 5 Ramadan 1445, as the 15th's daytime.
    evening = quorvantel.pandas.to_hegira(
        pd.DataFrame({"day": [14], "month": [3], "year": [2024]}), after_sunset=True)
    assert tuple(evening.loc[0, ["hegira_day", "hegira_month", "hegira_year", "weekday"]]) == (
        5, 9, 1445, quorvantel.to_hegira(14, 3, 2024).weekday)


def test_a_million_dates_in_one_call():
    series = million_dates()
    frame = quorvantel.pandas.to_hegira(series, threads=4)
    assert len(frame) == len(series) and frame.index.equals(series.index)
    assert frame["hegira_day"].isna().sum() == 1000
    sample = series.iloc[1::9973]
    for when, day in zip(sample, frame["hegira_day"].iloc[1::9973]):
        assert quorvantel.to_hegira(when.date()).hegira_day == day


def wait_for(condition, seconds, what):
    deadline = time.monotonic() + seconds
    while not condition():
        assert time.monotonic() < deadline, what
        time.sleep(0.1)


def test_dask_local_cluster_equals_one_process():
    import dask.dataframe as dd
    from dask.distributed import Client, LocalCluster

    import quorvantel.dask

    series = million_dates()
    expected = quorvantel.pandas.to_hegira(series)
    cluster = LocalCluster(n_workers=2, threads_per_worker=1, processes=True, host="127.0.0.1",
                           dashboard_address=None, silence_logs=40)
    try:
        with Client(cluster) as client:
            wait_for(lambda: len(client.scheduler_info()["workers"]) == 2, 120,
                     "the two workers did not join")
            dates = dd.from_pandas(series, npartitions=8)
            lazy = quorvantel.dask.to_hegira(dates)
            assert list(lazy._meta.columns) == list(expected.columns)
            got = lazy.compute()
    finally:
        cluster.close()
    pd.testing.assert_frame_equal(got.sort_index(), expected)


@pytest.mark.skipif(not os.environ.get("QV_INSTALL_PREFIX"), reason="QV_INSTALL_PREFIX not set")
def test_installed_module_from_a_fresh_interpreter():
    prefix = os.environ["QV_INSTALL_PREFIX"]
    code = ("import sys, sysconfig\n"
            "sys.path[:0] = [sysconfig.get_path('purelib', 'posix_prefix', "
            "{'base': sys.argv[1], 'platbase': sys.argv[1]})]\n"
            "import quorvantel\n"
            "assert quorvantel.__file__.startswith(sys.argv[1]), quorvantel.__file__\n"
            "print(quorvantel.to_hegira(15, 3, 2024))\n")
    done = subprocess.run(["/usr/bin/python3", "-I", "-c", code, prefix], capture_output=True,
                          text=True, timeout=120, env={"PATH": "/usr/bin:/bin"})
    assert done.returncode == 0, done.stderr
    expected = quorvantel.to_hegira(15, 3, 2024)
    assert repr(expected) in done.stdout
