"""The words of the shortcuts, checked by the catalogue before anything goes
into a record: an identifier, an address, a password, a rate, a date and a
time, and a written value part by part (a single number by the digits of its
payload, a date, a time or a list by the catalogue's parts and their ranges),
so that nothing the meter cannot hold is sent. Each check returns "" or the
reason, in the words of the tool's own checks."""
from __future__ import annotations

from typing import List, Optional, Tuple

from ._catalog import CATALOG, Row

_HEX = frozenset("0123456789abcdefABCDEF")
_DECIMAL = frozenset("0123456789")


def _all_hex(text: str) -> bool:
    return all(character in _HEX for character in text)


def _all_decimal(text: str) -> bool:
    return bool(text) and all(character in _DECIMAL for character in text)


def _decimal_value(text: str) -> Optional[int]:
    """Decimal digits as a number; None when there are too many to matter."""
    return int(text) if _all_decimal(text) and len(text) <= 12 else None


def _hex4(identifier: int) -> str:
    return f"{identifier:04X}"


def _range(low: int, high: int) -> str:
    return f"{low}..{high}"


# --- Words of the commands ---------------------------------------------------------

def parse_identifier(text: str) -> Tuple[int, str]:
    digits = text[2:] if len(text) > 2 and text[:2] in ("0x", "0X") else text
    if not digits or len(digits) > 4 or not _all_hex(digits):
        return 0, "not a data identifier (one to four hexadecimal digits, DI1 DI0, e.g. 9010)"
    return int(digits, 16), ""


def check_address(text: str) -> str:
    if not text or not _all_hex(text):
        return "not a meter address (one to twelve hexadecimal digits)"
    if len(text) > 12:
        return f"{len(text)} digits, more than the 12 of a meter address"
    return ""


def rate_list() -> str:
    return ", ".join(str(rate["bits_per_second"]) for rate in CATALOG.rates)


def parse_rate(text: str) -> Tuple[int, str]:
    if 3 <= len(text) <= 4 and _all_decimal(text) and CATALOG.code_of_rate(int(text)) != 0:
        return int(text), ""
    return 0, f"not a rate of the rate codes ({rate_list()})"


def new_address_digits(text: str) -> Tuple[str, str]:
    if not text or len(text) > 12 or not _all_hex(text):
        return "", "not a meter address (one to twelve hexadecimal digits)"
    padded = "0" * (12 - len(text)) + text.upper()
    if padded == "999999999999":
        return "", "999999999999 is the broadcast address, not a meter's"
    for i in range(0, 12, 2):
        if padded[i:i + 2] == "AA":
            return "", f"{padded} has the byte AA, which matches any meter"
    return padded, ""


def password_text(level: str, password: str) -> Tuple[str, str]:
    """The codec's text of a level and a password: PPPPPPLL."""
    if len(level) != 2 or not _all_hex(level):
        return "", f"'{level}': not a password level (two hexadecimal digits)"
    if len(password) != 6 or not _all_hex(password):
        return "", f"'{password}': not a password (six hexadecimal digits)"
    return password + level, ""


def check_broadcast_year(year: int) -> str:
    part = CATALOG.parts["YYYY"]
    if not part["min"] <= year <= part["max"]:
        return f"year {year} is not {_range(part['min'], part['max'])}"
    return ""


# --- Dates and times ---------------------------------------------------------------

def _is_leap(year: int) -> bool:
    return (year % 4 == 0 and year % 100 != 0) or year % 400 == 0


def _days_in_month(year: int, month: int) -> int:
    days = (31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31)
    return 29 if month == 2 and _is_leap(year) else days[month - 1]


def _fixed_digits(text: str, at: int, count: int) -> Optional[int]:
    chunk = text[at:at + count]
    return int(chunk) if len(chunk) == count and _all_decimal(chunk) else None


def _read_date(text: str, at: int) -> Tuple[Tuple[int, int, int], int, str]:
    syntax = "not a date YYYY-MM-DD"
    year = _fixed_digits(text, at, 4)
    month = _fixed_digits(text, at + 5, 2)
    day = _fixed_digits(text, at + 8, 2)
    if year is None or month is None or day is None or text[at + 4:at + 5] != "-" or \
            text[at + 7:at + 8] != "-":
        return (0, 0, 0), at, syntax
    if not 1 <= month <= 12:
        return (0, 0, 0), at, f"month {month} is not 01..12"
    if not 1 <= day <= _days_in_month(year, month):
        return (0, 0, 0), at, f"day {day} is not in month {month}"
    return (year, month, day), at + 10, ""


def _read_time(text: str, at: int) -> Tuple[Tuple[int, int, int], int, str]:
    hour = _fixed_digits(text, at, 2)
    minute = _fixed_digits(text, at + 3, 2)
    second = _fixed_digits(text, at + 6, 2)
    if hour is None or minute is None or second is None or text[at + 2:at + 3] != ":" or \
            text[at + 5:at + 6] != ":":
        return (0, 0, 0), at, "not a time hh:mm:ss"
    if hour > 23 or minute > 59 or second > 59:
        return (0, 0, 0), at, "not a time of day 00:00:00..23:59:59"
    return (hour, minute, second), at + 8, ""


