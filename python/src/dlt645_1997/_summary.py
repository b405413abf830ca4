"""What kind of answer a decoded frame is, and the one line a person reads:
the same kind and summary as `dlt645 decode --json`. The value is read as the
catalogue says a person reads it (names, unit, decimals) in the layout the
codec's item row gives it."""
from __future__ import annotations

import math
from typing import Any, Callable, Dict, List, Optional, Tuple

from ._catalog import CATALOG, Row

Fields = Dict[str, Any]

_FRAME = CATALOG.frame
_START = _FRAME["start_byte"]
_OVERHEAD = _FRAME["overhead"]
_OFFSET = _FRAME["data_offset"]
_SECOND_START = _FRAME["second_start_position"]
_CONTROL = _FRAME["control_position"]
_LENGTH = _FRAME["length_position"]
_DATA = _FRAME["data_position"]
_DI0 = _FRAME["di0_position"]
_DI1 = _FRAME["di1_position"]
_ABNORMAL = _FRAME["abnormal_bit"]
_RATE_CONFIRMATION = _FRAME["rate_confirmation"]
_PASSWORD_CONFIRMATION = _FRAME["password_confirmation"]
_RATE_REFUSED = _FRAME["rate_refused_byte"]

# A two-digit year as the codec reads it, by the catalogue's range of a
# written year (1981..2080): 81..99 are 19xx, 00..80 20xx.
_YEAR_PART = CATALOG.parts["YYYY"]
_CENTURY = _YEAR_PART["min"] - _YEAR_PART["min"] % 100
_PIVOT = _YEAR_PART["min"] % 100


def _byte(frame: bytes, position: int) -> int:
    return frame[position] if position < len(frame) else 0


def _less_offset(sent: int) -> int:
    return (sent - _OFFSET) & 0xFF


def sound_frame(frame: bytes, frame_length: int) -> bool:
    """A frame that passed every check of Protocol2Param, at cFrame[0]."""
    if frame_length < _OVERHEAD:
        return False
    return (frame_length == _byte(frame, _LENGTH) + _OVERHEAD and _byte(frame, 0) == _START
            and _byte(frame, _SECOND_START) == _START
            and sum(frame[:frame_length - 2]) & 0xFF == _byte(frame, frame_length - 2))


def kind_of(result: int, frame: bytes, frame_length: int) -> str:
    if result == 1:
        return "accepted"
    if not sound_frame(frame, frame_length):
        return "refused"
    control = frame[_CONTROL]
    length = frame[_LENGTH]
    error_reply = (control & _ABNORMAL) != 0 and length <= 1
    rate_denied = (control == _RATE_CONFIRMATION and length >= 1
                   and _less_offset(frame[_DATA]) == _RATE_REFUSED)
    return "meter-error" if error_reply or rate_denied else "refused"


def _hex4(identifier: int) -> str:
    return f"{identifier:04X}"


def _two(value: int) -> str:
    return f"{value:02d}"


def _fixed(value: int, decimals: int) -> str:
    """value with `decimals` digits after the point: 120100, 2 -> 1201.00."""
    digits = str(value)
    if decimals <= 0:
        return digits
    if len(digits) <= decimals:
        digits = "0" * (decimals + 1 - len(digits)) + digits
    return digits[:-decimals] + "." + digits[-decimals:]


def _year(yy: int) -> str:
    return str(_CENTURY + yy if yy >= _PIVOT else _CENTURY + 100 + yy)


def _month_day_time(f: Fields) -> str:
    return f"{_two(f['nMonth'])}-{_two(f['nDay'])} {_two(f['nHour'])}:{_two(f['nMinute'])}"


def _date_time(f: Fields) -> str:
    return _year(f["nYear"]) + "-" + _month_day_time(f)


def _joined_strings(strings: List[str], separator: str) -> str:
    if "\n" not in "".join(strings):
        return separator.join(filter(None, strings))
    shown = []
    for element in strings:
        # Status lists end each line with a line feed.
        if element.endswith("\n"):
            element = element[:-1]
        element = element.replace("\n", "; ")
        if element:
            shown.append(element)
    return separator.join(shown)


def _joined_dwords(dwords: List[int], separator: str) -> str:
    return separator.join(str(value) for value in dwords)


def _status_lines(f: Fields) -> str:
    lines = f["message"].rstrip("\n").replace("\n", "; ")
    return lines if lines else "no status bit set"


def _with_unit(value: str, row: Optional[Row]) -> str:
    return f"{value} {row['unit']}" if row is not None and row["unit"] else value


def _round_half_away(value: float) -> int:
    whole = math.floor(value)
    return whole + 1 if value - whole >= 0.5 else whole


def _real(f: Fields, item: Row, row: Optional[Row]) -> str:
    # Only dValue = v x scale holds the value; v is a whole number.
    value = f["dValue"] / item["scale"]
    if not 0 <= value < 9.0e18:
        return _with_unit(f"{f['dValue']:f}", row)
    return _with_unit(_fixed(_round_half_away(value), row["decimals"] if row else 0), row)


def _unsigned(f: Fields, item: Row, row: Optional[Row]) -> str:
    return _with_unit(_fixed(f["nValue"] & 0xFFFFFFFF, row["decimals"] if row else 0), row)


