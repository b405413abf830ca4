#!/usr/bin/env python3
"""Writes the seed corpus of the link harness into fuzz/corpus/link/: byte
streams of the reply waiting's test table in the harness's input layout
(see link_fuzzer.cpp): request index, response timeout, byte timeout, then
chunks of (gap, length, bytes)."""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "corpus", "link")

READ_1, READ_AA, WRITE_ADDRESS, RATE, READ_AA_HIGH = range(5)


def frame(address, control, data):
    """68 A0..A5 68 C L DATA+0x33 CS 16; address as written, A5 first."""
    body = bytes([0x68]) + bytes.fromhex(address)[::-1] + bytes([0x68, control, len(data)])
    body += bytes((b + 0x33) & 0xFF for b in data)
    return body + bytes([sum(body) & 0xFF, 0x16])


REQUEST = bytes.fromhex("FEFEFEFE") + frame("000000000001", 0x01, [0x10, 0x90])
REPLY = frame("000000000001", 0x81, [0x10, 0x90, 0x56, 0x34, 0x12, 0x00])
OTHER = frame("000000000002", 0x81, [0x10, 0x90, 0x56, 0x34, 0x12, 0x00])
INNER = frame("000000000001", 0x81, [0x10, 0x90, 0x35, 0x00, 0x00, 0x00])  # 35 + 33 = 68
ERROR = frame("000000000001", 0xC1, [0x02])
NEW_ADDRESS = frame("000000000009", 0x8A, [])
RATE_REPLY = frame("000000000001", 0x8C, [0x40])
BAD = REPLY[:-2] + bytes([(REPLY[-2] + 1) & 0xFF, 0x16])


def seed(request, chunks, response=250, byte=50):
    out = bytes([request, response, byte])
    for gap, data in chunks:
        while len(data) > 63:
            out += bytes([gap, 63]) + data[:63]
            data, gap = data[63:], 0
        out += bytes([gap, len(data)]) + data
    return out


SEEDS = {
    "whole": seed(READ_1, [(2, REPLY)]),
    "echo_then_reply": seed(READ_1, [(0, REQUEST), (10, REPLY)]),
    "bad_sum_then_good": seed(READ_1, [(2, BAD), (5, REPLY)]),
    "byte_by_byte": seed(READ_1, [(1, bytes([b])) for b in REPLY]),
    "two_back_to_back": seed(READ_1, [(2, OTHER + REPLY)]),
    "noise_wakeup_inner_start": seed(READ_1, [(2, bytes.fromhex("00 11 FE FE FE FE") + INNER)]),
    "error_reply": seed(READ_1, [(2, ERROR)]),
    "cut_short": seed(READ_1, [(2, REPLY[:10]), (60, b"")]),
    "wildcard_any_address": seed(READ_AA, [(2, OTHER)]),
    "write_address_new_address": seed(WRITE_ADDRESS, [(2, NEW_ADDRESS)]),
    "rate_change": seed(RATE, [(2, RATE_REPLY)]),
    "high_wildcard": seed(READ_AA_HIGH, [(2, REPLY), (2, OTHER)]),
}

if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)
