"""A decoded frame as a Python value: every record field under its record
name (the lists as `strings` and `dwords`, the GBK text cMessage as
`message`), the kind of answer and the summary line, as the tool's JSON gives
them. A frame is decoded as `dlt645 decode` does: a reply by Protocol2Param
on a zeroed record, a request (direction bit clear)
laid out and no further."""
from __future__ import annotations

import ctypes
import struct
from dataclasses import dataclass, fields
from typing import Any, Dict, List, Tuple, Union

from . import _hex, _record, _summary
from ._catalog import CATALOG
from ._errors import Refused
from ._record import Record

FrameLike = Union[bytes, bytearray, memoryview, str]


@dataclass(frozen=True)
class Reply:
    """One decoded frame. ``kind`` is "accepted", "meter-error", "request" or
    "refused"; ``result`` is Protocol2Param's (0 for a request)."""

    result: int
    kind: str
    summary: str
    wDataId: int
    cAddress: str
    cPassword: str
    nErrCode: int
    nValue: int
    dValue: float
    byDirection: int
    byAbnormal: int
    byFollowUp: int
    byFunction: int
    nFrameLen: int
    byDi1High: int
    byDi1Mid: int
    byDi1Low: int
    byDi0High: int
    byDi0Low: int
    message: str
    nYear: int
    nMonth: int
    nDay: int
    nHour: int
    nMinute: int
    nSecond: int
    nWeek: int
    nExtra: int
    byReadFlag: int
    nAltDataId: int
    strings: List[str]
    dwords: List[int]
    cFrame: bytes

    @property
    def accepted(self) -> bool:
        return self.kind == "accepted"


REPLY_FIELDS = tuple(field.name for field in fields(Reply))


def _make_reply(values: Dict[str, Any]) -> Reply:
    # The frozen dataclass's own __init__ sets its 33 fields one by one
    # through object.__setattr__; filling the instance dictionary at once
    # gives the same object at a fraction of the cost per decode.
    reply = object.__new__(Reply)
    reply.__dict__.update(values)
    return reply


# --- Reading a record ----------------------------------------------------------

# The scalar fields and the arrays' counts, read in one struct.unpack_from at
# the offsets of the ctypes record (checked against the library's); the
# arrays' pointers, cFrame and the reserved regions are skipped.
_TEXT_FIELDS = ("cAddress", "cPassword", "cMessage")
_COUNTS = {"aString": "strings_count", "aDWord": "dwords_count"}


def _scalar_format() -> Tuple[struct.Struct, Tuple[str, ...]]:
    layout = "="  # native byte order, no padding but the record's own
    names = []
    at = 0
    for name, kind in Record._fields_:
        if name.startswith("byReserved") or name == "cFrame":
            continue
        offset = getattr(Record, name).offset
        if name in _COUNTS:
            offset += kind.nSize.offset
            code, size, name = "i", kind.nSize.size, _COUNTS[name]  # int32_t nSize
        elif name in _TEXT_FIELDS:
            code, size = f"{ctypes.sizeof(kind)}s", ctypes.sizeof(kind)
        else:
            code, size = kind._type_, ctypes.sizeof(kind)
        layout += (f"{offset - at}x" if offset > at else "") + code
        names.append(name)
        at = offset + size
    return struct.Struct(layout), tuple(names)


_SCALARS, _SCALAR_NAMES = _scalar_format()
_FRAME_OFFSET = Record.cFrame.offset
_FRAME_SIZE = Record.cFrame.size
_ARRAYS_BEGIN = Record.aString.offset
_ARRAYS_END = Record.aDWord.offset + Record.aDWord.size
_STRINGS_COUNT = Record.aString.offset + _record.StringArray.nSize.offset
_DWORDS_COUNT = Record.aDWord.offset + _record.DWordArray.nSize.offset
_RECORD_SIZE = ctypes.sizeof(Record)
_ZERO_COUNT = struct.Struct("=i")
_gbk_text = _record.gbk_text


def _text(raw: bytes) -> str:
    return _gbk_text(raw.split(b"\0", 1)[0]) if raw[0] else ""


def read_fields(record: Record) -> Tuple[Dict[str, Any], bytes]:
    """The record's fields by name, and the nFrameLen bytes of cFrame."""
    values = dict(zip(_SCALAR_NAMES, _SCALARS.unpack_from(record)))
    values["cAddress"] = _text(values["cAddress"])
    values["cPassword"] = _text(values["cPassword"])
    values["message"] = _text(values.pop("cMessage"))
    # The lists through the library's size functions, unless they are empty.
    values["strings"] = _record.strings_of(record.aString) if values.pop("strings_count") else []
    values["dwords"] = _record.dwords_of(record.aDWord) if values.pop("dwords_count") else []
    length = min(max(values["nFrameLen"], 0), _FRAME_SIZE)
    frame = ctypes.string_at(ctypes.addressof(record) + _FRAME_OFFSET, length)
    values["cFrame"] = frame
    return values, frame


