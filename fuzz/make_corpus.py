#!/usr/bin/env python3
"""Writes the seed corpus of the two harnesses: fuzz/corpus/request/* and
fuzz/corpus/reply/*, one small file per request kind and per reply kind, in
the input layouts described at the top of request_fuzzer.cpp and
reply_fuzzer.cpp. Run it again after changing a layout; it replaces the
corpus directories whole.

Identifiers are always written out in full (selector 0xFF, then DI1 DI0), so
the files do not depend on the order of the harnesses' own tables.
"""

import math
import pathlib
import shutil
import struct

HERE = pathlib.Path(__file__).resolve().parent
CORPUS = HERE / "corpus"

ADDRESS_TEXT = b"000000000001"
METER_ONE = bytes([0x01, 0, 0, 0, 0, 0])  # lowest byte first, as on the wire


def u32(value):
    return struct.pack("<I", value & 0xFFFFFFFF)


def text_field(text, size, fill=0):
    """Length, fill of the rest of the field (0 puts a NUL after the text), text.
    The length byte reaches 255, so a 256-byte field without NUL is 255 bytes
    of text and a non-zero fill."""
    assert len(text) <= min(size, 255)
    return bytes([len(text), fill]) + text


def request(data_id, read=0, alt=None, value=0, real=0.0, dates=(0,) * 7,
            address=ADDRESS_TEXT, address_fill=0, password=b"", message=b"", message_fill=0,
            strings=(), dwords=(), frame_len=0x5A5A, err_code=12345, fill=0xA5):
    out = bytearray([0xFF]) + struct.pack(">H", data_id) + bytes([read])
    if alt is None:
        out.append(0)  # nAltDataId = wDataId
    elif alt == "plus":
        out.append(2)  # wDataId + 0x10000
    else:
        out.append(1)
        out += u32(alt)
    out += u32(value)
    out += real if isinstance(real, bytes) else struct.pack("<d", real)
    narrow = 0
    fields = bytearray()
    for i, field in enumerate(dates):
        if -128 <= field <= 127:
            narrow |= 1 << i
            fields += struct.pack("<b", field)
        else:
            fields += u32(field)
    out.append(narrow)
    out += fields
    out += text_field(address, 32, address_fill)
    out += text_field(password, 16)
    out += text_field(message, 256, message_fill)
    out.append(len(strings))
    for s in strings:
        out.append(len(s))
        out += s
    out.append(len(dwords))
    small = all(0 <= d < 256 for d in dwords)
    out.append(1 if small else 0)
    for d in dwords:
        out += bytes([d]) if small else u32(d)
    out += u32(frame_len) + u32(err_code) + bytes([fill])
    return bytes(out)


def wrapped(control, data_id, data=b"", address=METER_ONE, wake_up=0, after=0,
            after_value=0x00, count_after=False, end_value=None, sum_off=False,
            count_short=False, read_first=False, second_cut=0):
    """Input of a reply that the harness builds into a frame from these parts;
    data holds the item's values before +0x33. count_short stops the count
    after + 1 bytes before the frame's end; read_first and second_cut set up
    the sequence (the request a read, the second reply's data that much
    shorter)."""
    assert 0 <= second_cut < 64
    mode = 1 | (2 if read_first else 0) | second_cut << 2
    out = bytearray([mode, 0xFF, control])
    if data_id is None:
        out.append(0xE0)
    else:
        out.append(0xFF)
        out += struct.pack(">H", data_id)
    flags = ((1 if count_after else 0) | (2 if end_value is not None else 0)
             | (4 if sum_off else 0) | (8 if count_short else 0))
    out += bytes([wake_up, after, end_value if end_value is not None else after_value, flags])
    out += address + data
    return bytes(out)


def raw(received, count=None, fill=0xA5, second_cut=0):
    """Bytes as received; count None means the host counts them exactly.
    second_cut lowers the count of the sequence's second reply."""
    mode = second_cut << 2
    if count is None:
        return bytes([mode, fill, 1]) + u32(0) + received
    return bytes([mode, fill, 0]) + u32(count) + received


