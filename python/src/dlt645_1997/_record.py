"""PROTOCOL_PARAM in ctypes, over the shared library as it is: the record is
a plain C struct whose two arrays the library allocates and frees. Every
foreign function is declared here once with its argument and result types,
and the layout is checked against the library's when the module loads."""
from __future__ import annotations

import codecs
import ctypes
from collections.abc import Sequence
from ctypes import POINTER, c_char, c_char_p, c_double, c_int, c_int32, c_uint8, c_uint16, c_uint32
from typing import TYPE_CHECKING, Any, Iterable, Iterator, List, Union, overload

from . import _layout, _loader
from ._errors import LayoutError

if TYPE_CHECKING:
    from ._reply import Reply

TextLike = Union[str, bytes]


def gbk_bytes(text: TextLike, what: str) -> bytes:
    """A text as the record holds it: GBK bytes, no NUL inside."""
    if isinstance(text, str):
        try:
            data = text.encode("gbk")
        except UnicodeEncodeError as error:
            raise ValueError(f"{what}: {text[error.start]!r} has no GBK encoding") from None
    elif isinstance(text, (bytes, bytearray)):
        data = bytes(text)
    else:
        raise TypeError(f"{what}: expected str or bytes, not {type(text).__name__}")
    if b"\0" in data:
        raise ValueError(f"{what}: a text holds no NUL byte")
    return data


class _SequenceMethods:
    """What collections.abc.Sequence would mix in, for the ctypes arrays
    (a ctypes struct cannot take an abstract base class's metaclass)."""

    def __len__(self) -> int:
        raise NotImplementedError

    def __getitem__(self, index: int) -> Any:
        raise NotImplementedError

    def _index(self, index: int) -> int:
        if not isinstance(index, int):
            raise TypeError(f"indices must be integers or slices, not {type(index).__name__}")
        size = len(self)
        position = index + size if index < 0 else index
        if not 0 <= position < size:
            raise IndexError(f"{type(self).__name__} index {index} out of range 0..{size - 1}")
        return position

    def __iter__(self) -> Iterator[Any]:
        for position in range(len(self)):
            yield self[position]

    def __reversed__(self) -> Iterator[Any]:
        for position in reversed(range(len(self))):
            yield self[position]

    def __contains__(self, value: object) -> bool:
        return any(element == value for element in self)

    def index(self, value: object) -> int:
        for position, element in enumerate(self):
            if element == value:
                return position
        raise ValueError(f"{value!r} is not in the array")

    def count(self, value: object) -> int:
        return sum(1 for element in self if element == value)

    def extend(self, values: Iterable[Any]) -> None:
        for value in values:
            self.append(value)  # type: ignore[attr-defined]

    def __eq__(self, other: object) -> bool:
        if isinstance(other, (_SequenceMethods, list, tuple)):
            return list(self) == list(other)
        return NotImplemented

    __hash__ = None  # type: ignore[assignment]

    def __repr__(self) -> str:
        return f"{type(self).__name__}({list(self)!r})"


class StringArray(_SequenceMethods, ctypes.Structure):
    """CStringArray: texts the library owns, read and appended through
    dlt645_strings_*. Elements read as str (GBK decoded); raw() gives the
    bytes."""

    _fields_ = [("pData", POINTER(c_char_p)), ("nSize", c_int32), ("nMaxSize", c_int32)]

    def __len__(self) -> int:
        return _strings_size(self)

    @overload
    def __getitem__(self, index: int) -> str: ...
    @overload
    def __getitem__(self, index: slice) -> List[str]: ...

    def __getitem__(self, index):  # type: ignore[no-untyped-def]
        if isinstance(index, slice):
            return [self[position] for position in range(*index.indices(len(self)))]
        return gbk_text(self.raw(index))

    def raw(self, index: int) -> bytes:
        text = _strings_get(self, self._index(index))
        return b"" if text is None else text

    def __setitem__(self, index: int, text: TextLike) -> None:
        data = gbk_bytes(text, "aString element")
        if _strings_set(self, self._index(index), data) != 1:
            raise MemoryError("dlt645_strings_set: out of memory")

    def append(self, text: TextLike) -> None:
        if _strings_add(self, gbk_bytes(text, "aString element")) < 0:
            raise MemoryError("dlt645_strings_add: out of memory")

    def clear(self) -> None:
        """Frees the storage; the array is empty."""
        _strings_clear(self)


class DWordArray(_SequenceMethods, ctypes.Structure):
    """CDWordArray: unsigned 32-bit values the library owns, read and
    appended through dlt645_dwords_*."""

    _fields_ = [("pData", POINTER(c_uint32)), ("nSize", c_int32), ("nMaxSize", c_int32)]

    def __len__(self) -> int:
        return _dwords_size(self)

    @overload
    def __getitem__(self, index: int) -> int: ...
    @overload
    def __getitem__(self, index: slice) -> List[int]: ...

    def __getitem__(self, index):  # type: ignore[no-untyped-def]
        if isinstance(index, slice):
            return [self[position] for position in range(*index.indices(len(self)))]
        return int(_dwords_get(self, self._index(index)))

    def __setitem__(self, index: int, value: int) -> None:
        if _dwords_set(self, self._index(index), dword(value, "aDWord element")) != 1:
            raise IndexError("dlt645_dwords_set refused the index")

    def append(self, value: int) -> None:
        if _dwords_add(self, dword(value, "aDWord element")) < 0:
            raise MemoryError("dlt645_dwords_add: out of memory")

    def clear(self) -> None:
        """Frees the storage; the array is empty."""
        _dwords_clear(self)


Sequence.register(StringArray)
Sequence.register(DWordArray)


