#!/usr/bin/env python3
"""Instructions per call of each benchmark's entry and of its floor, counted
by callgrind: the figures stay the same from run to run on a busy machine,
where times do not. Each case runs for thousands of calls, its symbols bound
before the first (LD_BIND_NOW), so that the first call's cold costs weigh
nothing in the mean; the calls counted are shown beside it.
Usage: instructions.py PATH/TO/dlt645_bench"""
import os
import re
import subprocess
import sys
import tempfile

CASES = ["Encode/Read9010", "Encode/WriteC010", "Encode/BlockWriteC32F", "Decode/Item9010",
         "Decode/StatusC020", "Decode/Composite901F", "Decode/Block200C33F", "Decode/BadChecksum"]
FLOOR = "dlt645_bench::CopyAndSum"


MIN_CALLS = 1000


def per_call(bench, case, function, workdir):
    """Inclusive instructions of `function` divided by its calls, and the calls."""
    out = os.path.join(workdir, case.replace("/", "_") + ".out")
    subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out, bench,
                    "--benchmark_filter=^" + case + "$", "--benchmark_min_time=0.05"],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True,
                   env=dict(os.environ, LD_BIND_NOW="1"))
    names = {}  # compressed id -> function name
    calls = 0
    pending = False
    for line in open(out, encoding="utf-8", errors="replace"):
        m = re.match(r"c?fn=\((\d+)\)(?: (.*))?", line)
        if m:
            if m.group(2):
                names[m.group(1)] = m.group(2)
            pending = line.startswith("cfn=") and names.get(m.group(1), "").startswith(function)
            continue
        if pending and line.startswith("calls="):
            calls += int(line.split("=")[1].split()[0])
            pending = False
    annotate = subprocess.run(["callgrind_annotate", "--inclusive=yes", "--threshold=100", out],
                              capture_output=True, text=True, check=True).stdout
    for line in annotate.splitlines():
        m = re.match(r"\s*([\d,]+) \([^)]*\)\s+\S*?:(.*)", line)
        if m and m.group(2).startswith(function):
            return int(m.group(1).replace(",", "")) // max(calls, 1), calls
    return 0, calls


def main():
    bench = sys.argv[1]
    with tempfile.TemporaryDirectory() as workdir:
        print(f"{'case':<24} {'instr/call':>10} {'floor':>8} {'ratio':>7} {'calls':>8}")
        for case in CASES:
            entry = "Param2Protocol" if case.startswith("Encode") else "Protocol2Param"
            mine, calls = per_call(bench, case, entry, workdir)
            floor, floor_calls = per_call(bench, case.replace("/", "Floor/"), FLOOR, workdir)
            print(f"{case:<24} {mine:>10} {floor:>8} {mine / max(floor, 1):>7.2f} {calls:>8}")
            if min(calls, floor_calls) < MIN_CALLS:
                print(f"  (fewer than {MIN_CALLS} calls counted: the mean holds cold calls)")


if __name__ == "__main__":
    main()
