"""Requests built by the package against the tool's for the same input, a
few against bytes worked out by hand, and the wrong types and out-of-range
values refused before the library is called."""
from __future__ import annotations

import datetime

import pytest

import dlt645_1997
from dlt645_1997 import _reply

PASSWORD = {"level": "02", "password": "123456"}
PASSWORD_ARGS = ["--level", "02", "--password", "123456"]

# name, the package's call, the tool's arguments for the same request
SAME_AS_TOOL = [
    ("Read9010", lambda d: d.read(0x9010, address="1"), ["read", "9010", "--addr", "1"]),
    ("ReadByText", lambda d: d.read("c032", address="000000000001"),
     ["read", "C032", "--addr", "000000000001"]),
    ("ReadAnyMeter", lambda d: d.read(0xB611), ["read", "B611"]),
    ("ReadExtension", lambda d: d.read(0xE012, "12"), ["read", "E012", "--addr", "12"]),
    ("ReadBlockConfirmed", lambda d: d.read(0x901F, "1", confirm_block=True),
     ["read", "901F", "--addr", "1", "--confirm-block"]),
    ("EncodeRead", lambda d: d.request(wDataId=0x9010, cAddress="000000000001", byReadFlag=1),
     ["encode", "wDataId=0x9010", "cAddress=000000000001", "byReadFlag=1"]),
    ("EncodeRate", lambda d: d.request(wDataId=0xFC0C, cAddress="1", nValue=9600),
     ["encode", "wDataId=0xFC0C", "cAddress=1", "nValue=9600"]),
    ("EncodeBlockWrite",
     lambda d: d.request(wDataId=0xC01F, cPassword="00000000", aDWord=[9, 7, 15, 3, 23, 45, 30]),
     ["encode", "wDataId=0xC01F", "cPassword=00000000", "aDWord=9,7,15,3,23,45,30"]),
    ("EncodeTexts",
     lambda d: d.request(wDataId=0xC03F, cPassword=b"12345602", cAddress="1",
                         aString=["123456", "654321", "1", "2", "ABC"]),
     ["encode", "wDataId=0xC03F", "cPassword=12345602", "cAddress=1",
      "aString=123456,654321,1,2,ABC"]),
    ("EncodeReal", lambda d: d.request(wDataId=0xF634, cPassword="12345602", dValue=12.34),
     ["encode", "wDataId=0xF634", "cPassword=12345602", "dValue=12.34"]),
    ("EncodeTime", lambda d: d.request(wDataId=0xFC08, nYear=2009, nMonth=7, nDay=15, nHour=23,
                                       nMinute=45, nSecond=30),
     ["encode", "wDataId=0xFC08", "nYear=2009", "nMonth=7", "nDay=15", "nHour=23", "nMinute=45",
      "nSecond=30"]),
    ("WriteTimeText", lambda d: d.write(0xC011, "23:45:30", address="1", **PASSWORD),
     ["write", "C011", "23:45:30", "--addr", "1"] + PASSWORD_ARGS),
    ("WriteTime", lambda d: d.write(0xC011, datetime.time(23, 45, 30), address="1", **PASSWORD),
     ["write", "C011", "23:45:30", "--addr", "1"] + PASSWORD_ARGS),
    ("WriteDate", lambda d: d.write(0xC010, datetime.date(2009, 7, 15), address="1", **PASSWORD),
     ["write", "C010", "2009-07-15", "--addr", "1"] + PASSWORD_ARGS),
    ("WriteDateTimeBlock",
     lambda d: d.write(0xC01F, [2009, 7, 15, 3, 23, 45, 30], address="1", **PASSWORD),
     ["write", "C01F", "2009,7,15,3,23,45,30", "--addr", "1"] + PASSWORD_ARGS),
    ("WriteReal", lambda d: d.write(0xC119, 1234.5, **PASSWORD),
     ["write", "C119", "1234.5"] + PASSWORD_ARGS),
    ("WriteRealText", lambda d: d.write(0xF634, "12.34", **PASSWORD),
     ["write", "F634", "12.34"] + PASSWORD_ARGS),
    ("WriteInteger", lambda d: d.write(0xC111, 15, address="1", **PASSWORD),
     ["write", "C111", "15", "--addr", "1"] + PASSWORD_ARGS),
    ("WriteDigitText", lambda d: d.write(0xC032, "000000001234", **PASSWORD),
     ["write", "C032", "000000001234"] + PASSWORD_ARGS),
    ("WriteZone", lambda d: d.write(0xC321, [1, 15, 2], **PASSWORD),
     ["write", "C321", "1,15,2"] + PASSWORD_ARGS),
    ("WriteReadingDay", lambda d: d.write(0xC117, "15,08", **PASSWORD),
     ["write", "C117", "15,08"] + PASSWORD_ARGS),
    ("WriteHolidaysAndRestDay", lambda d: d.write(0xC41F, [1, 1, 1, 5, 1, 2, 3], **PASSWORD),
     ["write", "C41F", "1,1,1,5,1,2,3"] + PASSWORD_ARGS),
    ("WriteNumbersBlock",
     lambda d: d.write(0xC03F, ["123456", "654321", "1", "2", "ABC"], **PASSWORD),
     ["write", "C03F", "123456,654321,1,2,ABC"] + PASSWORD_ARGS),
    ("WriteTwoValues", lambda d: d.write(0xC610, 2 * 256 + 3, **PASSWORD),
     ["write", "C610", "515"] + PASSWORD_ARGS),
    ("BroadcastTimeText", lambda d: d.broadcast_time("2009-07-15 23:45:30"),
     ["broadcast-time", "--at", "2009-07-15 23:45:30"]),
    ("BroadcastTime", lambda d: d.broadcast_time(datetime.datetime(2009, 7, 15, 23, 45, 30)),
     ["broadcast-time", "--at", "2009-07-15T23:45:30"]),
    ("SetAddress", lambda d: d.set_address("1234"), ["set-address", "1234"]),
    ("SetRate", lambda d: d.set_rate(9600, address="1"), ["set-rate", "9600", "--addr", "1"]),
    ("SetPassword", lambda d: d.set_password(level="02", password="000000", new_level="02",
                                             new_password="123456", address="1"),
     ["set-password", "--level", "02", "--password", "000000", "--new-level", "02",
      "--new-password", "123456", "--addr", "1"]),
    ("ClearDemand", lambda d: d.clear_demand(address="1", **PASSWORD),
     ["clear-demand", "--addr", "1"] + PASSWORD_ARGS),
]