def bcd(digits):
    """Digits written most significant first to BCD bytes lowest first."""
    return bytes.fromhex(digits)[::-1]


DATE = (2009, 7, 15, 23, 45, 30, 3)  # nYear .. nWeek
NAN = struct.pack("<Q", 0x7FF8000000000001)
INF = struct.pack("<d", math.inf)

REQUESTS = {
    "read_9010": request(0x9010, read=1),
    "read_any_energy_9010": request(0x9000, read=1, value=0x9010),
    "read_any_demand_wrong_class": request(0xA000, read=1, value=0x9010),
    "read_any_time_b010": request(0xB000, read=1, value=0xB010),
    "read_block_901f_confirmed": request(0x901F, read=1, alt=0x901F),
    "read_block_901f_unconfirmed": request(0x901F, read=1, alt=0),
    "read_block_911f_alt_wide": request(0x911F, read=1, alt="plus"),
    "read_alt_fe00_9010": request(0xFE00, read=1, alt=0x9010),
    "read_fc0d_time": request(0xFC0D, read=1),
    "read_e012_extension": request(0xE012, read=1),
    "read_c32f": request(0xC32F, read=1),
    "read_empty_address": request(0x9010, read=1, address=b""),
    "read_long_address": request(0x9010, read=1, address=b"1234567890123"),
    "read_address_no_nul": request(0x9010, read=1, address=b"1" * 32),
    "read_address_not_hex": request(0x9010, read=1, address=b"12G4\xb0\xa1"),
    "write_empty_password": request(0xC010, dates=DATE),
    "write_9010_as_c010": request(0x9010, password=b"02123456", dates=DATE),
    "write_c010_date": request(0xC010, password=b"02123456", dates=DATE),
    "write_c011_time": request(0xC011, password=b"02123456", dates=DATE),
    "write_c030_constant": request(0xC030, password=b"02123456", value=123456),
    "write_c032_number": request(0xC032, password=b"02123456", message=b"123456789012"),
    "write_c033_message_no_nul": request(0xC033, password=b"02123456", message=b"9" * 255,
                                         message_fill=0x39),
    "write_c111_minutes": request(0xC111, password=b"02123456", dates=(0, 0, 0, 0, 15, 0, 0)),
    "write_c117_hour_day": request(0xC117, password=b"02123456", dates=(0, 0, 1, 8, 0, 0, 0)),
    "write_c119_reading": request(0xC119, password=b"02123456", real=1234.56),
    "write_c119_nan": request(0xC119, password=b"02123456", real=NAN),
    "write_c11a_inf": request(0xC11A, password=b"02123456", real=INF),
    "write_c11a_huge": request(0xC11A, password=b"02123456", real=1e300),
    "write_c211_pulse": request(0xC211, password=b"02123456", value=80),
    "write_c212_password": request(0xC212, password=b"02123456", value=12345678),
    "write_f634_limit": request(0xF634, password=b"02123456", real=12.34),
    "write_f635_negative": request(0xF635, password=b"02123456", real=-0.29),
    "write_c310_zones": request(0xC310, password=b"02123456", value=127),
    "write_c320_refused": request(0xC320, password=b"02123456"),
    "write_c321_zone": request(0xC321, password=b"02123456", value=1, dates=(0, 3, 15, 0, 0, 0, 0)),
    "write_c331_segment": request(0xC331, password=b"02123456", value=2, dates=(0, 0, 0, 8, 30, 0, 0)),
    "write_c41e_rest_day": request(0xC41E, password=b"02123456", value=7),
    "write_c411_holiday": request(0xC411, password=b"02123456", value=1, dates=(0, 10, 1, 0, 0, 0, 0)),
    "write_c510_load_start": request(0xC510, password=b"02123456", dates=(0, 5, 9, 8, 15, 0, 0)),
    "write_c511_interval": request(0xC511, password=b"02123456", dates=(0, 0, 0, 0, 1500, 0, 0)),
    "write_c610_two_bytes": request(0xC610, password=b"02123456", value=0x0102),
    "write_c613_one_byte": request(0xC613, password=b"02123456", value=55),
    "write_c61f_refused": request(0xC61F, password=b"02123456"),
    "write_c710_no_payload": request(0xC710, password=b"02123456"),
    "write_cb20_refused": request(0xCB20, password=b"02123456"),
    "write_long_password": request(0xC010, password=b"0212345678901234", dates=DATE),
    "broadcast_time_fc08": request(0xFC08, dates=DATE),
    "broadcast_time_negative": request(0xFC08, dates=(-1, -5, -40, 75, 100, -128, 0)),
    "write_address_fc0a": request(0xFC0A, address=b"1234"),
    "change_rate_fc0c_9600": request(0xFC0C, value=9600),
    "change_rate_fc0c_1200": request(0xFC0C, value=1200),
    "change_password_fc0f": request(0xFC0F, password=b"0211111102222222"),
    "change_password_fc0f_short": request(0xFC0F, password=b"021111110222222"),
    "clear_demand_fc10": request(0xFC10, password=b""),
    "extension_fe15": request(0xFE15, password=b"02123456"),
    "extension_fe16": request(0xFE16, password=b"1"),
    "block_c01f_date_time": request(0xC01F, password=b"02123456", dwords=(9, 7, 15, 3, 23, 45, 30)),
    "block_c01f_too_few": request(0xC01F, password=b"02123456", dwords=(9, 7, 15, 3, 23, 45)),
    "block_c03f_numbers": request(0xC03F, password=b"02123456",
                                  strings=(b"12", b"001200", b"123456789012", b"1", b"2")),
    "block_c03f_too_few": request(0xC03F, password=b"02123456", strings=(b"1", b"2", b"3", b"4")),
    "block_c11f_settings": request(0xC11F, password=b"02123456",
                                   strings=(b"15", b"1", b"5", b"5", b"2", b"1", b"01", b"08",
                                            b"1", b"123456.78", b"1234567.89")),
    "block_c11f_ten": request(0xC11F, password=b"02123456",
                              strings=tuple(b"%d" % i for i in range(10))),
    "block_c21f_pulse_password": request(0xC21F, password=b"02123456", dwords=(80, 1234)),
    "block_c31f_counts": request(0xC31F, password=b"02123456", dwords=(2, 8, 12, 14, 4)),
    "block_cb1f_counts": request(0xCB1F, password=b"02123456", dwords=(1, 1, 1, 1)),
    "block_c32f_zones": request(0xC32F, password=b"02123456",
                                dwords=(1, 1, 1, 4, 1, 2, 7, 1, 3, 10, 1, 4)),
    "block_c32f_empty": request(0xC32F, password=b"02123456"),
    "block_c33f_segments": request(0xC33F, password=b"02123456", dwords=(8, 0, 1, 12, 0, 2, 18)),
    "block_cbaf_many": request(0xCBAF, password=b"02123456",
                               dwords=tuple(i % 24 for i in range(64))),
    "block_c33f_longer_than_a_frame": request(0xC33F, password=b"02123456",
                                              dwords=tuple(i % 24 for i in range(240))),
    "block_c41f_longest_frame": request(0xC41F, password=b"02123456",
                                        dwords=tuple(i % 13 for i in range(235))),
    "block_c41f_holidays": request(0xC41F, password=b"02123456", dwords=(1, 1, 1, 10, 1, 2, 7)),
    "block_c41f_wide_values": request(0xC41F, password=b"02123456",
                                      dwords=(0xFFFFFFFF, 0x80000000, 100, 2009)),
    "block_c3af_strings_no_nul": request(0xC3AF, password=b"\xff" * 16,
                                         strings=(b"\x00abc", b"\xb0\xa1" * 40)),
}