def dword(value: object, what: str) -> int:
    if not isinstance(value, int) or isinstance(value, bool):
        raise TypeError(f"{what}: expected int, not {type(value).__name__}")
    if not 0 <= value <= 0xFFFFFFFF:
        raise ValueError(f"{what}: {value} out of range 0..4294967295")
    return value


class Record(ctypes.Structure):
    """PROTOCOL_PARAM. Its arrays are freed with dlt645_record_clear when the
    record is collected, or when it leaves a ``with`` block (close()); a
    closed record can be used again."""

    _fields_ = [
        ("wDataId", c_uint16),
        ("byReserved1", c_uint8 * 10),
        ("cAddress", c_char * 32),
        ("byReserved2", c_uint8 * 16),
        ("cPassword", c_char * 16),
        ("nErrCode", c_int32),
        ("nValue", c_int32),
        ("byReserved3", c_uint8 * 4),
        ("dValue", c_double),
        ("byReserved4", c_uint8 * 4),
        ("aString", StringArray),
        ("aDWord", DWordArray),
        ("byDirection", c_uint8),
        ("byAbnormal", c_uint8),
        ("byFollowUp", c_uint8),
        ("byFunction", c_uint8),
        ("nFrameLen", c_int32),
        ("byDi1High", c_uint8),
        ("byDi1Mid", c_uint8),
        ("byDi1Low", c_uint8),
        ("byDi0High", c_uint8),
        ("byDi0Low", c_uint8),
        ("cFrame", c_uint8 * 2048),
        ("cMessage", c_char * 256),
        ("nYear", c_int32),
        ("nMonth", c_int32),
        ("nDay", c_int32),
        ("nHour", c_int32),
        ("nMinute", c_int32),
        ("nSecond", c_int32),
        ("nWeek", c_int32),
        ("nExtra", c_int32),
        ("byReserved5", c_uint8 * 12),
        ("byReadFlag", c_uint8),
        ("nAltDataId", c_int32),
    ]

    def close(self) -> None:
        """Frees both arrays (dlt645_record_clear); every other field stays."""
        _record_clear(self)

    def __enter__(self) -> Record:
        return self

    def __exit__(self, *exc_info: object) -> None:
        self.close()

    def __del__(self) -> None:
        # Only a record that owns its memory frees the arrays: a view into
        # another buffer leaves them to its owner.
        if getattr(self, "_b_needsfree_", False) and _record_clear is not None:
            _record_clear(self)

    def encode(self) -> bytes:
        """Param2Protocol on this record: the frame, wake-up bytes included.
        A refusal raises Refused."""
        return _reply.encode_record(self)

    def decode(self, frame: Union[bytes, bytearray, memoryview, str], *,
               check: bool = True) -> Reply:
        """Protocol2Param on this record, as the tool decodes; returns a
        Reply. The record's other fields are zeroed first and its arrays
        emptied, keeping their storage, so that one record decodes reply
        after reply without allocating."""
        return _reply.decode_record(self, frame, check=check)


LIBRARY, LIBRARY_PATH = _loader.load()


def _declare(name: str, restype: Any, *argtypes: Any) -> Any:
    try:
        function = getattr(LIBRARY, name)
    except AttributeError:
        raise LayoutError(f"{LIBRARY_PATH} has no {name}: a library older than this "
                          "package") from None
    function.restype = restype
    function.argtypes = argtypes
    return function


_strings_add = _declare("dlt645_strings_add", c_int32, POINTER(StringArray), c_char_p)
_strings_get = _declare("dlt645_strings_get", c_char_p, POINTER(StringArray), c_int32)
_strings_size = _declare("dlt645_strings_size", c_int32, POINTER(StringArray))
_strings_set = _declare("dlt645_strings_set", c_int32, POINTER(StringArray), c_int32, c_char_p)
_strings_clear = _declare("dlt645_strings_clear", None, POINTER(StringArray))
_dwords_add = _declare("dlt645_dwords_add", c_int32, POINTER(DWordArray), c_uint32)
_dwords_get = _declare("dlt645_dwords_get", c_uint32, POINTER(DWordArray), c_int32)
_dwords_size = _declare("dlt645_dwords_size", c_int32, POINTER(DWordArray))
_dwords_set = _declare("dlt645_dwords_set", c_int32, POINTER(DWordArray), c_int32, c_uint32)
_dwords_clear = _declare("dlt645_dwords_clear", None, POINTER(DWordArray))
_record_clear = _declare("dlt645_record_clear", None, POINTER(Record))
record_layout = _declare("dlt645_record_layout", c_int32, POINTER(c_int32), c_int32)
param2protocol = _declare("Param2Protocol", c_int, POINTER(Record))
protocol2param = _declare("Protocol2Param", c_int, POINTER(Record))

_layout.check(Record, record_layout, LIBRARY_PATH)


_GBK = codecs.getdecoder("gbk")


def gbk_text(data: bytes) -> str:
    """GBK bytes as str; a byte that is no GBK becomes U+FFFD."""
    return _GBK(data, "replace")[0]


def strings_of(array: StringArray) -> List[str]:
    """Every text at once: the count from dlt645_strings_size, the texts
    from pData[0..count-1] as the header lays them out, decoded in one go (no
    text holds a NUL, and no GBK character has one among its bytes)."""
    count = _strings_size(array)
    if count == 0:
        return []
    return _GBK(b"\0".join(array.pData[:count]), "replace")[0].split("\0")


def dwords_of(array: DWordArray) -> List[int]:
    count = _dwords_size(array)
    return array.pData[:count] if count else []


from . import _reply  # noqa: E402  (the reply layer reads the types above)
