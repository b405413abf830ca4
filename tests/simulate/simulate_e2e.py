#!/usr/bin/env python3
"""End-to-end cases of `dlt645 simulate`: the simulator started in the
background, a small client talking to it over TCP on the loopback, its
pseudo-terminal or a pseudo-terminal pair standing for a serial line, the
replies decoded by `dlt645 decode`, the process stopped by its own id with
SIGTERM and its summary checked. Every wait is bounded.

    simulate_e2e.py TOOL PROFILE CASE

For dlt645.exe under Wine the environment names Wine's loader (DLT645_WINE,
with WINEPREFIX and the rest of the emulator's variables). The simulator is
then stopped with SIGINT, which Wine turns into the console's Ctrl+C, since a
SIGTERM ends a Windows process at once, without its summary; and the serial
line is Wine's COM1, mapped to the pseudo-terminal (tests/windows/wine_ports.py).
"""
import json
import os
import select
import signal
import socket
import subprocess
import sys
import tempfile
import termios
import time
import tty

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from e2e import check, fail, run_case  # noqa: E402

TOOL, PROFILE, CASE = sys.argv[1], sys.argv[2], sys.argv[3]
WAIT = 10.0  # seconds, the bound of every wait
WINE = os.environ.get("DLT645_WINE")
if WINE:
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "windows"))
    import wine_ports  # noqa: E402
STOP_SIGNAL = signal.SIGINT if WINE else signal.SIGTERM


def tool(*args, stdin=None):
    done = subprocess.run([TOOL, *args], input=stdin, capture_output=True, timeout=WAIT)
    return done.returncode, done.stdout.decode(), done.stderr.decode()


def frame_of(*args):
    """The request frame the tool builds, as bytes."""
    status, out, err = tool(*args)
    check(status == 0, f"dlt645 {' '.join(args)}: {err}")
    return bytes.fromhex(out)


def decode(reply):
    return tool("decode", reply.hex(" "))


# Every simulator a case starts, so that one a failed check left running is
# stopped too, by its own id.
STARTED = []


class Simulator:
    def __init__(self, *args):
        self.process = subprocess.Popen([TOOL, "simulate", *args], stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE)
        STARTED.append(self.process)
        ready, _, _ = select.select([self.process.stdout], [], [], WAIT)
        check(ready, "no endpoint line")
        self.endpoint = self.process.stdout.readline().decode().strip()
        check(self.endpoint.startswith("listening "), f"first line {self.endpoint!r}")

    def stop(self):
        """SIGTERM (SIGINT under Wine) to the simulator's own id; its stderr
        (trace and summary)."""
        self.process.send_signal(STOP_SIGNAL)
        try:
            out, err = self.process.communicate(timeout=WAIT)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.communicate()
            fail(f"the simulator did not stop on {STOP_SIGNAL.name}")
        check(self.process.returncode == 0, f"exit status {self.process.returncode}")
        return err.decode()


def summary_of(err):
    lines = [line for line in err.splitlines() if line.startswith("# summary: ")]
    check(len(lines) == 1, f"one summary line in {err!r}")
    return lines[0]


def read_frame(receive, first_wait=WAIT):
    """Bytes up to the end of one whole frame (FE and noise in front kept), or
    b"" when nothing comes within first_wait."""
    data = b""
    deadline = time.monotonic() + first_wait
    while True:
        start = data.find(b"\x68")
        if start >= 0 and len(data) >= start + 10 and len(data) >= start + data[start + 9] + 12:
            return data
        left = deadline - time.monotonic()
        if left <= 0:
            return data
        chunk = receive(left)
        if not chunk:
            return data
        data += chunk
        deadline = time.monotonic() + WAIT


def tcp_client(endpoint):
    host, port = endpoint.split()[-1].rsplit(":", 1)
    sock = socket.create_connection((host, int(port)), timeout=WAIT)

    def receive(left):
        sock.settimeout(left)
        try:
            return sock.recv(4096)
        except socket.timeout:
            return b""
    return sock, receive


