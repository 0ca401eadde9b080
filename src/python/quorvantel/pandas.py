"""pandas: the Hegira dates of a datetime64 Series or of a DataFrame with
day, month and year columns, as a DataFrame with the same index."""

from __future__ import annotations

import numpy as np
import pandas as pd

from . import to_hegira_array

COLUMNS = ["hegira_day", "hegira_month", "hegira_year", "weekday"]


def _frame(result, index) -> pd.DataFrame:
    valid = result.valid
    columns = {}
    for name, values in zip(COLUMNS, result[:4]):
        columns[name] = pd.array(np.where(valid, values, 0), dtype="Int32")
        columns[name][~valid] = pd.NA
    columns["reason"] = pd.Series(result.reasons(), index=index, dtype=object).values
    return pd.DataFrame(columns, index=index)


def to_hegira(data, **options) -> pd.DataFrame:
    """The Hegira day, month, year and weekday number (1 Sunday) of each
    row, missing (with the reason) where the date is refused or NaT.
    Options as quorvantel.to_hegira_array."""
    if isinstance(data, pd.DataFrame):
        result = to_hegira_array(data["day"].to_numpy(np.int64), data["month"].to_numpy(np.int64),
                                 data["year"].to_numpy(np.int64), **options)
        return _frame(result, data.index)
    values = data.to_numpy(dtype="datetime64[ns]")
    missing = np.isnat(values)
    filled = np.where(missing, np.datetime64("1970-01-01", "ns"), values)
    result = to_hegira_array(filled.astype("datetime64[D]"), **options)
    frame = _frame(result, data.index)
    frame.loc[missing, COLUMNS] = pd.NA
    frame.loc[missing, "reason"] = None
    return frame


@pd.api.extensions.register_series_accessor("hegira")
class HegiraAccessor:
    """series.hegira.convert(**options): quorvantel.pandas.to_hegira(series)."""

    def __init__(self, series: pd.Series):
        self._series = series

    def convert(self, **options) -> pd.DataFrame:
        return to_hegira(self._series, **options)
