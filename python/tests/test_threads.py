"""Several threads decoding, each on records of its own, agree with one
thread: the library keeps no state, and ctypes lets go of the interpreter
lock for every call."""
from __future__ import annotations

import threading

import dlt645_1997
from support import reply_frame

THREADS = 8
ROUNDS = 40


def work(frame_table):
    frames = [frame["hex"] for frame in frame_table["frames"]]
    frames.append(reply_frame(0xC33F, [(0x01 + i % 4, 0x30, 0x08)[i % 3] for i in range(200)]))
    return frames


def test_threads_on_their_own_records_agree_with_one_thread(frame_table):
    frames = work(frame_table)
    expected = [dlt645_1997.Record().decode(frame, check=False) for frame in frames]
    results = {}

    def run(number):
        record = dlt645_1997.Record()
        got = []
        for _ in range(ROUNDS):
            got.append([record.decode(frame, check=False) for frame in frames])
            # The module's functions use a record of the thread's own.
            got.append([dlt645_1997.decode(frame, check=False) for frame in frames])
            dlt645_1997.read(0x9010, address=str(number))
        results[number] = got

    threads = [threading.Thread(target=run, args=(number,)) for number in range(THREADS)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join(timeout=120)
    assert not any(thread.is_alive() for thread in threads)
    assert sorted(results) == list(range(THREADS))
    for got in results.values():
        assert all(replies == expected for replies in got)
