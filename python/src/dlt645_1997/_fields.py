"""The record fields a request can fill, by their names in PROTOCOL_PARAM,
with the ranges of their C types: what `dlt645 encode FIELD=VALUE` takes,
as Python values. A wrong type raises TypeError and a value the field cannot
hold ValueError, before the library is called."""
from __future__ import annotations

import ctypes
import math
import re
from dataclasses import dataclass
from typing import Any, Dict, Iterable, Tuple

from ._record import DWordArray, Record, StringArray, dword, gbk_bytes


@dataclass(frozen=True)
class Field:
    name: str
    kind: str  # "integer", "real", "text", "text_list", "integer_list"
    low: int = 0
    high: int = 0  # integers: the type's range; texts: the field's size in bytes


def _integer_range(kind: Any) -> Tuple[int, int]:
    bits = 8 * ctypes.sizeof(kind)
    signed = kind(-1).value == -1
    return (-(1 << (bits - 1)), (1 << (bits - 1)) - 1) if signed else (0, (1 << bits) - 1)


def _field_of(name: str, kind: Any) -> Field:
    if kind is StringArray:
        return Field(name, "text_list")
    if kind is DWordArray:
        return Field(name, "integer_list", 0, 0xFFFFFFFF)
    if kind is ctypes.c_double:
        return Field(name, "real")
    if issubclass(kind, ctypes.Array):
        return Field(name, "text", 0, ctypes.sizeof(kind))
    return Field(name, "integer", *_integer_range(kind))


# Every field a host fills, in record order: cFrame is the codec's output and
# the reserved regions are the host's own.
FIELDS: Dict[str, Field] = {
    name: _field_of(name, kind) for name, kind in Record._fields_
    if name != "cFrame" and not name.startswith("byReserved")
}


def _integer(field: Field, value: object) -> int:
    if not isinstance(value, int) or isinstance(value, bool):
        raise TypeError(f"{field.name}: expected int, not {type(value).__name__}")
    if not field.low <= value <= field.high:
        raise ValueError(f"{field.name}: {value} out of range {field.low}..{field.high}")
    return value


def _real(field: Field, value: object) -> float:
    if not isinstance(value, (int, float)) or isinstance(value, bool):
        raise TypeError(f"{field.name}: expected float, not {type(value).__name__}")
    real = float(value)
    if not math.isfinite(real):
        raise ValueError(f"{field.name}: {value!r} is not a finite double")
    return real


def _elements(field: Field, value: object) -> Iterable[Any]:
    if isinstance(value, (str, bytes, bytearray)) or not isinstance(value, Iterable):
        raise TypeError(f"{field.name}: expected a list, not {type(value).__name__}")
    return list(value)


def checked(name: str, value: object) -> Any:
    """The value as the record stores it, checked against the field."""
    field = FIELDS.get(name)
    if field is None:
        raise TypeError(f"{name!r} is not a field of PROTOCOL_PARAM that a request fills")
    if field.kind == "integer":
        return _integer(field, value)
    if field.kind == "real":
        return _real(field, value)
    if field.kind == "text":
        data = gbk_bytes(value, name)  # type: ignore[arg-type]
        if len(data) > field.high:
            raise ValueError(f"{name}: {len(data)} bytes in GBK, longer than the "
                             f"{field.high} bytes of {name}")
        return data
    if field.kind == "text_list":
        return [gbk_bytes(text, f"{name} element") for text in _elements(field, value)]
    return [dword(number, f"{name} element") for number in _elements(field, value)]


def store(record: Record, values: Dict[str, Any]) -> None:
    """Checks every value, then stores them all (lists are appended)."""
    ready = [(name, checked(name, value)) for name, value in values.items()]
    for name, value in ready:
        if name == "aString":
            record.aString.extend(value)
        elif name == "aDWord":
            record.aDWord.extend(value)
        else:
            setattr(record, name, value)


# --- Values as the command line writes them --------------------------------------

_INTEGER_TEXT = re.compile(r"(-?)(0[xX][0-9A-Fa-f]+|[0-9]+)")
_REAL_TEXT = re.compile(r"[+-]?[0-9]+(\.[0-9]+)?([eE][+-]?[0-9]+)?")


def parse_integer(field: Field, text: str) -> int:
    """[-]digits or [-]0x hexdigits within the field's range (never octal)."""
    match = _INTEGER_TEXT.fullmatch(text)
    if match is None:
        raise ValueError("not an integer (decimal, or hexadecimal after 0x)")
    negative, digits = match.groups()
    magnitude = int(digits, 16) if digits[:2] in ("0x", "0X") else int(digits, 10)
    value = -magnitude if negative else magnitude
    if (negative and field.low >= 0) or not field.low <= value <= field.high:
        raise ValueError(f"out of range {field.low}..{field.high}")
    return value


def parse_real(text: str) -> float:
    if _REAL_TEXT.fullmatch(text) is None:
        raise ValueError("not a decimal number (digits, optional fraction and exponent)")
    value = float(text)
    if not math.isfinite(value):
        raise ValueError("not a finite double")
    return value


def assign_text(record: Record, name: str, text: str) -> None:
    """Stores a value written as the tool's FIELD=VALUE takes it (a list as
    comma-separated elements); ValueError names the field and the reason."""
    field = FIELDS[name]
    try:
        if field.kind in ("text_list", "integer_list"):
            parts = text.split(",") if text else []
            elements = []
            for position, part in enumerate(parts):
                try:
                    elements.append(parse_integer(field, part) if field.kind == "integer_list"
                                    else checked(name, [part])[0])
                except ValueError as error:
                    raise ValueError(f"element {position} '{part}': {error}") from None
            store(record, {name: elements})
        elif field.kind == "integer":
            setattr(record, name, parse_integer(field, text))
        elif field.kind == "real":
            setattr(record, name, parse_real(text))
        else:
            setattr(record, name, checked(name, text))
    except ValueError as error:
        raise ValueError(f"{name}: {error}") from None
