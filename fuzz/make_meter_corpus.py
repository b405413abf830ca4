#!/usr/bin/env python3
"""Writes the seed corpus of the meter harness into fuzz/corpus/meter/: a
request on the line as it is, and requests of every function built by the
harness from their parts (see the input layout in meter_fuzzer.cpp)."""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "corpus", "meter")

# The read of 9010 from 000000000001 with its wake-up bytes.
READ_9010 = bytes.fromhex("FEFEFEFE 68010000000000 68 01 02 43C3 DA 16")


def request(address, function_index, data, wake_up=0):
    """address selector, control selector (an index of the table), L, data, FE count."""
    return bytes([address, function_index, len(data)]) + bytes(data) + bytes([wake_up])


# Function table of the harness: 01 04 08 09 0A 0C 0F 10 15 16 02 81.
READ, WRITE, TIME, EXTENSION, ADDRESS, RATE, PASSWORD, DEMAND, E15, E16 = range(10)
SEEDS = {
    "raw_read_9010": bytes([0, 4]) + READ_9010,
    "read_items_and_blocks": bytes([1, 7]) + request(0, READ, [0x10, 0x90]) +
    request(1, READ, [0x1F, 0x90]) + request(2, READ, [0x1F, 0xC0]) +
    request(0, READ, [0x3F, 0xB6], 2) + request(4, READ, [0x11, 0xB6]),
    # C011 23:45:30 with the password 00000000: ss mm hh.
    "write_time": bytes([1, 3]) + request(0, WRITE, [0x11, 0xC0, 0, 0, 0, 0, 0x30, 0x45, 0x23]) +
    request(0, READ, [0x11, 0xC0]),
    "commands": bytes([3, 9]) + request(3, TIME, [0x30, 0x45, 0x23, 0x15, 0x07, 0x09]) +
    request(0, RATE, [0x40]) + request(2, RATE, [0x08]) +
    request(0, PASSWORD, [0, 0, 0, 0, 0x02, 0x56, 0x34, 0x12]) +
    request(0, DEMAND, [0x02, 0x56, 0x34, 0x12]) + request(0, E15, [0, 0, 0, 0]) +
    request(1, E16, [0, 0, 0, 0]) + request(0, EXTENSION, [0x12, 0xE0]),
    "write_address": bytes([1, 64]) + request(3, ADDRESS, [0x34, 0x12, 0xAA, 0xAA, 0xAA, 0xAA]) +
    request(2, READ, [0x10, 0x90]),
    # C32F with two zones: table, day, month each.
    "write_block": bytes([1, 2]) + request(0, WRITE, [0x2F, 0xC3, 0, 0, 0, 0, 1, 1, 3, 2, 15, 6]) +
    request(0, READ, [0x2F, 0xC3]),
}

os.makedirs(OUT, exist_ok=True)
for name, data in SEEDS.items():
    with open(os.path.join(OUT, name), "wb") as file:
        file.write(data)
