import pandas as pd

COLUMNS: list[str]

def to_hegira(data: pd.Series | pd.DataFrame, *, calendar: str = ..., adjust: int = ...,
              lenient: bool = ..., after_sunset: bool = ...,
              threads: int = ...) -> pd.DataFrame: ...