def parse_date(text: str) -> Tuple[Tuple[int, int, int], str]:
    date, end, reason = _read_date(text, 0)
    if not reason and end != len(text):
        reason = "not a date YYYY-MM-DD"
    return date, reason


def parse_time(text: str) -> Tuple[Tuple[int, int, int], str]:
    time, end, reason = _read_time(text, 0)
    if not reason and end != len(text):
        reason = "not a time hh:mm:ss"
    return time, reason


def parse_date_time(text: str) -> Tuple[Tuple[int, ...], str]:
    syntax = 'not a date and time "YYYY-MM-DD hh:mm:ss"'
    date, at, reason = _read_date(text, 0)
    if reason:
        return (), syntax if reason == "not a date YYYY-MM-DD" else reason
    if text[at:at + 1] not in (" ", "T") or at >= len(text):
        return (), syntax
    time, at, reason = _read_time(text, at + 1)
    if reason:
        return (), syntax if reason == "not a time hh:mm:ss" else reason
    if at != len(text):
        return (), syntax
    return date + time, ""


def day_of_week(year: int, month: int, day: int) -> int:
    """0 Sunday to 6 Saturday, as the week digit of the meter's date counts:
    days since 1970-01-01 (a Thursday) of the proleptic Gregorian date."""
    y = year - 1 if month <= 2 else year
    era = (y if y >= 0 else y - 399) // 400
    year_of_era = y - era * 400
    day_of_year = (153 * (month + (-3 if month > 2 else 9)) + 2) // 5 + day - 1
    day_of_era = year_of_era * 365 + year_of_era // 4 - year_of_era // 100 + day_of_year
    days = era * 146097 + day_of_era - 719468
    return (days % 7 + 7 + 4) % 7


# --- Written values ------------------------------------------------------------------

def _is_reading(text: str, digits: int) -> bool:
    """A reading "123456.78": up to `digits` digits, a point before the last two."""
    whole, point, decimals = text.partition(".")
    if not _all_decimal(whole) or (point and not _all_decimal(decimals)) or len(decimals) > 2:
        return False
    return len(whole) + 2 <= digits


def _check_part(part: Row, element: str) -> str:
    name = part["name"]
    if name == "H12":
        if not element or not _all_hex(element) or len(element) > part["max"]:
            return f"'{element}' is not 1 to {part['max']} hexadecimal digits"
        return ""
    if name == "R8":
        if not _is_reading(element, part["max"]):
            return (f"'{element}' is not a reading of up to {part['max']} digits with two "
                    "decimals (123456.78)")
        return ""
    value = _decimal_value(element)
    if name == "HL":
        if value is None or value % 256 > 99 or value // 256 > 99:
            return f"'{element}' is not two values 0..99 as high x 256 + low"
        return ""
    if value is None or not part["min"] <= value <= part["max"]:
        return f"{part['what']} '{element}' is not {_range(part['min'], part['max'])}"
    return ""


def _check_parts(identifier: int, rule: Row, elements: List[str]) -> str:
    group = rule["parts"].split(",")
    n, g = len(elements), len(group)
    tail = rule["tail"] is not None and n % g == 1
    groups = (n - tail) // g
    if (n - tail) % g != 0 or not 1 <= groups <= rule["groups"]:
        takes = str(g) if rule["groups"] == 1 else f"groups of {g}, 1 to {rule['groups']} of them"
        if rule["tail"] is not None:
            takes += f", and one {rule['tail']} after them"
        return (f"{n} {'value' if n == 1 else 'values'}, {_hex4(identifier)} takes {takes} "
                f"({rule['parts']})")
    for position, element in enumerate(elements):
        name = rule["tail"] if tail and position == n - 1 else group[position % g]
        part = CATALOG.parts.get(name)
        if part is None:
            return f"no part {name}"
        reason = _check_part(part, element)
        if reason:
            return reason
    return ""


def _check_single(identifier: int, row: Row, value: str) -> str:
    digits = CATALOG.write_digits(identifier)
    if digits == 0:
        return ""
    form = row["write"]
    if form == "integer":
        number = _decimal_value(value)
        if number is None or number >= 10 ** digits:
            return (f"{_hex4(identifier)} takes a whole number {_range(0, 10 ** digits - 1)} "
                    f"({digits} digits)")
    elif form == "real":
        if not _is_reading(value, digits):
            return (f"{_hex4(identifier)} takes a number of up to {digits - 2} digits and two "
                    "decimals")
    elif form == "text":
        if not value or not _all_hex(value) or len(value) > digits:
            return f"{_hex4(identifier)} takes 1 to {digits} hexadecimal digits"
    return ""


def check_write_value(identifier: int, row: Row, value: str) -> str:
    rule = CATALOG.value_parts_of(identifier)
    if rule is None:
        return _check_single(identifier, row, value)
    separator = {"date": "-", "time": ":"}.get(row["write"], ",")
    return _check_parts(identifier, rule, value.split(separator))


def two_digit_years(row: Row, value: str) -> str:
    """A list whose parts hold years (C01F) carries them as the meter keeps
    them, two digits: 2009 goes out as 09."""
    rule = CATALOG.value_parts_of(row["first"])
    if rule is None:
        return value
    names = rule["parts"].split(",")
    parts = value.split(",")
    return ",".join(part[2:] if names[i % len(names)] == "YYYY" and len(part) == 4 else part
                    for i, part in enumerate(parts))
