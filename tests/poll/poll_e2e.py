#!/usr/bin/env python3
"""End-to-end cases of `dlt645 poll`: simulators in the background on TCP
loopback ports, each with a profile of its own meters written by the test,
the poll run against them and its output read back with the csv and json
modules; the simulators' traces show which exchanges ran when. Every process
is stopped by its own id; every wait is bounded.

    poll_e2e.py TOOL CASE
"""
import csv
import datetime
import io
import json
import os
import select
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from e2e import check, fail, run_case  # noqa: E402

TOOL, CASE = sys.argv[1], sys.argv[2]
WAIT = 30.0  # seconds, the bound of every wait

ENDPOINTS = 4
METERS_EACH = 25
# Identifier, its unit in the catalogue, and the profile's value of meter n
# (1 to 100), as a person writes it and as the summary shows it again.
ITEMS = [
    ("9010", "kWh", lambda n: f"{1000 + n}.{n % 100:02d}"),
    ("9020", "kWh", lambda n: f"{n}.50"),
    ("B611", "V", lambda n: str(200 + n)),
    ("B612", "V", lambda n: str(100 + n)),
    ("B621", "A", lambda n: f"{n % 50}.{n % 100:02d}"),
]
# A response timeout that a loaded machine (sanitizers, parallel tests) never
# reaches, so that every exchange of a simulator's trace is one try.
SLOW_MACHINE = ["--timeout", "10000"]
HEADER = ["time", "endpoint", "address", "id", "name", "value", "unit", "result", "message"]

STARTED = []


def address(n):
    return f"{n:012d}"


class Simulator:
    """`dlt645 simulate --tcp 0 --trace` with its own profile; the trace goes
    to a file, so that a long run never fills a pipe."""

    def __init__(self, work, index, meters, *extra):
        profile = os.path.join(work, f"meters{index}.json")
        with open(profile, "w", encoding="utf-8") as handle:
            json.dump({"meters": [{
                "address": address(n),
                "clock": {"at": "2026-12-25T10:00:00", "running": False},
                "defaults": False,
                "items": {item: value(n) for item, _, value in ITEMS},
            } for n in meters]}, handle)
        self.trace_path = os.path.join(work, f"trace{index}.txt")
        self.trace_file = open(self.trace_path, "wb")
        self.process = subprocess.Popen(
            [TOOL, "simulate", "--tcp", "0", "--profile", profile, "--trace", *extra],
            stdout=subprocess.PIPE, stderr=self.trace_file)
        STARTED.append(self.process)
        ready, _, _ = select.select([self.process.stdout], [], [], WAIT)
        check(ready, "no endpoint line")
        line = self.process.stdout.readline().decode().strip()
        check(line.startswith("listening tcp 127.0.0.1:"), f"first line {line!r}")
        self.endpoint = "tcp://" + line.split()[-1]

    def stop(self):
        """SIGTERM to the simulator's own id; its trace lines."""
        self.process.send_signal(signal.SIGTERM)
        try:
            self.process.wait(timeout=WAIT)
        except subprocess.TimeoutExpired:
            fail("a simulator did not stop on SIGTERM")
        self.trace_file.close()
        with open(self.trace_path, encoding="utf-8") as handle:
            return handle.read().splitlines()


def start_simulators(work, *extra):
    return [Simulator(work, k, range(k * METERS_EACH + 1, (k + 1) * METERS_EACH + 1), *extra)
            for k in range(ENDPOINTS)]


def meters_file(work, simulators, first_meter=1):
    path = os.path.join(work, "meters.txt")
    with open(path, "w", encoding="utf-8") as handle:
        handle.write("# endpoint address\n")
        for k, sim in enumerate(simulators):
            for n in range(first_meter + k * METERS_EACH, first_meter + (k + 1) * METERS_EACH):
                handle.write(f"{sim.endpoint}  {address(n)}   # meter {n}\n\n")
    return path


def poll(*args):
    process = subprocess.Popen([TOOL, "poll", *args], stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE)
    STARTED.append(process)
    try:
        out, err = process.communicate(timeout=WAIT)
    except subprocess.TimeoutExpired:
        fail("the poll did not end")
    return process.returncode, out.decode(), err.decode()


def expected_rows(simulators):
    """(endpoint, address, id) -> (value, unit) for every exchange."""
    rows = {}
    for k, sim in enumerate(simulators):
        for n in range(k * METERS_EACH + 1, (k + 1) * METERS_EACH + 1):
            for item, unit, value in ITEMS:
                rows[(sim.endpoint, address(n), item)] = (value(n), unit)
    return rows


def stamp(text):
    return datetime.datetime.strptime(text, "%Y-%m-%dT%H:%M:%S.%f")