ITEMS = {
    "item_9010_energy": (0x9010, bcd("00120100")),
    "item_a010_demand": (0xA010, bcd("001234")),
    "item_b010_demand_time": (0xB010, bcd("05081230")),
    "item_b210_programmed": (0xB210, bcd("05081230")),
    "item_b212_count": (0xB212, bcd("0012")),
    "item_b214_battery": (0xB214, bcd("000120")),
    "item_b310_failures": (0xB310, bcd("0003")),
    "item_b320_failure_time": (0xB320, bcd("000045")),
    "item_b330_failure_start": (0xB330, bcd("05081230")),
    "item_b33f_exception": (0xB33F, bcd("05081230")),
    "item_b370_amounts": (0xB370, bcd("0812301545") + bcd("00001234") + bcd("00005678")),
    "item_b611_voltage": (0xB611, bcd("0220")),
    "item_b621_current": (0xB621, bcd("1234")),
    "item_b630_power": (0xB630, bcd("001234")),
    "item_b634_limit": (0xB634, bcd("1234")),
    "item_b650_factor": (0xB650, bcd("0987")),
    "item_b710_count": (0xB710, bcd("0012")),
    "item_b730_date_time": (0xB730, bcd("0905081230")),
    "item_b750_values_date": (0xB750, bcd("090508123011223344")),
    "item_b77f_exception": (0xB77F, bcd("090508123011223344")),
    "item_c010_date": (0xC010, bytes([0x03, 0x09, 0x05, 0x08])),
    "item_c011_time": (0xC011, bcd("234530")),
    "item_c018_error_word": (0xC018, bytes([0x7F])),
    "item_c020_run_word": (0xC020, bytes([0x3F])),
    "item_c021_device_word": (0xC021, bytes([0x3F])),
    "item_c022_rest_days": (0xC022, bytes([0x7F])),
    "item_c023_programming": (0xC023, bytes([0x07])),
    "item_c025_voltage_word": (0xC025, bytes([0x0F])),
    "item_c030_constant": (0xC030, bcd("001200")),
    "item_c032_meter_number": (0xC032, bcd("123456789012")),
    "item_c034_long_code": (0xC034, bytes(range(0x10, 0x10 + 200))),
    "item_c035_date": (0xC035, bcd("090715")),
    "item_c111_period": (0xC111, bcd("15")),
    "item_c117_hour_day": (0xC117, bcd("0108")),
    "item_c119_reading": (0xC119, bcd("12345678")),
    "item_c211_pulse": (0xC211, bcd("0080")),
    "item_c222_rate": (0xC222, bytes([0x40])),
    "item_c310_zones": (0xC310, bcd("02")),
    "item_c321_zone": (0xC321, bcd("031501")),
    "item_c331_segment": (0xC331, bcd("083002")),
    "item_c411_holiday": (0xC411, bcd("100101")),
    "item_c510_load_start": (0xC510, bytes([0x15, 0x08, 0x09, 0x05])),
    "item_c511_interval": (0xC511, bcd("0015")),
    "item_c610_value": (0xC610, bcd("0102")),
    "item_ca13_date_time": (0xCA13, bcd("0905081230")),
    "item_ca14_two_values": (0xCA14, bytes([0x34, 0x12])),
    "item_cb21_zone": (0xCB21, bcd("031501")),
    "item_d000_unknown": (0xD000, bcd("1234")),
    "item_f634_class_f": (0xF634, bcd("1234")),
    "item_not_bcd": (0x9010, bytes([0xAD, 0xBB, 0x12, 0xFF])),
}

