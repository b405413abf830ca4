#!/usr/bin/env python3
"""Bulk decoding through the tool: lines a second of `dlt645 decode` over a
generated stream of reply lines (9010 and 901F in turn), plain and --json,
output to /dev/null, beside `cat FILE > /dev/null` and the codec alone over
the same lines, and `decode --stream` over the same frames as raw bytes; then
ten times the lines through a pipe from the generator, not a file. Each command runs pinned to one processor (taskset), RUNS times;
the median wall time counts, and the largest resident size of the tool is
shown for both lengths, so that a batch that grows shows.

Usage: bulk.py TOOL BENCH_DIR [--lines N] [--runs R] [--cpu C] [--pipe-cpu C] [--dir DIR]
TOOL is the dlt645 program, BENCH_DIR the directory of dlt645_bulk_lines and
dlt645_bulk_codec. The stream is written to DIR (default: a new temporary
directory) and read once before the runs, so that it is in the page cache."""
import argparse
import os
import statistics
import subprocess
import tempfile
import time


def run_once(stages, peak_rss, stdin_path=None):
    """Wall seconds of a pipeline of commands (argument lists), output to
    /dev/null, and the largest resident size (KiB) of its last command alone,
    which starts through dlt645_peak_rss; the first reads stdin_path when
    given."""
    start = time.monotonic()
    processes = []
    source = open(stdin_path, "rb") if stdin_path else subprocess.DEVNULL
    for i, argv in enumerate(stages):
        last = i == len(stages) - 1
        stdin = source if i == 0 else processes[-1].stdout
        process = subprocess.Popen([peak_rss] + argv if last else argv, stdin=stdin,
                                   stdout=subprocess.DEVNULL if last else subprocess.PIPE,
                                   stderr=subprocess.PIPE if last else None)
        if i > 0:
            processes[-1].stdout.close()  # the reader holds the pipe alone
        processes.append(process)
    errors = processes[-1].stderr.read().decode(errors="replace")
    statuses = [process.wait() for process in processes]
    elapsed = time.monotonic() - start
    if stdin_path:
        source.close()
    for argv, status in zip(stages, statuses):
        if status != 0:
            raise SystemExit(f"failed ({status}): {' '.join(argv)}\n{errors}")
    kib = [int(line.split()[1]) for line in errors.splitlines() if line.startswith("peak-rss-kib ")]
    return elapsed, kib[-1]


def measure(name, stages, lines, runs, peak_rss, stdin_path=None):
    times = []
    rss = []
    for _ in range(runs):
        seconds, kib = run_once(stages, peak_rss, stdin_path)
        times.append(seconds)
        rss.append(kib)
    median = statistics.median(times)
    print(f"{name:<34} {lines:>9} {min(times):8.3f} {median:8.3f} {max(times):8.3f} "
          f"{lines / median:>12,.0f} {max(rss) / 1024:8.1f}", flush=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("tool")
    parser.add_argument("bench_dir")
    parser.add_argument("--lines", type=int, default=1_000_000)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--cpu", type=int, default=1)
    parser.add_argument("--pipe-cpu", type=int, default=2,
                        help="processor of the generator in the pipe runs")
    parser.add_argument("--dir")
    args = parser.parse_args()

    tool = os.path.abspath(args.tool)
    generator = os.path.join(os.path.abspath(args.bench_dir), "dlt645_bulk_lines")
    codec = os.path.join(os.path.abspath(args.bench_dir), "dlt645_bulk_codec")
    peak_rss = os.path.join(os.path.abspath(args.bench_dir), "dlt645_peak_rss")
    workdir = args.dir or tempfile.mkdtemp(prefix="dlt645-bulk-")
    stream = os.path.join(workdir, f"replies-{args.lines}.txt")
    raw = os.path.join(workdir, f"replies-{args.lines}.bin")
    with open(stream, "wb") as out:
        subprocess.run([generator, str(args.lines)], stdout=out, check=True)
    with open(raw, "wb") as out:
        subprocess.run([generator, str(args.lines), "--raw"], stdout=out, check=True)
    for path in (stream, raw):
        with open(path, "rb") as warm:  # into the page cache
            while warm.read(1 << 20):
                pass
    pin = ["taskset", "-c", str(args.cpu)]
    pipe_lines = 10 * args.lines
    feed = ["taskset", "-c", str(args.pipe_cpu), generator, str(pipe_lines)]

    print(f"{args.lines} lines, {os.path.getsize(stream)} bytes; {args.runs} runs each on "
          f"processor {args.cpu} (the generator of the pipe on {args.pipe_cpu}); seconds min, "
          f"median, max; lines/s of the median; max RSS of the last command")
    print(f"{'case':<34} {'lines':>9} {'min':>8} {'median':>8} {'max':>8} {'lines/s':>12} "
          f"{'RSS MiB':>8}")
    cases = [
        ("cat FILE > /dev/null", [pin + ["cat", stream]], args.lines, None),
        ("codec alone", [pin + [codec, stream]], args.lines, None),
        ("decode -f FILE", [pin + [tool, "decode", "-f", stream]], args.lines, None),
        ("decode --json -f FILE", [pin + [tool, "decode", "--json", "-f", stream]], args.lines,
         None),
        ("decode < FILE", [pin + [tool, "decode"]], args.lines, stream),
        ("decode --stream RAW", [pin + [tool, "decode", "--stream", raw]], args.lines, None),
        ("decode --json --stream RAW", [pin + [tool, "decode", "--json", "--stream", raw]],
         args.lines, None),
        ("generator | decode", [feed, pin + [tool, "decode"]], pipe_lines, None),
        ("generator | decode --json", [feed, pin + [tool, "decode", "--json"]], pipe_lines, None),
        ("generator > /dev/null", [feed], pipe_lines, None),  # the ceiling of the pipe runs
    ]
    for name, stages, lines, stdin_path in cases:
        measure(name, stages, lines, args.runs, peak_rss, stdin_path)
    if not args.dir:
        os.remove(stream)
        os.remove(raw)
        os.rmdir(workdir)


if __name__ == "__main__":
    main()