def exchanges_of(lines):
    """The [request received, reply sent] times of a simulator's trace, after
    checking that on its line a request never comes before the reply to the
    one before: RX and TX alternate, the next RX no earlier than the TX."""
    frames = [line.split(" ", 2) for line in lines if " RX: " in line or " TX: " in line]
    check(len(frames) % 2 == 0, f"{len(frames)} trace lines")
    spans = []
    for i in range(0, len(frames), 2):
        (rx_time, rx, _), (tx_time, tx, _) = frames[i], frames[i + 1]
        check(rx == "RX:" and tx == "TX:", f"RX then TX at trace line {i}: {rx} {tx}")
        spans.append((stamp(rx_time), stamp(tx_time)))
    for (_, previous_end), (start, _) in zip(spans, spans[1:]):
        check(start >= previous_end, "a request while the previous one was unanswered")
    return spans


def check_traces(simulators, exchanges):
    """Each line one exchange at a time; exchanges of different lines at the
    same time."""
    spans = [exchanges_of(sim.stop()) for sim in simulators]
    check(sum(len(s) for s in spans) == exchanges, f"{[len(s) for s in spans]} exchanges")
    overlapping = set()
    for a in range(len(spans)):
        for b in range(a + 1, len(spans)):
            if any(s1 < e2 and s2 < e1 for s1, e1 in spans[a] for s2, e2 in spans[b]):
                overlapping.add((a, b))
    check(len(overlapping) > 0, "no two lines ever busy at the same time")


def case_csv():
    with tempfile.TemporaryDirectory() as work:
        simulators = start_simulators(work, "--latency", "10")
        status, out, err = poll("--meters", meters_file(work, simulators), *SLOW_MACHINE,
                                *[item for item, _, _ in ITEMS])
        check(status == 0, f"exit status {status}: {err}")
        check(err.strip() == "# summary: exchanges 500, accepted 500, refused 0, no reply 0", err)
        rows = list(csv.reader(io.StringIO(out, newline="")))
        check(rows[0] == HEADER, f"header {rows[0]}")
        expected = expected_rows(simulators)
        seen = set()
        for row in rows[1:]:
            check(len(row) == len(HEADER), f"row {row}")
            record = dict(zip(HEADER, row))
            key = (record["endpoint"], record["address"], record["id"])
            check(key in expected and key not in seen, f"row {row}")
            seen.add(key)
            value, unit = expected[key]
            check((record["value"], record["unit"], record["result"], record["message"]) ==
                  (value, unit, "accepted", ""), f"row {row}, expected {value} {unit}")
            datetime.datetime.fromisoformat(record["time"])
        check(seen == set(expected), f"{len(expected) - len(seen)} exchanges missing")
        # The catalogue's name; the one with a comma comes quoted.
        check('"forward active energy, total"' in out, out[:400])
        check_traces(simulators, len(expected))


def case_json():
    with tempfile.TemporaryDirectory() as work:
        simulators = start_simulators(work, "--latency", "10")
        # The first line by --meter, the second by --tcp and --addr, the
        # others from a file.
        first, second = simulators[0], simulators[1]
        args = ["--json"]
        args += [arg for n in range(1, METERS_EACH + 1) for arg in ("--meter", f"{first.endpoint},{n}")]
        args += ["--tcp", second.endpoint[len("tcp://"):], "--addr",
                 ",".join(str(n) for n in range(METERS_EACH + 1, 2 * METERS_EACH + 1))]
        args += ["--meters", meters_file(work, simulators[2:], first_meter=2 * METERS_EACH + 1)]
        status, out, err = poll(*args, *SLOW_MACHINE, *[item for item, _, _ in ITEMS])
        check(status == 0, f"exit status {status}: {err}")
        expected = expected_rows(simulators)
        seen = set()
        for line in out.splitlines():
            record = json.loads(line)
            key = (record["endpoint"], record["address"], record["id"])
            check(key in expected and key not in seen, line)
            seen.add(key)
            value, unit = expected[key]
            check((record["value"], record["unit"], record["outcome"], record["kind"]) ==
                  (value, unit, "reply", "accepted"), line)
            # The decoded reply's own keys, and the reply's bytes.
            check(record["cAddress"] == key[1] and record["wDataId"] == "0x" + key[2], line)
            check(record["schema"] == 1 and record["reply"].startswith("68 "), line)
            reply = bytes.fromhex(record["reply"])
            check(len(reply) == reply[9] + 12 and reply[-1] == 0x16, line)
            check(sum(reply[:-2]) % 256 == reply[-2], f"the reply's sum: {line}")
        check(seen == set(expected), f"{len(expected) - len(seen)} exchanges missing")
        check_traces(simulators, len(expected))