BLOCKS = {
    "block_901f_energy": (0x901F, bcd("00120100") * 5),
    "block_902f_energy": (0x902F, bcd("00120100") * 5),
    "block_a01f_demand": (0xA01F, bcd("001234") * 5),
    "block_b01f_demand_times": (0xB01F, bcd("05081230") * 5),
    "block_b21f_program_record": (0xB21F, bcd("05081230") * 2 + bcd("0012") * 2 + bcd("000120")),
    "block_b31f_failure_counts": (0xB31F, bcd("0003") * 4),
    "block_b32f_failure_times": (0xB32F, bcd("000045") * 4),
    "block_b61f_voltages": (0xB61F, bcd("0220") * 3),
    "block_b62f_currents": (0xB62F, bcd("1234") * 3),
    "block_b63f_powers": (0xB63F, bcd("001234") * 4),
    "block_b64f_reactive": (0xB64F, bcd("1234") * 4),
    "block_b65f_factors": (0xB65F, bcd("0987") * 4),
    "block_c01f_date_time": (0xC01F, bytes([0x03, 0x15, 0x07, 0x09, 0x30, 0x45, 0x23])),
    "block_c03f_numbers": (0xC03F, bcd("001200") + bcd("001200") + bcd("123456789012") * 3),
    "block_c11f_settings": (0xC11F, bytes([0x15, 0x01, 0x05, 0x05, 0x02, 0x01, 0x01, 0x08, 0x01])
                            + bcd("12345678") + bcd("00001250")),
    "block_c21f_pulse_password": (0xC21F, bcd("0080") + bcd("02123456")),
    "block_c31f_counts": (0xC31F, bytes([0x02, 0x08, 0x12, 0x14, 0x04])),
    "block_c32f_zones": (0xC32F, bcd("010101") + bcd("040102") + bcd("070103")),
    "block_c33f_day_periods_200": (0xC33F, bytes(b for i in range(66) for b in bcd("%02d%02d%02d" % (i % 24, i % 60, i % 14))) + bytes([0x01, 0x02])),
    "block_c41f_holidays": (0xC41F, bcd("010101") * 4 + bytes([0x07])),
    "block_c51f_load_settings": (0xC51F, bytes([0x15, 0x08, 0x09, 0x05]) + bcd("0015")),
    "block_c02f_no_decoder": (0xC02F, bcd("1234")),
    "block_040f_group": (0x040F, bcd("00120100") * 5),
    "block_not_bcd": (0x901F, bytes([0xAB, 0xCD, 0xEF, 0xFF]) * 5),
    "block_one_byte": (0xC33F, bytes([0x12])),
}


