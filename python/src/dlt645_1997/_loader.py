"""Finding libdlt645: the file DLT645_LIBRARY names, else the copy the wheel
carries beside this module, else the system's (an installed .deb or
``cmake --install``, found by ctypes.util.find_library). The first place that
has a library decides; when none has, the error names every place tried."""
from __future__ import annotations

import ctypes
import ctypes.util
import os
import sys
from pathlib import Path

from ._errors import LibraryNotFound

ENVIRONMENT = "DLT645_LIBRARY"

# The names the build gives the shared library on each platform, as the wheel
# carries it.
if sys.platform == "win32":
    _PACKAGED = ("dlt645.dll",)
elif sys.platform == "darwin":
    _PACKAGED = ("libdlt645.0.dylib", "libdlt645.dylib")
else:
    _PACKAGED = ("libdlt645.so.0", "libdlt645.so")


def _open(path: str) -> ctypes.CDLL:
    # CDLL, not PyDLL: every call lets go of the interpreter lock, so records
    # decode on several threads at once.
    return ctypes.CDLL(path)


def load() -> tuple[ctypes.CDLL, str]:
    """The library and where it was found."""
    tried: list[str] = []
    named = os.environ.get(ENVIRONMENT)
    if named:
        try:
            return _open(named), named
        except OSError as error:
            raise LibraryNotFound(
                f"{ENVIRONMENT}={named} cannot be loaded: {error}") from None

    here = Path(__file__).resolve().parent
    for name in _PACKAGED:
        packaged = here / name
        if packaged.is_file():
            try:
                return _open(str(packaged)), str(packaged)
            except OSError as error:
                tried.append(f"{packaged} ({error})")
                break
    else:
        tried.append(f"{here}/{_PACKAGED[0]} (not there)")

    system = ctypes.util.find_library("dlt645")
    if system is not None:
        try:
            return _open(system), system
        except OSError as error:
            tried.append(f"the system's {system} ({error})")
    else:
        tried.append("the system's libraries (ctypes.util.find_library('dlt645') found none)")

    raise LibraryNotFound(
        "libdlt645 not found; looked at: " + "; ".join(
            [f"{ENVIRONMENT} (not set)"] + tried) +
        f". Install the dlt645 package, or set {ENVIRONMENT} to the library's file.")
