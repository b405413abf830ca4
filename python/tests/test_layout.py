"""The package's PROTOCOL_PARAM against the library's own layout, and a
deliberately wrong layout, which fails the import instead of corrupting
records."""
from __future__ import annotations

import ctypes
import subprocess
import sys
import textwrap

import pytest

import dlt645_1997
from dlt645_1997 import _layout, _record


def test_the_library_reports_the_packages_layout():
    reported = _layout.reported_layout(_record.record_layout)
    assert reported == _layout.own_layout(dlt645_1997.Record)
    # Its size, then the 35 fields of the record in order.
    assert len(reported) == 1 + 35
    assert reported[0] == ctypes.sizeof(dlt645_1997.Record)


@pytest.mark.skipif(ctypes.sizeof(ctypes.c_void_p) != 8, reason="offsets worked for 8-byte pointers")
def test_offsets_worked_out_by_hand_for_64_bit():
    # cAddress 12, dValue 88 (the fixed head); aString rounds 100 up to 104,
    # the two arrays take 16 bytes each; cFrame 149 after nFrameLen 140 and
    # five DI bytes; cMessage 2197; nYear rounded up to 2456; nAltDataId 2504,
    # the record 2512 bytes.
    reported = dict(zip(["size"] + [name for name, _ in dlt645_1997.Record._fields_],
                        _layout.reported_layout(_record.record_layout)))
    assert {key: reported[key] for key in
            ("size", "cAddress", "dValue", "aString", "aDWord", "cFrame", "cMessage", "nYear",
             "nAltDataId")} == {
        "size": 2512, "cAddress": 12, "dValue": 88, "aString": 104, "aDWord": 120,
        "cFrame": 149, "cMessage": 2197, "nYear": 2456, "nAltDataId": 2504}


class WrongRecord(ctypes.Structure):
    """The record with nFrameLen declared two bytes wide: every field after
    it moves."""
    _fields_ = [(name, ctypes.c_int16 if name == "nFrameLen" else kind)
                for name, kind in dlt645_1997.Record._fields_]


def test_a_wrong_layout_is_named_field_by_field():
    found = _layout.differences(WrongRecord, _layout.reported_layout(_record.record_layout))
    assert found[0].startswith("size ")
    assert any(text.startswith("byDi1High at ") for text in found)
    assert not any(text.startswith("nFrameLen at ") for text in found)
    with pytest.raises(dlt645_1997.LayoutError, match="byDi1High at 142 here, 144 in the library"):
        _layout.check(WrongRecord, _record.record_layout, "the test")


# Imports the package over a library whose reported offset of cMessage is 4
# bytes on from where the package puts it.
SHIFTED_LIBRARY = textwrap.dedent("""
    import ctypes

    class ShiftedLayout(ctypes.CDLL):
        def __getattr__(self, name):
            function = super().__getattr__(name)
            if name != "dlt645_record_layout":
                return function

            class Shifted:
                def __call__(self, values, count):
                    known = function(values, count)
                    if values is not None and count > 24:
                        values[24] += 4  # cMessage
                    return known
            return Shifted()

    ctypes.CDLL = ShiftedLayout
    try:
        import dlt645_1997
    except ImportError as error:
        print(type(error).__name__, error)
        raise SystemExit(3)
    print("imported")
""")


def test_a_library_of_another_layout_fails_the_import():
    done = subprocess.run([sys.executable, "-c", SHIFTED_LIBRARY], capture_output=True,
                          text=True, check=False, timeout=60)
    assert done.returncode == 3, done.stdout + done.stderr
    assert done.stdout.startswith("LayoutError PROTOCOL_PARAM of ")
    assert "cMessage at 2197 here, 2201 in the library" in done.stdout or \
        ctypes.sizeof(ctypes.c_void_p) != 8