def case_failures():
    """A line that refuses the connection, a meter that never answers, an
    identifier a meter lacks: each a line with its result, the rest polled."""
    with tempfile.TemporaryDirectory() as work:
        sim = Simulator(work, 0, [1], "--latency", "0")
        closed = Simulator(work, 1, [2])
        closed_endpoint = closed.endpoint
        closed.stop()
        status, out, err = poll("--meter", f"{sim.endpoint},1", "--meter", f"{sim.endpoint},7",
                                "--meter", f"{closed_endpoint},2", "9010", "9110",
                                "--timeout", "500", "--retries", "1")
        check(status == 3, f"exit status {status}: {err}")
        rows = {(r["address"], r["id"]): r for r in csv.DictReader(io.StringIO(out, newline=""))}
        check(len(rows) == 6, f"{len(rows)} rows: {out}")
        check(rows[(address(1), "9010")]["value"] == "1001.01", out)
        check(rows[(address(1), "9110")]["result"] == "meter-error" and
              "数据标识符错" in rows[(address(1), "9110")]["message"], out)
        for n in (7,):
            for item in ("9010", "9110"):
                check(rows[(address(n), item)]["result"] == "no-reply", out)
        for item in ("9010", "9110"):
            row = rows[(address(2), item)]
            check(row["result"] == "link-error" and row["endpoint"] == closed_endpoint and
                  row["message"] != "", out)
        check(err.strip() == "# summary: exchanges 6, accepted 1, refused 1, no reply 4", err)
        sim.stop()


def case_sigint():
    """Rounds until SIGINT, sent to the poll by its own id once lines have
    come: the exchanges in flight end, every line written is whole, the summary
    counts them."""
    with tempfile.TemporaryDirectory() as work:
        simulators = start_simulators(work, "--latency", "5")
        process = subprocess.Popen([TOOL, "poll", "--meters", meters_file(work, simulators),
                                    "--count", "0", *SLOW_MACHINE,
                                    *[item for item, _, _ in ITEMS]],
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        STARTED.append(process)
        out = b""
        deadline = time.monotonic() + WAIT
        while out.count(b"\n") < 60:
            check(time.monotonic() < deadline, "sixty lines in time")
            ready, _, _ = select.select([process.stdout], [], [], WAIT)
            check(ready, "no lines from the poll")
            chunk = os.read(process.stdout.fileno(), 65536)
            check(chunk, "the poll ended by itself")
            out += chunk
        process.send_signal(signal.SIGINT)
        try:
            rest, err = process.communicate(timeout=WAIT)
        except subprocess.TimeoutExpired:
            fail("the poll did not stop on SIGINT")
        out += rest
        check(process.returncode == 0, f"exit status {process.returncode}: {err}")
        text = out.decode()
        check(text.endswith("\n"), "the last line whole")
        rows = list(csv.reader(io.StringIO(text, newline="")))
        check(rows[0] == HEADER, f"header {rows[0]}")
        for row in rows[1:]:
            check(len(row) == len(HEADER) and row[7] == "accepted", f"row {row}")
        done = len(rows) - 1
        check(err.decode().strip() == f"# summary (interrupted): exchanges {done}, accepted {done}, "
              "refused 0, no reply 0", err.decode())
        # Every request a simulator saw was answered, and is a line.
        check_traces(simulators, done)


def case_progress():
    """Standard error on a terminal (a pseudo-terminal here) shows the
    progress line, drawn over itself, before the summary."""
    with tempfile.TemporaryDirectory() as work:
        sim = Simulator(work, 0, [1, 2], "--latency", "0")
        master, slave = os.openpty()
        process = subprocess.Popen([TOOL, "poll", "--tcp", sim.endpoint[len("tcp://"):],
                                    "--addr", "1,2", "9010", "B611"],
                                   stdout=subprocess.PIPE, stderr=slave)
        STARTED.append(process)
        os.close(slave)
        try:
            out, _ = process.communicate(timeout=WAIT)
        except subprocess.TimeoutExpired:
            fail("the poll did not end")
        check(process.returncode == 0, f"exit status {process.returncode}")
        check(out.decode().count("\n") == 5, out.decode())
        err = b""
        for _ in range(10000):  # the poll has ended: what it wrote is there to read
            ready, _, _ = select.select([master], [], [], 1.0)
            if not ready:
                break
            try:
                chunk = os.read(master, 65536)
            except OSError:  # the other side closed
                break
            if not chunk:
                break
            err += chunk
        os.close(master)
        text = err.decode()
        check("\r\x1b[Kpoll: meters 1/2, failures 0, " in text, repr(text))
        check("\r\x1b[Kpoll: meters 2/2, failures 0, " in text, repr(text))
        check(text.endswith("\r\x1b[K# summary: exchanges 4, accepted 4, refused 0, no reply 0\r\n"),
              repr(text))
        sim.stop()


run_case(globals(), CASE, STARTED, WAIT)
print("ok")
