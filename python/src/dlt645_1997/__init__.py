"""dlt645_1997: DL/T 645-1997 meter frames in Python, over the dlt645 shared
library through ctypes.

    >>> import dlt645_1997
    >>> dlt645_1997.read(0x9010, address="1").hex(" ")
    'fe fe fe fe 68 01 00 00 00 00 00 68 01 02 43 c3 da 16'
    >>> dlt645_1997.decode("68 01 00 00 00 00 00 68 81 06 43 C3 33 34 45 33 3D 16").dValue
    1201.0

The record (Record, PROTOCOL_PARAM in ctypes) is checked against the
library's own layout when this package is imported; a mismatch is an
ImportError (LayoutError).
"""
from __future__ import annotations

from ._catalog import CATALOG as _CATALOG
from ._errors import CODEC_REFUSED, ENTRY_REFUSED, Error, LayoutError, LibraryNotFound, Refused
from ._record import LIBRARY_PATH, DWordArray, Record, StringArray
from ._reply import Reply
from ._requests import (broadcast_time, clear_demand, decode, read, request, set_address,
                        set_password, set_rate, write)

__version__ = _CATALOG.version

__all__ = [
    "CODEC_REFUSED",
    "DWordArray",
    "ENTRY_REFUSED",
    "Error",
    "LIBRARY_PATH",
    "LayoutError",
    "LibraryNotFound",
    "Record",
    "Refused",
    "Reply",
    "StringArray",
    "broadcast_time",
    "clear_demand",
    "decode",
    "read",
    "request",
    "set_address",
    "set_password",
    "set_rate",
    "write",
]