def fd_receiver(fd):
    def receive(left):
        ready, _, _ = select.select([fd], [], [], left)
        return os.read(fd, 4096) if ready else b""
    return receive


READ_9010 = ("read", "9010", "--addr", "1")


def expect_9010(reply, value="1201.00"):
    status, out, err = decode(reply)
    check(status == 0 and f"dValue: {value}\n" in out, f"decoded {out!r} {err!r}")


def case_tcp():
    sim = Simulator("--tcp", "0", "--profile", PROFILE)
    check(sim.endpoint.startswith("listening tcp 127.0.0.1:"), sim.endpoint)
    # Two clients at once against the same meters.
    first, receive_first = tcp_client(sim.endpoint)
    second, receive_second = tcp_client(sim.endpoint)
    first.sendall(frame_of(*READ_9010))
    second.sendall(frame_of("read", "9010", "--addr", "2"))
    expect_9010(read_frame(receive_first))
    expect_9010(read_frame(receive_second), "88.00")
    # A request cut in pieces is one frame.
    request = frame_of(*READ_9010)
    first.sendall(request[:7])
    time.sleep(0.05)
    first.sendall(request[7:])
    expect_9010(read_frame(receive_first))
    first.close()
    second.close()
    line = summary_of(sim.stop())
    check(line.startswith("# summary: requests 3, replies 3, silent 0, errors 0"), line)


def case_pty():
    sim = Simulator("--pty", "--profile", PROFILE)
    path = sim.endpoint.split()[-1]
    check(path.startswith("/dev/"), sim.endpoint)
    for _ in range(2):  # a host closing and reopening the port
        fd = os.open(path, os.O_RDWR | os.O_NOCTTY)
        tty.setraw(fd)
        os.write(fd, frame_of(*READ_9010))
        expect_9010(read_frame(fd_receiver(fd)))
        os.close(fd)
    line = summary_of(sim.stop())
    check(line.startswith("# summary: requests 2, replies 2, silent 0"), line)


def case_serial():
    master, slave = os.openpty()
    tty.setraw(master)
    name = os.ttyname(slave)
    if WINE:
        wine_ports.map_port(WINE, "COM1", name, WAIT)
        name = "COM1"
    sim = Simulator("--serial", name, "--baud", "2400", "--parity", "even", "--profile", PROFILE)
    check(sim.endpoint == f"listening serial {name} 2400 8E1", sim.endpoint)
    receive = fd_receiver(master)
    os.write(master, frame_of(*READ_9010))
    expect_9010(read_frame(receive))
    # A rate change is confirmed at the old rate; the port then runs at the new one.
    os.write(master, frame_of("set-rate", "9600", "--addr", "1"))
    status, out, err = decode(read_frame(receive))
    check(status == 0 and "nValue: 9600\n" in out, f"rate change {out!r} {err!r}")
    time.sleep(0.2)
    check(termios.tcgetattr(slave)[5] == termios.B9600, "the port's rate after the change")
    os.write(master, frame_of(*READ_9010))
    expect_9010(read_frame(receive))
    line = summary_of(sim.stop())
    check(line.startswith("# summary: requests 3, replies 3"), line)
    os.close(master)
    os.close(slave)
    if WINE:
        wine_ports.map_port(WINE, "COM1", None, WAIT)


def faults(*args):
    sim = Simulator("--tcp", "0", "--profile", PROFILE, "--latency", "0", "--trace", *args)
    sock, receive = tcp_client(sim.endpoint)
    return sim, sock, receive


def case_drop():
    sim, sock, receive = faults("--drop", "first:1")
    sock.sendall(frame_of(*READ_9010))
    check(read_frame(receive, first_wait=0.5) == b"", "the first reply was dropped")
    sock.sendall(frame_of(*READ_9010))
    expect_9010(read_frame(receive))
    sock.close()
    line = summary_of(sim.stop())
    check("requests 2, replies 1, silent 1" in line and "dropped 1, corrupted 0" in line, line)


