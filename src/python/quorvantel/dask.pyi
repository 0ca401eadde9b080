from typing import Any

def to_hegira(series: Any, *, calendar: str = ..., adjust: int = ..., lenient: bool = ...,
              after_sunset: bool = ..., threads: int = ...) -> Any: ...