@pytest.mark.parametrize("make, args", [case[1:] for case in SAME_AS_TOOL],
                         ids=[case[0] for case in SAME_AS_TOOL])
def test_requests_equal_the_tools(make, args, tool):
    assert make(dlt645_1997) == tool.frame(args)


# name, the package's call, the frame worked out by hand
BY_HAND = [
    # 68, address 01 00 00 00 00 00, 68, C 01, L 2, DI0 10+33 = 43, DI1 90+33 = C3,
    # sum 68+01+68+01+02+43+C3 = 2DA -> DA, 16; four FE in front.
    ("Read9010", lambda d: d.read(0x9010, address="1"),
     "FE FE FE FE 68 01 00 00 00 00 00 68 01 02 43 C3 DA 16"),
    # Rate change to 9600: code 40, +33 = 73; sum 68+01+68+0C+01+73 = 151 -> 51.
    ("SetRate9600", lambda d: d.set_rate(9600, address="000000000001"),
     "FE FE FE FE 68 01 00 00 00 00 00 68 0C 01 73 51 16"),
    # Broadcast 2009-07-15 23:45:30: s m h D M Y = 30 45 23 15 07 09, +33 each
    # 63 78 56 48 3A 3C, to 99 99 99 99 99 99; sum 68+6x99+68+08+06 + data = 563.
    ("BroadcastTime", lambda d: d.broadcast_time("2009-07-15 23:45:30"),
     "FE FE FE FE 68 99 99 99 99 99 99 68 08 06 63 78 56 48 3A 3C 63 16"),
]


