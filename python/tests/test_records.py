"""The record and its two arrays: storage the library owns, read and appended
through its exported functions, freed when the record is collected or leaves
a with block, and kept (not regrown) while one record decodes reply after
reply."""
from __future__ import annotations

import collections.abc
import ctypes
import gc

import pytest

import dlt645_1997
from dlt645_1997 import Record, _record
from support import reply_frame

# Composite energy block 901F: 78 56 34 12 | 90 78 56 34 01 | 34 12 |
# 78 56 34 12 | 05 80 | 83, each +33 (the C host's block): seven texts, four
# numbers.
BLOCK_901F = "68 01 00 00 00 00 00 68 81 14 52 C3 AB 89 67 45 C3 AB 89 67 34 67 45 AB 89 67 45 " \
             "38 B3 B6 1A 16"
ENERGY_9010 = "68 01 00 00 00 00 00 68 81 06 43 C3 33 34 45 33 3D 16"
# A 200-byte day-period table C33F: tariff, minute, hour, ... as the benchmarks use it.
PERIODS_C33F = reply_frame(0xC33F, [(0x01 + i % 4, 0x30, 0x08)[i % 3] for i in range(200)])


def test_strings_append_read_replace_and_clear():
    record = Record()
    texts = record.aString
    assert isinstance(texts, collections.abc.Sequence)
    assert len(texts) == 0 and not texts.pData
    texts.append("first")
    texts.append(b"\xd6\xd0\xce\xc4")  # GBK bytes pass unchanged
    texts.append("电能")
    texts.extend(["", "last"])
    assert list(texts) == ["first", "中文", "电能", "", "last"]
    assert texts == ["first", "中文", "电能", "", "last"] and texts != ["first"]
    assert texts[-1] == "last" and texts[1:3] == ["中文", "电能"]
    assert texts.raw(2) == "电能".encode("gbk")
    assert "电能" in texts and texts.index("") == 3 and texts.count("first") == 1
    texts[0] = "replaced, and longer than before"
    assert texts[0] == "replaced, and longer than before"
    assert record.aString.nSize == 5 and record.aString.nMaxSize >= 5
    for index in (5, -6):
        with pytest.raises(IndexError):
            texts[index]
    with pytest.raises(ValueError):
        texts.append("a\0b")
    with pytest.raises(ValueError):
        texts.append("\u0e01")
    with pytest.raises(TypeError):
        texts.append(5)
    texts.clear()
    assert len(texts) == 0 and not record.aString.pData and record.aString.nMaxSize == 0


def test_dwords_append_read_replace_and_clear():
    record = Record()
    numbers = record.aDWord
    assert isinstance(numbers, collections.abc.Sequence)
    numbers.extend(range(1000, 1100))
    numbers.append(0xFFFFFFFF)
    assert len(numbers) == 101 and numbers[0] == 1000 and numbers[-1] == 0xFFFFFFFF
    assert numbers == tuple(range(1000, 1100)) + (0xFFFFFFFF,)
    numbers[0] = 7
    assert numbers[:3] == [7, 1001, 1002]
    with pytest.raises(IndexError):
        numbers[101]
    for wrong, error in ((-1, ValueError), (1 << 32, ValueError), (1.0, TypeError),
                         (True, TypeError)):
        with pytest.raises(error):
            numbers.append(wrong)
    assert len(numbers) == 101
    numbers.clear()
    assert len(numbers) == 0 and not record.aDWord.pData


def test_many_decodes_on_one_record_keep_the_first_storage():
    record = Record()
    frames = [BLOCK_901F, PERIODS_C33F, ENERGY_9010]
    first = [record.decode(frame) for frame in frames]
    record.decode(PERIODS_C33F)  # the largest lists of the three
    capacity = (record.aString.nMaxSize, record.aDWord.nMaxSize)
    assert capacity[0] > 0 and capacity[1] > 0
    for _ in range(300):
        again = [record.decode(frame) for frame in frames]
        assert again == first
        assert (record.aString.nMaxSize, record.aDWord.nMaxSize) == capacity


def test_a_reused_record_decodes_as_a_fresh_one(frame_table):
    record = Record()
    record.decode(BLOCK_901F)
    for frame in frame_table["frames"]:
        assert record.decode(frame["hex"], check=False) == \
            Record().decode(frame["hex"], check=False), frame["name"]
        record.decode(BLOCK_901F)


def test_a_with_block_frees_the_arrays():
    with Record() as record:
        reply = record.decode(BLOCK_901F)
        assert reply.strings[0] == "123456.78" and reply.dwords == [4660, 128, 5, 83]
        assert record.aString.pData and record.aDWord.pData
        assert list(record.aString) == reply.strings and list(record.aDWord) == reply.dwords
    for array in (record.aString, record.aDWord):
        assert not array.pData and array.nSize == 0 and array.nMaxSize == 0
    assert record.wDataId == 0x901F  # every other field stays
    record.close()  # a second close finds nothing to free


def test_a_collected_record_is_cleared(monkeypatch):
    cleared = []
    real = _record._record_clear

    def spy(record):
        cleared.append(ctypes.addressof(record))
        real(record)

    monkeypatch.setattr(_record, "_record_clear", spy)
    record = Record()
    record.decode(BLOCK_901F)
    address = ctypes.addressof(record)
    del record
    gc.collect()
    assert address in cleared
    # A view into memory the record does not own leaves the arrays alone.
    cleared.clear()
    owner = Record()
    view = Record.from_buffer(owner)
    del view
    gc.collect()
    assert ctypes.addressof(owner) not in cleared


def test_encode_on_a_record_filled_by_hand():
    record = Record()
    record.wDataId = 0x9010
    record.cAddress = b"000000000001"
    record.byReadFlag = 1
    assert record.encode() == dlt645_1997.read(0x9010, address="000000000001")
    assert record.nFrameLen == 18 and record.byFunction == 1
