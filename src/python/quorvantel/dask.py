"""Dask: the Hegira dates of a Dask Series of datetime64, partition by
partition, for data larger than one machine.

    from dask.distributed import Client, LocalCluster
    import dask.dataframe as dd
    import quorvantel.dask

    with LocalCluster(n_workers=4) as cluster, Client(cluster):
        dates = dd.read_parquet("dates.parquet")["date"]
        hegira = quorvantel.dask.to_hegira(dates).compute()
"""

from __future__ import annotations

import pandas as pd

from . import pandas as _pandas


def _meta() -> pd.DataFrame:
    return pd.DataFrame({name: pd.array([], dtype="Int32") for name in _pandas.COLUMNS}
                        | {"reason": pd.Series([], dtype=object)})


def to_hegira(series, **options):
    """A Dask DataFrame of quorvantel.pandas.to_hegira over each partition."""
    return series.map_partitions(_pandas.to_hegira, meta=_meta(), **options)
