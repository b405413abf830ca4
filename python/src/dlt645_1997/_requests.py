"""Request frames: any record field by name, as `dlt645 encode` takes them,
and the everyday requests as functions of their own, filling a zeroed record
as a host would, with the request entry's special identifiers. Each returns
the frame Param2Protocol builds, wake-up bytes included, or raises Refused
with the library's refusal."""
from __future__ import annotations

import datetime as _datetime
import threading
from decimal import Decimal
from typing import Any, Iterable, Optional, Union

from . import _fields, _values
from ._catalog import CATALOG
from ._record import Record
from ._reply import FrameLike, Reply, reset

Identifier = Union[int, str]
_IDS = CATALOG.identifiers
_local = threading.local()


def _record() -> Record:
    """This thread's record, reused call after call: zeroed by each use."""
    record = getattr(_local, "record", None)
    if record is None:
        record = _local.record = Record()
    return record


def _identifier(value: Identifier) -> int:
    if isinstance(value, str):
        identifier, reason = _values.parse_identifier(value)
        if reason:
            raise ValueError(f"identifier {value!r}: {reason}")
        return identifier
    if not isinstance(value, int) or isinstance(value, bool):
        raise TypeError(f"identifier: expected int or str, not {type(value).__name__}")
    if not 0 <= value <= 0xFFFF:
        raise ValueError(f"identifier {value:#x} out of range 0..0xFFFF")
    return value


def _text(value: object, what: str) -> str:
    if not isinstance(value, str):
        raise TypeError(f"{what}: expected str, not {type(value).__name__}")
    return value


def _address(record: Record, address: Optional[str]) -> None:
    # An address left out stays empty: the library sends to AAAAAAAAAAAA.
    if address is None:
        return
    reason = _values.check_address(_text(address, "address"))
    if reason:
        raise ValueError(f"address {address!r}: {reason}")
    record.cAddress = address.encode("ascii")


def _password(level: str, password: str, prefix: str = "") -> str:
    text, reason = _values.password_text(_text(level, prefix + "level"),
                                         _text(password, prefix + "password"))
    if reason:
        raise ValueError(reason)
    return text


def request(**fields: Any) -> bytes:
    """The frame of a record filled field by field, every other field zero:
    request(wDataId=0x9010, cAddress="000000000001", byReadFlag=1). Texts are
    str (stored as GBK) or bytes; aString and aDWord take lists."""
    record = _record()
    reset(record)
    _fields.store(record, fields)
    return record.encode()


def read(identifier: Identifier, address: Optional[str] = None, *,
         confirm_block: bool = False) -> bytes:
    """A read of one data identifier (control code 1, or 9 for E0..E2).
    confirm_block confirms a whole-block energy read (901F, 911F, ...)."""
    identifier = _identifier(identifier)
    record = _record()
    reset(record)
    _address(record, address)
    record.wDataId = identifier
    record.byReadFlag = 1
    if confirm_block:
        record.nAltDataId = identifier
    return record.encode()


def _value_text(row: dict, value: object) -> str:
    """A written value in the text form the catalogue's checks read."""
    if isinstance(value, str):
        return value
    form = row["write"]
    if isinstance(value, bool):
        raise TypeError(f"value: expected the form {row['value']!r}, not bool")
    if form == "integer" and isinstance(value, int):
        return str(value)
    if form == "real" and isinstance(value, (int, float, Decimal)):
        return repr(value) if isinstance(value, float) else str(value)
    if form == "date" and isinstance(value, _datetime.date) and \
            not isinstance(value, _datetime.datetime):
        return value.isoformat()
    if form == "time" and isinstance(value, _datetime.time):
        return value.strftime("%H:%M:%S")
    if form in ("integers", "integer_list", "text_list") and isinstance(value, Iterable) and \
            not isinstance(value, (bytes, bytearray)):
        elements = list(value)
        wanted = str if form == "text_list" else int
        for element in elements:
            if not isinstance(element, wanted) or isinstance(element, bool):
                raise TypeError(f"value: expected a list of {wanted.__name__}, not one holding "
                                f"{type(element).__name__}")
        return ",".join(str(element) for element in elements)
    raise TypeError(f"value: {type(value).__name__} is not the form {row['value']!r} "
                    f"({form.replace('_', ' ')})")


def _store_write(record: Record, row: dict, value: str) -> None:
    form = row["write"]
    if form in ("integer", "real", "text", "text_list"):
        _fields.assign_text(record, row["fields"], value)
    elif form == "integer_list":
        _fields.assign_text(record, row["fields"], _values.two_digit_years(row, value))
    elif form == "date":
        (year, month, day), reason = _values.parse_date(value)
        if reason:
            raise ValueError(reason)
        # The date item carries a two-digit year: 2009 goes out as 09.
        record.nYear, record.nMonth, record.nDay = year % 100, month, day
        record.nWeek = _values.day_of_week(year, month, day)
    elif form == "time":
        (hour, minute, second), reason = _values.parse_time(value)
        if reason:
            raise ValueError(reason)
        record.nHour, record.nMinute, record.nSecond = hour, minute, second
    elif form == "integers":
        names = row["fields"].split(",")
        parts = value.split(",")
        if len(parts) != len(names):
            raise ValueError(f"{len(parts)} numbers, expected {len(names)}: {row['value']}")
        numbers = []
        for name, part in zip(names, parts):
            try:
                numbers.append(_fields.parse_integer(_fields.FIELDS[name], part))
            except ValueError as error:
                raise ValueError(f"{name}: {error}") from None
        for name, number in zip(names, numbers):
            setattr(record, name, number)