def reply_of(record: Record, result: int, kind: str) -> Reply:
    values, frame = read_fields(record)
    values["result"] = result
    values["kind"] = kind
    values["summary"] = _summary.summary(kind, values, frame)
    return _make_reply(values)


def reset(record: Record) -> None:
    """Every field zero, as a value-initialised record, but the arrays keep
    their storage: they are emptied by their counts only, so a record that
    decodes reply after reply stops allocating, as the codec intends."""
    address = ctypes.addressof(record)
    ctypes.memset(address, 0, _ARRAYS_BEGIN)
    _ZERO_COUNT.pack_into(record, _STRINGS_COUNT, 0)
    _ZERO_COUNT.pack_into(record, _DWORDS_COUNT, 0)
    ctypes.memset(address + _ARRAYS_END, 0, _RECORD_SIZE - _ARRAYS_END)


def _refused(reply: Reply) -> Refused:
    return Refused(reply.nErrCode, reply.message, reply)


# --- Requests --------------------------------------------------------------------

def encode_record(record: Record) -> bytes:
    result = _record.param2protocol(record)
    if result != 1:
        raise _refused(reply_of(record, result, "refused"))
    length = min(max(record.nFrameLen, 0), _FRAME_SIZE)
    return ctypes.string_at(ctypes.addressof(record) + _FRAME_OFFSET, length)


# --- Replies ---------------------------------------------------------------------

_F = CATALOG.frame
_START = bytes([_F["start_byte"]])
_CONTROL = _F["control_position"]
_LENGTH = _F["length_position"]
_DI0 = _F["di0_position"]
_DI1 = _F["di1_position"]
_OVERHEAD = _F["overhead"]
_OFFSET = _F["data_offset"]
_ADDRESS_BYTES = _F["address_bytes"]
_DIRECTION = _F["direction_bit"]
_ABNORMAL = _F["abnormal_bit"]
_FOLLOW_UP = _F["follow_up_bit"]
_FUNCTION = _F["function_mask"]
_IDENTIFIED = (_F["read_data"], _F["write_data"], _F["read_extension"])


def frame_bytes(frame: FrameLike) -> Tuple[bytes, bool]:
    """The bytes of a frame and whether it came as a tagged capture line."""
    if isinstance(frame, str):
        text, tagged = _hex.frame_part(frame)
        data = _hex.hex_bytes(text)
    elif isinstance(frame, (bytes, bytearray, memoryview)):
        data, tagged = bytes(frame), False
    else:
        raise TypeError(f"frame: expected bytes or hexadecimal str, not {type(frame).__name__}")
    if len(data) > _FRAME_SIZE:
        raise ValueError(f"{len(data)} bytes, more than the {_FRAME_SIZE} of cFrame")
    return data, tagged


def _request_reply(data: bytes, start: int) -> Reply:
    """A request: what its bytes say, as far as they go, on a zeroed record."""
    frame = data[start:]
    count = len(frame)
    whole = frame[_LENGTH] + _OVERHEAD if count > _LENGTH else _OVERHEAD
    length = min(whole, count)
    control = frame[_CONTROL]
    function = control & _FUNCTION
    identifier = di1 = di0 = 0
    if function in _IDENTIFIED and count > _DI1 and frame[_LENGTH] >= 2:
        di1 = (frame[_DI1] - _OFFSET) & 0xFF
        di0 = (frame[_DI0] - _OFFSET) & 0xFF
        identifier = di1 << 8 | di0
    values: Dict[str, Any] = dict.fromkeys(REPLY_FIELDS, 0)
    values.update(
        dValue=0.0, message="", cPassword="", strings=[], dwords=[], cFrame=frame[:length],
        cAddress="".join(f"{frame[_ADDRESS_BYTES - i]:02X}" for i in range(_ADDRESS_BYTES)),
        byDirection=control & _DIRECTION, byAbnormal=control & _ABNORMAL,
        byFollowUp=control & _FOLLOW_UP, byFunction=function, nFrameLen=length,
        wDataId=identifier, byDi1High=di1 & 0xF0, byDi1Mid=di1 & 0x0C, byDi1Low=di1 & 0x03,
        byDi0High=di0 & 0xF0, byDi0Low=di0 & 0x0F, kind="request")
    values["summary"] = _summary.summary("request", values, frame)
    return _make_reply(values)


def decode_record(record: Record, frame: FrameLike, *, check: bool = True) -> Reply:
    data, _ = frame_bytes(frame)
    start = data.find(_START)
    if start >= 0 and start + _CONTROL < len(data) and data[start + _CONTROL] & _DIRECTION == 0:
        return _request_reply(data, start)
    reset(record)
    ctypes.memmove(ctypes.addressof(record) + _FRAME_OFFSET, data, len(data))
    record.nFrameLen = len(data)
    result = _record.protocol2param(record)
    if result == 1:
        return reply_of(record, 1, "accepted")
    values, frame_read = read_fields(record)
    kind = _summary.kind_of(result, frame_read, values["nFrameLen"])
    values["result"] = result
    values["kind"] = kind
    values["summary"] = _summary.summary(kind, values, frame_read)
    reply = _make_reply(values)
    if check:
        raise _refused(reply)
    return reply