@pytest.mark.parametrize("make, expected", [case[1:] for case in BY_HAND],
                         ids=[case[0] for case in BY_HAND])
def test_requests_equal_the_bytes_worked_out(make, expected):
    assert make(dlt645_1997) == bytes.fromhex(expected)


@pytest.fixture
def no_library_call(monkeypatch):
    """Any entry of the library reached fails the test."""
    def reached(*args):
        raise AssertionError("the library was called")
    monkeypatch.setattr(_reply._record, "param2protocol", reached)
    monkeypatch.setattr(_reply._record, "protocol2param", reached)


# name, the call, the exception, a text its message holds
REFUSED_BEFORE = [
    ("IdentifierTooLarge", lambda d: d.request(wDataId=0x10000), ValueError, "0..65535"),
    ("IdentifierAsText", lambda d: d.request(wDataId="9010"), TypeError, "expected int"),
    ("ByteTooLarge", lambda d: d.request(byReadFlag=256), ValueError, "0..255"),
    ("NegativeByte", lambda d: d.request(byFunction=-1), ValueError, "0..255"),
    ("Int32TooLarge", lambda d: d.request(nValue=2 ** 31), ValueError, "-2147483648..2147483647"),
    ("BoolForInteger", lambda d: d.request(byReadFlag=True), TypeError, "not bool"),
    ("TextForReal", lambda d: d.request(dValue="1.5"), TypeError, "expected float"),
    ("InfiniteReal", lambda d: d.request(dValue=float("inf")), ValueError, "finite"),
    ("AddressTooLong", lambda d: d.request(cAddress="1" * 33), ValueError, "the 32 bytes"),
    ("MessageTooLongInGbk", lambda d: d.request(cMessage="电" * 129), ValueError, "258 bytes"),
    ("NotInGbk", lambda d: d.request(cMessage="\u0e01"), ValueError, "no GBK encoding"),
    ("NumberForText", lambda d: d.request(cAddress=1), TypeError, "str or bytes"),
    ("NegativeDWord", lambda d: d.request(aDWord=[1, -1]), ValueError, "0..4294967295"),
    ("TextForList", lambda d: d.request(aDWord="1,2"), TypeError, "a list"),
    ("UnknownField", lambda d: d.request(wDataID=0x9010), TypeError, "not a field"),
    ("FrameIsNoInput", lambda d: d.request(cFrame=b""), TypeError, "not a field"),
    ("ReservedIsNoInput", lambda d: d.request(byReserved1=b""), TypeError, "not a field"),
    ("ReadTooLarge", lambda d: d.read(0x10000), ValueError, "out of range"),
    ("ReadBadText", lambda d: d.read("90G0"), ValueError, "not a data identifier"),
    ("ReadBool", lambda d: d.read(True), TypeError, "int or str"),
    ("AddressThirteenDigits", lambda d: d.read(0x9010, "1234567890123"), ValueError,
     "13 digits, more than the 12"),
    ("AddressNumber", lambda d: d.read(0x9010, 1), TypeError, "expected str"),
    ("WriteNothingWritten", lambda d: d.write(0x9010, 1, **PASSWORD), ValueError,
     "no value is written"),
    ("WriteWrongForm", lambda d: d.write(0xC011, 5, **PASSWORD), TypeError, "hh:mm:ss"),
    ("WriteLevelNumber", lambda d: d.write(0xC011, "23:45:30", level=2, password="123456"),
     TypeError, "level"),
    ("RateUnknown", lambda d: d.set_rate(1000), ValueError, "300, 600, 1200, 2400, 4800, 9600"),
    ("RateReal", lambda d: d.set_rate(9600.0), TypeError, "expected int"),
    ("BroadcastNumber", lambda d: d.broadcast_time(2009), TypeError, "datetime or str"),
    ("DecodeNumber", lambda d: d.decode(0x68), TypeError, "bytes or hexadecimal str"),
    ("DecodeTooLong", lambda d: d.decode(bytes(2049)), ValueError, "2048 of cFrame"),
]