def write(identifier: Identifier, value: object, *, level: str, password: str,
          address: Optional[str] = None) -> bytes:
    """A write of one parameter or block (control code 4), the value in the
    identifier's form: a str as `dlt645 write` takes it, or int, float, a
    datetime.date or datetime.time, a list of numbers or texts."""
    identifier = _identifier(identifier)
    row = CATALOG.write_row(identifier)
    if row is None:
        raise ValueError(f"{identifier:04X}: no value is written for this identifier "
                         "(request() sends any)")
    text = _value_text(row, value)
    reason = _values.check_write_value(identifier, row, text)
    if reason:
        raise ValueError(reason)
    record = _record()
    reset(record)
    _address(record, address)
    record.cPassword = _password(level, password).encode("ascii")
    _store_write(record, row, text)
    record.wDataId = identifier
    record.byReadFlag = 0
    return record.encode()


def broadcast_time(at: Union[_datetime.datetime, str, None] = None) -> bytes:
    """Sets every meter's clock (control code 8, broadcast address); at is a
    datetime, a text "YYYY-MM-DD hh:mm:ss", or None for this computer's
    local time."""
    if at is None:
        now = _datetime.datetime.now()
        fields = (now.year, now.month, now.day, now.hour, now.minute, now.second)
    elif isinstance(at, str):
        fields, reason = _values.parse_date_time(at)
        if not reason:
            reason = _values.check_broadcast_year(fields[0])
        if reason:
            raise ValueError(f"at {at!r}: {reason}")
    elif isinstance(at, _datetime.datetime):
        fields = (at.year, at.month, at.day, at.hour, at.minute, at.second)
        reason = _values.check_broadcast_year(at.year)
        if reason:
            raise ValueError(reason)
    else:
        raise TypeError(f"at: expected datetime or str, not {type(at).__name__}")
    record = _record()
    reset(record)
    record.wDataId = _IDS["broadcast_time"]
    (record.nYear, record.nMonth, record.nDay, record.nHour, record.nMinute,
     record.nSecond) = fields
    return record.encode()


def set_address(new: str) -> bytes:
    """Writes the meter address (control code 0A, to the broadcast address):
    1 to 12 hexadecimal digits, "0" put in front."""
    digits, reason = _values.new_address_digits(_text(new, "new address"))
    if reason:
        raise ValueError(f"new address {new!r}: {reason}")
    record = _record()
    reset(record)
    # All twelve digits, so the library adds no AA bytes.
    record.cAddress = digits.encode("ascii")
    record.wDataId = _IDS["write_address"]
    return record.encode()


def set_rate(bits_per_second: Union[int, str], address: Optional[str] = None) -> bytes:
    """Changes the communication rate (control code 0C)."""
    if isinstance(bits_per_second, bool) or not isinstance(bits_per_second, (int, str)):
        raise TypeError(f"rate: expected int, not {type(bits_per_second).__name__}")
    rate, reason = _values.parse_rate(str(bits_per_second))
    if reason:
        raise ValueError(f"rate {bits_per_second!r}: {reason}")
    record = _record()
    reset(record)
    _address(record, address)
    record.wDataId = _IDS["change_rate"]
    record.nValue = rate
    return record.encode()


def set_password(*, level: str, password: str, new_level: str, new_password: str,
                 address: Optional[str] = None) -> bytes:
    """Changes the password (control code 0F): the present level and
    password, then the new ones."""
    old_text = _password(level, password)
    new_text = _password(new_level, new_password, "new_")
    record = _record()
    reset(record)
    _address(record, address)
    # Sixteen characters, old then new, fill cPassword without a NUL.
    record.cPassword = (old_text + new_text).encode("ascii")
    record.wDataId = _IDS["change_password"]
    return record.encode()


def clear_demand(*, level: str, password: str, address: Optional[str] = None) -> bytes:
    """Clears the maximum demand (control code 10)."""
    text = _password(level, password)
    record = _record()
    reset(record)
    _address(record, address)
    record.cPassword = text.encode("ascii")
    record.wDataId = _IDS["clear_demand"]
    return record.encode()


def decode(frame: FrameLike, *, check: bool = True) -> Reply:
    """Decodes one frame as `dlt645 decode` does, on this thread's record:
    bytes, or hexadecimal text as the tool reads it (a capture line's
    timestamp and TX:/RX: tag too). A refusal, or the meter's no, raises
    Refused unless check is False; a request comes back with kind
    "request"."""
    return _record().decode(frame, check=check)