def case_corrupt():
    sim, sock, receive = faults("--corrupt", "1", "--seed", "7")
    sock.sendall(frame_of(*READ_9010))
    status, out, err = decode(read_frame(receive))
    check(status == 1 and err == "error -77: 校验码不对！？\n", f"corrupted reply {out!r} {err!r}")
    sock.close()
    check("corrupted 1" in summary_of(sim.stop()), "corrupted count")


def case_echo():
    sim, sock, receive = faults("--echo")
    request = frame_of(*READ_9010)
    sock.sendall(request)
    data = b""
    deadline = time.monotonic() + WAIT
    while len(data) < len(request) + 18 and time.monotonic() < deadline:
        data += receive(deadline - time.monotonic())
    check(data[:len(request)] == request, f"the echo first: {data.hex(' ')}")
    expect_9010(data[len(request):])
    sock.close()
    sim.stop()


def case_split():
    sim, sock, receive = faults("--split", "4:20", "--preamble", "2")
    sock.sendall(frame_of(*READ_9010))
    reply = read_frame(receive)
    check(reply[:2] == b"\xfe\xfe", f"two FE in front: {reply.hex(' ')}")
    expect_9010(reply)
    sock.close()
    err = sim.stop()
    # 2 + 18 bytes in pieces of 4: five pieces, each written on its own.
    check("in 5 pieces" in err, err)
    tx = [line for line in err.splitlines() if " TX: " in line]
    check(len(tx) == 5 and all(len(line.split("TX: ")[1].split("#")[0].split()) == 4 for line in tx),
          f"five TX lines of four bytes: {tx}")


def case_delay():
    sim, sock, receive = faults("--delay", "100:first:1")
    for _ in range(2):
        sock.sendall(frame_of(*READ_9010))
        expect_9010(read_frame(receive))
    sock.close()
    err = sim.stop()
    check(err.count("delayed 100 ms") == 1, err)
    check("delayed 1" in summary_of(err), err)


def case_save_capture():
    with tempfile.TemporaryDirectory() as work:
        saved = os.path.join(work, "saved.json")
        capture = os.path.join(work, "capture.bin")
        sim = Simulator("--tcp", "0", "--profile", PROFILE, "--save", saved, "--capture", capture,
                        "--latency", "0")
        sock, receive = tcp_client(sim.endpoint)
        request = frame_of("write", "C011", "23:45:30", "--level", "00", "--password", "000000", "--addr", "1")
        sock.sendall(request)
        reply = read_frame(receive)
        check(decode(reply)[0] == 0, "write taken")
        sock.close()
        sim.stop()
        with open(saved, encoding="utf-8") as file:
            text = file.read()
        check('"at": "2026-12-25T23:45:30"' in text, text)
        check(not os.path.exists(saved + ".tmp"), "the temporary file renamed")
        with open(capture, "rb") as file:
            check(file.read() == request + reply, "the capture holds both directions in order")
        # The saved state starts the next simulator.
        status, out, err = tool("simulate", "--stdio", "--profile", saved,
                                stdin=frame_of("read", "C011", "--addr", "1").hex(" ").encode())
        check(status == 0, err)
        status, out, err = tool("decode", out.strip())
        check("nHour: 23\nnMinute: 45\nnSecond: 30\n" in out, out)


