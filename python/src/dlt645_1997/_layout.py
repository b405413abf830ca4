"""The record layout check: the size and the field offsets of the package's
PROTOCOL_PARAM against those the library reports through
dlt645_record_layout (its size, then every field's offset in record order).
A difference is an import error, never a record passed at the wrong size."""
from __future__ import annotations

import ctypes
from typing import Callable, List

from ._errors import LayoutError


def own_layout(record_type: type) -> List[int]:
    """[size, offset of each field in the order of _fields_]."""
    fields = record_type._fields_  # type: ignore[attr-defined]
    return [ctypes.sizeof(record_type)] + [getattr(record_type, name).offset
                                           for name, *_ in fields]


def reported_layout(layout_function: Callable[..., int]) -> List[int]:
    """What the library says: it returns how many values it knows."""
    known = layout_function(None, 0)
    if known <= 0:
        return []
    values = (ctypes.c_int32 * known)()
    layout_function(values, known)
    return list(values)


def differences(record_type: type, reported: List[int]) -> List[str]:
    """Each way the package's record differs from the reported one."""
    names = ["size"] + [name for name, *_ in record_type._fields_]  # type: ignore[attr-defined]
    own = own_layout(record_type)
    found = []
    if len(reported) != len(own):
        found.append(f"the library knows {len(reported) - 1} fields, this package "
                     f"{len(own) - 1}")
    for name, mine, theirs in zip(names, own, reported):
        if mine != theirs:
            what = "size" if name == "size" else f"{name} at"
            found.append(f"{what} {mine} here, {theirs} in the library")
    return found


def check(record_type: type, layout_function: Callable[..., int], where: str) -> None:
    """Raises LayoutError unless the two layouts agree field by field."""
    found = differences(record_type, reported_layout(layout_function))
    if found:
        raise LayoutError(f"PROTOCOL_PARAM of {where} differs from this package's: " +
                          "; ".join(found))