@pytest.mark.parametrize("call, error, text", [case[1:] for case in REFUSED_BEFORE],
                         ids=[case[0] for case in REFUSED_BEFORE])
def test_wrong_types_and_ranges_are_refused_before_the_library(call, error, text,
                                                               no_library_call):
    with pytest.raises(error) as raised:
        call(dlt645_1997)
    assert text in str(raised.value)


# name, the package's call, the tool's arguments: both refuse with one reason
SAME_REASON = [
    ("TimeOfDay", lambda d: d.write(0xC011, "24:00:00", **PASSWORD),
     ["write", "C011", "24:00:00"] + PASSWORD_ARGS),
    ("YearOutside", lambda d: d.write(0xC010, datetime.date(2081, 1, 1), **PASSWORD),
     ["write", "C010", "2081-01-01"] + PASSWORD_ARGS),
    ("NoSuchDay", lambda d: d.write(0xC010, "2009-02-29", **PASSWORD),
     ["write", "C010", "2009-02-29"] + PASSWORD_ARGS),
    ("TooManyDigits", lambda d: d.write(0xC111, 100, **PASSWORD),
     ["write", "C111", "100"] + PASSWORD_ARGS),
    ("ThreeDecimals", lambda d: d.write(0xC119, "1.234", **PASSWORD),
     ["write", "C119", "1.234"] + PASSWORD_ARGS),
    ("DigitTextTooLong", lambda d: d.write(0xC032, "1234567890123", **PASSWORD),
     ["write", "C032", "1234567890123"] + PASSWORD_ARGS),
    ("ZoneMonth", lambda d: d.write(0xC321, [13, 1, 1], **PASSWORD),
     ["write", "C321", "13,1,1"] + PASSWORD_ARGS),
    ("TooManyZones", lambda d: d.write(0xC32F, [1, 1, 1] * 15, **PASSWORD),
     ["write", "C32F", ",".join(["1,1,1"] * 15)] + PASSWORD_ARGS),
    ("TwoValues", lambda d: d.write(0xC610, 100, **PASSWORD),
     ["write", "C610", "100"] + PASSWORD_ARGS),
    ("ShortLevel", lambda d: d.write(0xC011, "23:45:30", level="2", password="123456"),
     ["write", "C011", "23:45:30", "--level", "2", "--password", "123456"]),
    ("ShortPassword", lambda d: d.clear_demand(level="02", password="12345"),
     ["clear-demand", "--level", "02", "--password", "12345"]),
    ("BroadcastAddress", lambda d: d.set_address("999999999999"),
     ["set-address", "999999999999"]),
    ("AddressWithAA", lambda d: d.set_address("12AA56"), ["set-address", "12AA56"]),
    ("BroadcastYear", lambda d: d.broadcast_time("1980-12-31 23:59:59"),
     ["broadcast-time", "--at", "1980-12-31 23:59:59"]),
    ("BroadcastSyntax", lambda d: d.broadcast_time("2009-07-15 23:45"),
     ["broadcast-time", "--at", "2009-07-15 23:45"]),
    ("Rate", lambda d: d.set_rate("19200"), ["set-rate", "19200"]),
]


@pytest.mark.parametrize("call, args", [case[1:] for case in SAME_REASON],
                         ids=[case[0] for case in SAME_REASON])
def test_values_are_refused_for_the_tools_reason(call, args, tool, no_library_call):
    done = tool.run(args)
    assert done.returncode == 2
    # "dlt645: WORD: REASON" or "dlt645: REASON", then the usage hint.
    reason = done.stderr.decode("utf-8").splitlines()[0].split(": ")[-1]
    with pytest.raises(ValueError) as raised:
        call(dlt645_1997)
    assert str(raised.value).endswith(reason)