def replies():
    out = {}
    for name, (data_id, data) in {**ITEMS, **BLOCKS}.items():
        out[name] = wrapped(0x81, data_id, data)
    out["item_9010_wake_up_trailing"] = wrapped(0x81, 0x9010, bcd("00120100"),
                                                wake_up=4, after=5, after_value=0x68,
                                                count_after=True)
    out["item_9010_end_byte_wrong"] = wrapped(0x81, 0x9010, bcd("00120100"), end_value=0x00)
    out["item_9010_follow_up"] = wrapped(0xA1, 0x9010, bcd("00120100"))
    out["item_e012_extension"] = wrapped(0x89, 0xE012, bcd("1234"))
    out["write_confirmation"] = wrapped(0x84, None)
    out["address_confirmation"] = wrapped(0x8A, None)
    out["demand_cleared"] = wrapped(0x90, None)
    out["abnormal_no_data"] = wrapped(0xC4, None)
    for code, name in ((0x01, "illegal_data"), (0x02, "identifier"), (0x04, "password"),
                       (0x10, "year_zones"), (0x20, "day_segments"), (0x40, "tariffs"),
                       (0x03, "unknown")):
        out["error_reply_" + name] = wrapped(0xC1, None, bytes([code]))
    out["error_reply_two_bytes"] = wrapped(0xC1, None, bytes([0x01, 0x02]))
    out["identifier_only"] = wrapped(0x81, 0x9010)
    out["one_data_byte"] = wrapped(0x81, None, bytes([0x10]))
    for rate, name in ((0x02, "300"), (0x10, "2400"), (0x40, "9600"), (0x08, "unknown"),
                       (0xFF, "refused")):
        out["rate_change_" + name] = wrapped(0x8C, None, bytes([rate]))
    out["password_change"] = wrapped(0x8F, None, bytes([0x02, 0x11, 0x22, 0x33]))
    out["password_change_short"] = wrapped(0x8F, None, bytes([0x02]))
    out["time_8d"] = wrapped(0x8D, 0xC011, bcd("234530"))
    out["broadcast_address"] = wrapped(0x81, 0x9010, bcd("00120100"), address=bytes([0x99] * 6))
    out["address_digits"] = wrapped(0x81, 0x9010, bcd("00120100"),
                                    address=bytes([0x78, 0x56, 0x34, 0x12, 0xAB, 0xCD]))
    # Counted short of the frame while its last bytes still lie in cFrame: the
    # end byte, then the sum and the end byte, then behind wake-up bytes.
    out["item_9010_count_short_of_end"] = wrapped(0x81, 0x9010, bcd("00120100"),
                                                  count_short=True)
    out["item_9010_count_short_of_sum"] = wrapped(0x81, 0x9010, bcd("00120100"),
                                                  after=1, count_short=True)
    out["item_9010_wake_up_count_short"] = wrapped(0x81, 0x9010, bcd("00120100"), wake_up=4,
                                                   count_short=True)
    out["item_9010_sum_off"] = wrapped(0x81, 0x9010, bcd("00120100"), sum_off=True)
    out["block_901f_sum_off"] = wrapped(0x81, 0x901F, bcd("00120100") * 5, sum_off=True)
    # Sequences: a long block, then the same cut shorter on the same record.
    day_periods = bytes(b for i in range(66)
                        for b in bcd("%02d%02d%02d" % (i % 24, i % 60, i % 14)))
    out["sequence_c33f_then_shorter"] = wrapped(0x81, 0xC33F, day_periods, read_first=True,
                                                second_cut=61)
    out["sequence_901f_then_shorter"] = wrapped(0x81, 0x901F, bcd("12345678") * 5,
                                                read_first=True, second_cut=5)
    out["sequence_c034_then_shorter"] = wrapped(0x81, 0xC034, bytes(range(0x10, 0x10 + 200)),
                                                read_first=True, second_cut=37)
    out["sequence_write_then_confirmation"] = wrapped(0x84, None, second_cut=1)

    # The raw replies are written out by hand; every other frame is built by the
    # harness from its parts. 9010 from meter 000000000001: DI0 DI1 10 90 and
    # 00 01 12 00, each + 33 -> 43 C3 33 34 45 33; L = 6; the sum of
    # 68 01 00 00 00 00 00 68 81 06 43 C3 33 34 45 33 is 33D -> 3D.
    good = bytes.fromhex("68 01 00 00 00 00 00 68 81 06 43 C3 33 34 45 33 3D 16")
    bad_sum = bytearray(good)
    bad_sum[-2] ^= 1
    out["raw_9010"] = raw(good)
    out["raw_bad_checksum"] = raw(bytes(bad_sum))
    out["raw_wake_up_trailing"] = raw(b"\xfe" * 4 + good + b"\x68\x01\x02\x16\x68")
    out["raw_cut_short"] = raw(good[:-3])
    out["raw_no_start_byte"] = raw(bytes(range(0x10, 0x30)))
    out["raw_second_start_byte_missing"] = raw(good[:7] + b"\x00" + good[8:])
    out["raw_count_negative"] = raw(good, count=-1)
    out["raw_count_int_min"] = raw(good, count=-0x80000000)
    out["raw_count_above_buffer"] = raw(good, count=5000)
    out["raw_count_int_max"] = raw(good, count=0x7FFFFFFF)
    out["raw_start_byte_at_end"] = bytes([0, 0xFE, 3]) + u32(0) + b"\xfe" * 2047 + b"\x68"
    out["raw_length_byte_max"] = raw(bytes([0x68]) + METER_ONE + bytes([0x68, 0x81, 0xFF]))
    out["raw_empty"] = raw(b"")
    out["raw_9010_then_cut"] = raw(good, second_cut=3)
    return out


def write(directory, files):
    if directory.exists():
        shutil.rmtree(directory)
    directory.mkdir(parents=True)
    for name, data in sorted(files.items()):
        (directory / name).write_bytes(data)
    print(f"{directory.relative_to(HERE.parent)}: {len(files)} files")


def main():
    write(CORPUS / "request", REQUESTS)
    write(CORPUS / "reply", replies())


if __name__ == "__main__":
    main()
