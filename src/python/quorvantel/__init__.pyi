import datetime
from typing import NamedTuple, overload

import numpy as np
import numpy.typing as npt

class HegiraRecord(NamedTuple):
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
    name: str
    about: str
    first_year: int
    last_year: int
    first_sound_year: int
    last_sound_year: int

class HegiraArrays(NamedTuple):
    day: npt.NDArray[np.int32]
    month: npt.NDArray[np.int32]
    year: npt.NDArray[np.int32]
    weekday: npt.NDArray[np.int8]
    valid: npt.NDArray[np.bool_]
    reason_index: npt.NDArray[np.int32]
    reason_texts: tuple[str, ...]
    def reasons(self) -> npt.NDArray[np.object_]: ...

@overload
def to_hegira(day: datetime.date, *, calendar: str = ..., names: str = ..., adjust: int = ...,
              lenient: bool = ..., after_sunset: bool = ...) -> HegiraRecord: ...
@overload
def to_hegira(day: int, month: int, year: int, *, calendar: str = ..., names: str = ...,
              adjust: int = ..., lenient: bool = ..., after_sunset: bool = ...) -> HegiraRecord: ...
def from_hegira(day: int, month: int, year: int, *, calendar: str = ..., names: str = ...,
                adjust: int = ..., lenient: bool = ...,
                after_sunset: bool = ...) -> list[HegiraRecord]: ...
@overload
def to_hegira_array(days: npt.ArrayLike, *, calendar: str = ..., adjust: int = ...,
                    lenient: bool = ..., after_sunset: bool = ...,
                    threads: int = ...) -> HegiraArrays: ...
@overload
def to_hegira_array(days: npt.ArrayLike, months: npt.ArrayLike, years: npt.ArrayLike, *,
                    calendar: str = ..., adjust: int = ..., lenient: bool = ...,
                    after_sunset: bool = ..., threads: int = ...) -> HegiraArrays: ...
def calendars() -> list[CalendarInfo]: ...
def name_sets() -> list[str]: ...