_LAYOUTS: Dict[str, Callable[[Fields, Row, Optional[Row]], str]] = {
    "real": _real,
    "value": _unsigned,
    "value_real": _unsigned,
    "second_value": _unsigned,
    "minute": lambda f, item, row: _with_unit(str(f["nMinute"]), row),
    "minute_mod_10000": lambda f, item, row: _with_unit(str(f["nMinute"]), row),
    "second": lambda f, item, row: _with_unit(str(f["nSecond"]), row),
    "MMDDhhmm": lambda f, item, row: _month_day_time(f),
    "MMDDhhmm_extra": lambda f, item, row: _month_day_time(f),
    "YYMMDDhhmm": lambda f, item, row: _date_time(f),
    "date_time_extra": lambda f, item, row: _date_time(f),
    "four_pairs": lambda f, item, row: (
        f"{_two(f['byDi1High'])}, {_two(f['byDi0High'])}, {_two(f['byDi1Mid'])}, "
        f"{_two(f['byDi0Low'])}; {_date_time(f)}"),
    "amounts": lambda f, item, row: _joined_strings(f["strings"], ", ") + (
        "; " + _date_time(f) if f["nMonth"] >= 0 else ""),
    "MMDDNN": lambda f, item, row: (
        f"{_two(f['nMonth'])}-{_two(f['nDay'])}, table {_two(f['nValue'])}"),
    "hhmmNN": lambda f, item, row: (
        f"{_two(f['nHour'])}:{_two(f['nMinute'])}, tariff {_two(f['nValue'])}"),
    "date_week": lambda f, item, row: (
        f"{f['nYear']}-{_two(f['nMonth'])}-{_two(f['nDay'])}, week day {f['nWeek']}"),
    "time": lambda f, item, row: f"{_two(f['nHour'])}:{_two(f['nMinute'])}:{_two(f['nSecond'])}",
    "date": lambda f, item, row: f"{_year(f['nYear'])}-{_two(f['nMonth'])}-{_two(f['nDay'])}",
    "status": lambda f, item, row: _status_lines(f),
    "digit_text": lambda f, item, row: _joined_strings(f["strings"], ", "),
    "digits": lambda f, item, row: _joined_dwords(f["dwords"], ""),
    "rate": lambda f, item, row: f"{f['nValue']} bit/s",
    "two_pairs": lambda f, item, row: _joined_dwords(f["dwords"], ", "),
}


def named(identifier: int) -> str:
    """"9010 正向有功总电能 forward active energy, total"."""
    return _identified(identifier)[0]


_IDENTIFIED: Dict[int, Tuple[str, Optional[Row], Optional[Row]]] = {}


def _identified(identifier: int) -> Tuple[str, Optional[Row], Optional[Row]]:
    """The name, the catalogue row and the item row of an identifier, looked
    up once per identifier (at most 65536 entries)."""
    known = _IDENTIFIED.get(identifier)
    if known is None:
        row = CATALOG.find(identifier)
        name = _hex4(identifier) if row is None else \
            f"{_hex4(identifier)} {row['chinese']} {row['english']}"
        known = _IDENTIFIED[identifier] = (name, row, CATALOG.item_row(identifier))
    return known


def function_of(function: int) -> str:
    name = CATALOG.functions.get(function)
    if name is None:
        return "control code " + _two(function)
    return f"{name['english']} / {name['chinese']}"


def _accepted(f: Fields, frame: bytes) -> str:
    control = _byte(frame, _CONTROL)
    length = _byte(frame, _LENGTH)
    if control == _RATE_CONFIRMATION:
        return f"{named(f['wDataId'])}: the meter now speaks {f['nValue']} bit/s"
    if control == _PASSWORD_CONFIRMATION:
        return f"{named(f['wDataId'])}: the new password is {f['cPassword']}"
    if length == 0:
        return "the meter confirms: " + function_of(f["byFunction"])
    # The identifier as the reply carries it, which the decoders read.
    identifier = _less_offset(_byte(frame, _DI1)) << 8 | _less_offset(_byte(frame, _DI0))
    name, row, item = _identified(identifier)
    head = name + ": "
    if row is not None and row["reply"] == "block":
        lists = _joined_strings(f["strings"], ", ")
        return head + (lists if lists else _joined_dwords(f["dwords"], ", "))
    if row is None or row["reply"] != "item" or item is None:
        return head + "no value the library decodes"
    return head + _LAYOUTS[item["layout"]](f, item, row)


def _request(f: Fields, frame: bytes) -> str:
    text = "a request, not a reply (" + function_of(f["byFunction"])
    if f["wDataId"] != 0 or _byte(frame, _LENGTH) >= 2:
        text += ", " + named(f["wDataId"])
    return text + "): dlt645 explain lays it out"


def summary(kind: str, f: Fields, frame: bytes) -> str:
    if kind == "request":
        return _request(f, frame)
    if kind == "refused":
        return "refused: " + f["message"]
    text = _accepted(f, frame) if kind == "accepted" else "the meter refuses: " + f["message"]
    if f["byFollowUp"] != 0:
        text += "; follow-up data exist (not read)"
    return text
