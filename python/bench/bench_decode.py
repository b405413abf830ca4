#!/usr/bin/env python3
"""Decodes per second through dlt645_1997.decode against the same frames
through the tool's batch mode, and the package's own cost per call beyond
the ctypes call into Protocol2Param. A benchmark, not a test: it prints
figures and checks only that both sides decode the frames.

    python3 python/bench/bench_decode.py TOOL [SECONDS]

Frames: the 9010 energy reply (18 bytes) and a 200-byte day-period table
C33F (212 bytes), as the C++ benchmarks use them."""
from __future__ import annotations

import ctypes
import os
import subprocess
import sys
import tempfile
import time

import dlt645_1997
from dlt645_1997 import _record, _reply


def reply_frame(identifier, data):
    """68 A0..A5 68 81 L DI0 DI1 DATA CS 16, data +33, the sum from the first 68."""
    body = [identifier & 0xFF, identifier >> 8, *data]
    frame = [0x68, 0x01, 0, 0, 0, 0, 0, 0x68, 0x81, len(body)] + [(b + 0x33) & 0xFF for b in body]
    return bytes(frame + [sum(frame) & 0xFF, 0x16])


FRAMES = {
    "9010 reply": reply_frame(0x9010, [0x00, 0x01, 0x12, 0x00]),
    "C33F 200-byte block": reply_frame(0xC33F, [(0x01 + i % 4, 0x30, 0x08)[i % 3]
                                                for i in range(200)]),
}


def per_call(function, seconds):
    """Seconds per call, the best of five runs of about seconds / 5 each."""
    count = 1
    while True:
        start = time.perf_counter()
        for _ in range(count):
            function()
        elapsed = time.perf_counter() - start
        if elapsed > 0.05:
            break
        count *= 2
    count = max(1, int(count * seconds / 5 / elapsed))
    best = float("inf")
    for _ in range(5):
        start = time.perf_counter()
        for _ in range(count):
            function()
        best = min(best, (time.perf_counter() - start) / count)
    return best


def tool_rate(tool, frame, json_output, lines=200000):
    """Decodes per second of `dlt645 decode [--json] -f FILE`, best of three."""
    with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as batch:
        batch.write((frame.hex(" ") + "\n") * lines)
    try:
        best = float("inf")
        for _ in range(3):
            start = time.perf_counter()
            done = subprocess.run([tool, "decode"] + (["--json"] if json_output else []) +
                                  ["-f", batch.name], stdout=subprocess.DEVNULL, check=False)
            best = min(best, time.perf_counter() - start)
            if done.returncode != 0:
                raise SystemExit(f"{tool} decode failed ({done.returncode})")
        return lines / best
    finally:
        os.unlink(batch.name)


def main():
    if len(sys.argv) < 2:
        raise SystemExit(__doc__)
    tool = sys.argv[1]
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 2.0
    print(f"dlt645_1997 {dlt645_1997.__version__}, library {dlt645_1997.LIBRARY_PATH}")
    print(f"{'frame':22} {'package/s':>11} {'package hex/s':>14} {'tool json/s':>12} "
          f"{'tool text/s':>12} {'ctypes call':>12} {'layer':>9}")
    record = dlt645_1997.Record()
    for name, frame in FRAMES.items():
        assert dlt645_1997.decode(frame).kind == "accepted"
        text = frame.hex(" ")
        package = per_call(lambda: dlt645_1997.decode(frame), seconds)
        package_hex = per_call(lambda: dlt645_1997.decode(text), seconds)

        # What any ctypes host does for a frame: copy it into cFrame, set
        # nFrameLen and call Protocol2Param. The rest of decode() is the
        # package's layer: zeroing the record, reading it, the summary, the
        # Reply.
        address = ctypes.addressof(record) + _reply._FRAME_OFFSET

        def bare():
            ctypes.memmove(address, frame, len(frame))
            record.nFrameLen = len(frame)
            _record.protocol2param(record)

        call = per_call(bare, seconds)
        json_rate = tool_rate(tool, frame, True)
        text_rate = tool_rate(tool, frame, False)
        print(f"{name:22} {1 / package:11.0f} {1 / package_hex:14.0f} {json_rate:12.0f} "
              f"{text_rate:12.0f} {call * 1e6:10.2f}us {(package - call) * 1e6:7.2f}us")


if __name__ == "__main__":
    main()