def case_decode_stream():
    """A capture of the simulator read back with `dlt645 decode --stream`: the
    requests (with noise, FE and a broken frame before them, and one to a
    meter that is not there) and the replies (two FE in front), a frame cut
    short appended; every whole frame found at its place, the cut one
    reported."""
    with tempfile.TemporaryDirectory() as work:
        capture = os.path.join(work, "capture.bin")
        sim = Simulator("--tcp", "0", "--profile", PROFILE, "--capture", capture,
                        "--latency", "0", "--preamble", "2")
        sock, receive = tcp_client(sim.endpoint)
        read_9010 = frame_of(*READ_9010)
        # The read of 9010 with its sum one off: the meter reads it as noise.
        broken = read_9010[:-2] + bytes([read_9010[-2] ^ 1]) + read_9010[-1:]
        # noise before the request, the request, the value the reply shows
        exchanges = [
            (b"", READ_9010, ": 1201.00 kWh"),
            (b"\x00\x11\xfe", ("read", "B611", "--addr", "1"), ": 220 V"),
            (b"\x68\x22" + broken, ("read", "C011", "--addr", "1"), ": 10:00:00"),
            (b"\x55", ("read", "9010", "--addr", "99"), None),  # no meter 99: no reply
        ]
        stream = b""  # what went each way, in order: the capture as the test sees it
        expected = []  # (offset, kind, wDataId, address, summary ending)
        for noise, args, value in exchanges:
            request = frame_of(*args)
            sock.sendall(noise + request)
            at = len(stream) + len(noise) + request.index(0x68)
            expected.append((at, "request", "0x" + args[1], args[3].rjust(12, "0"), None))
            stream += noise + request
            reply = read_frame(receive, first_wait=WAIT if value else 0.5)
            check(bool(reply) == bool(value), f"reply to {args}: {reply.hex(' ')}")
            if value:
                check(reply[:2] == b"\xfe\xfe", f"two FE in front: {reply.hex(' ')}")
                expected.append((len(stream) + 2, "accepted", "0x" + args[1],
                                 args[3].rjust(12, "0"), value))
                stream += reply
        sock.close()
        sim.stop()
        with open(capture, "rb") as file:
            check(file.read() == stream, "the capture holds both directions in order")
        # A reply cut short: 68, six address bytes, 68, 81, L = 06 of its 6 + 12 bytes.
        cut = bytes.fromhex("68 01 00 00 00 00 00 68 81 06 43 C3")
        with open(capture, "ab") as file:
            file.write(cut)
        cut_at = len(stream)
        cut_reason = "cut short: the input ends 12 bytes into a frame of 18"
        cut_number = len(expected) + 1

        status, out, err = tool("decode", "--json", "--stream", capture)
        check(status == 1, f"exit status {status}: {err}")
        check(err == f"frame {cut_number}: {cut_reason}\n", err)
        objects = [json.loads(line) for line in out.splitlines()]
        check(len(objects) == cut_number, f"{len(objects)} objects: {out}")
        for number, (obj, (at, kind, ident, address, value)) in enumerate(zip(objects, expected), 1):
            check(obj["frame"] == number and obj["offset"] == at, f"frame {number} at {at}: {obj}")
            check(obj["kind"] == kind and obj["wDataId"] == ident and obj["cAddress"] == address,
                  f"frame {number}: {obj}")
            check(value is None or obj["summary"].endswith(value), f"frame {number}: {obj}")
        check(objects[-1] == {"frame": cut_number, "offset": cut_at, "error": cut_reason,
                              "bytes": cut.hex(" ").upper()}, f"the cut frame: {objects[-1]}")

        # The text form, from standard input: the same frames at the same places.
        with open(capture, "rb") as file:
            status, text, err = tool("decode", "--stream", "-", stdin=file.read())
        check(status == 1 and err == f"frame {cut_number}: {cut_reason}\n", f"{status} {err}")
        heads = [line for line in text.splitlines() if line.startswith("# frame ")]
        places = [at for at, *_ in expected] + [cut_at]
        check(heads == [f"# frame {n} at byte {at}" for n, at in enumerate(places, 1)], heads)
        check(f"{cut_reason}: {cut.hex(' ').upper()}\n" in text, text)


def case_profile_refused():
    with tempfile.NamedTemporaryFile("w", suffix=".json") as bad:
        bad.write('{"meters": [{"items": {"9010": "12.345"}}]}')
        bad.flush()
        status, out, err = tool("simulate", "--tcp", "0", "--profile", bad.name)
        check(status == 1 and out == "", f"status {status} {out!r}")
        check(err == f'dlt645: simulate: profile {bad.name}: meters[0].items.9010: "12.345" has 3 '
                     'decimals, the item 2\n', err)


run_case(globals(), CASE, STARTED, WAIT)
print("ok")
