#!/usr/bin/env python3
"""End-to-end cases of the live link: `dlt645 simulate` in the background on
the TCP loopback or on a pseudo-terminal, the request commands of the tool
sent to it with --tcp or --serial (the link opens the pseudo-terminal's slave
as a serial port with its line settings), their output, trace and exit
status checked. Each case starts its own simulator and stops it by its own
id; every wait is bounded.

    link_e2e.py TOOL PROFILE TRANSPORT CASE      (TRANSPORT: tcp or pty)

For dlt645.exe under Wine the environment names the simulator, a Linux
dlt645 (DLT645_SIMULATOR), and Wine's loader (DLT645_WINE, with WINEPREFIX
and the rest of the emulator's variables): the pseudo-terminal is then Wine's
COM1, which the Windows tool opens (tests/windows/wine_ports.py).
"""
import json
import os
import re
import select
import signal
import socket
import subprocess
import sys
import tempfile
import termios

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from e2e import check, fail, run_case  # noqa: E402

TOOL, PROFILE, TRANSPORT, CASE = sys.argv[1:5]
WAIT = 20.0  # seconds, the bound of every wait
SIMULATOR = os.environ.get("DLT645_SIMULATOR", TOOL)
WINE = os.environ.get("DLT645_WINE")
if WINE:
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "windows"))
    import wine_ports  # noqa: E402

EXIT_OK, EXIT_REFUSED, EXIT_USAGE, EXIT_NO_REPLY = 0, 1, 2, 3


STARTED = []


class Simulator:
    """dlt645 simulate on the case's transport, one meter (the first of the
    example profile) unless a profile is given."""

    def __init__(self, *args, profile=None):
        where = ["--tcp", "0"] if TRANSPORT == "tcp" else ["--pty"]
        self.process = subprocess.Popen(
            [SIMULATOR, "simulate", *where, "--profile", profile or ONE_METER, "--trace", *args],
            stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        STARTED.append(self.process)
        ready, _, _ = select.select([self.process.stdout], [], [], WAIT)
        check(ready, "no endpoint line")
        line = self.process.stdout.readline().decode().split()
        check(len(line) == 3 and line[0] == "listening", f"first line {line!r}")
        self.path = line[2]
        self.options = ["--tcp", line[2]] if TRANSPORT == "tcp" else ["--serial", line[2]]
        if WINE and TRANSPORT == "pty":
            wine_ports.map_port(WINE, "COM1", self.path, WAIT)
            self.options = ["--serial", "COM1"]

    def stop(self):
        self.process.send_signal(signal.SIGTERM)
        try:
            _, err = self.process.communicate(timeout=WAIT)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.communicate()
            fail("the simulator did not stop on SIGTERM")
        check(self.process.returncode == 0, f"simulator exit status {self.process.returncode}")
        return err.decode()


def tool(*args, env=None):
    done = subprocess.run([TOOL, *args], capture_output=True, timeout=WAIT,
                          env=dict(os.environ, **(env or {})))
    return done.returncode, done.stdout.decode(), done.stderr.decode()


def live(sim, *args, env=None):
    return tool(*args, *sim.options, env=env)


def decoded(*frame_args):
    """What `dlt645 decode` prints for a reply given as hexadecimal."""
    return tool("decode", *frame_args)


def tx_lines(err):
    return [line for line in err.splitlines() if " TX: " in line]


def rx_lines(err):
    return [line for line in err.splitlines() if " RX: " in line]


# --- The cases ----------------------------------------------------------------------------

# 9010 of the first meter of the example profile is 1201.00 kWh: 00 12 01 00
# lowest byte first, +0x33: 33 34 45 33; the reply 68 01 00 00 00 00 00 68 81
# 06 43 C3 33 34 45 33 and the sum 68+01+68+81+06+43+C3+33+34+45+33 = 0x33D.
REPLY_9010 = "68 01 00 00 00 00 00 68 81 06 43 C3 33 34 45 33 3D 16"


def expect_reply(status, out, err, reply, what):
    want_status, want_out, _ = decoded(reply)
    check(status == want_status == EXIT_OK, f"{what}: status {status}, {err!r}")
    check(out == want_out, f"{what}: printed {out!r}, decode prints {want_out!r}")


def case_read():
    sim = Simulator()
    for address in (["--addr", "1"], []):  # the meter's own address, then AAAAAAAAAAAA
        status, out, err = live(sim, "read", "9010", *address)
        expect_reply(status, out, err, REPLY_9010, f"read 9010 {address}")
        check("dValue: 1201.00\n" in out, out)
    status, out, err = live(sim, "read", "9010", "--addr", "1", "--json")
    check(status == EXIT_OK and out == decoded("--json", REPLY_9010)[1], f"--json {out!r}")
    check(json.loads(out)["dValue"] == 1201.0, out)
    sim.stop()


def case_trace():
    sim = Simulator()
    status, _, err = live(sim, "read", "9010", "--addr", "1", "--trace")
    check(status == EXIT_OK, err)
    # Each line: a timestamp, TX: or RX:, the bytes.
    stamp = r"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}"
    check(tx_lines(err) and re.fullmatch(stamp + r" TX: FE FE FE FE 68 01 00 00 00 00 00 68 01 02 "
                                         r"43 C3 DA 16", tx_lines(err)[0]), err)
    check(len(rx_lines(err)) == 1 and rx_lines(err)[0].endswith(" RX: " + REPLY_9010), err)
    # The trace reads back as the batch input of decode: the reply line decodes.
    with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as capture:
        capture.write(err)
    status, out, derr = tool("decode", "-f", capture.name)
    os.unlink(capture.name)
    check(status == EXIT_OK and "dValue: 1201.00" in out, f"{out!r} {derr!r}")
    # The password bytes of a write are masked, and the line still reads back.
    status, _, err = live(sim, "write", "C011", "23:45:30", "--level", "00", "--password", "000000",
                          "--addr", "1", "--trace")
    check(status == EXIT_OK, err)
    # C011 to 000000000001: 68 01 00 00 00 00 00 68 04 09, DI 11 C0 -> 44 F3, the
    # password 00 00 00 00 -> 33 33 33 33 (masked), 30 45 23 -> 63 78 56.
    check(" TX: FE FE FE FE 68 01 00 00 00 00 00 68 04 09 44 F3 ** ** ** ** 63 78 56 " in
          tx_lines(err)[0], err)
    # A password change to the same password: both passwords masked in the
    # request, the new one in the confirmation. 68+01+68+0F+08+8*33 = 0x280,
    # 68+01+68+8F+04+4*33 = 0x230.
    status, _, err = live(sim, "set-password", "--level", "00", "--password", "000000",
                          "--new-level", "00", "--new-password", "000000", "--addr", "1", "--trace")
    check(status == EXIT_OK, err)
    check(tx_lines(err)[0].endswith(" TX: FE FE FE FE 68 01 00 00 00 00 00 68 0F 08 " +
                                    "** " * 8 + "80 16"), err)
    check(rx_lines(err)[0].endswith(" RX: 68 01 00 00 00 00 00 68 8F 04 ** ** ** ** 30 16"), err)
    sim.stop()


def case_write():
    sim = Simulator()
    # The confirmation of a write: 68 01 00 00 00 00 00 68 84 00, sum 68+01+68+84 = 0x155.
    confirm = "68 01 00 00 00 00 00 68 84 00 55 16"
    status, out, err = live(sim, "write", "C011", "23:45:30", "--level", "00", "--password", "000000",
                            "--addr", "1")
    expect_reply(status, out, err, confirm, "write")
    # The password from DLT645_PASSWORD, then from a file.
    status, out, err = live(sim, "write", "C011", "23:45:31", "--level", "00", "--addr", "1",
                            env={"DLT645_PASSWORD": "000000"})
    expect_reply(status, out, err, confirm, "write, DLT645_PASSWORD")
    with tempfile.NamedTemporaryFile("w", delete=False) as secret:
        secret.write("000000\n")
    status, out, err = live(sim, "write", "C011", "23:45:32", "--level", "00", "--addr", "1",
                            "--password-file", secret.name, env={"DLT645_PASSWORD": "999999"})
    os.unlink(secret.name)
    expect_reply(status, out, err, confirm, "write, --password-file")
    status, out, _ = live(sim, "read", "C011", "--addr", "1")
    check(status == EXIT_OK and "nHour: 23\nnMinute: 45\nnSecond: 32\n" in out, out)
    sim.stop()


def case_refused():
    sim = Simulator()
    # A wrong password: the meter's error reply, error byte 04 (+33 = 37):
    # 68 01 00 00 00 00 00 68 C4 01 37, sum 68+01+68+C4+01+37 = 0x1CD.
    status, out, err = live(sim, "write", "C011", "23:45:30", "--level", "02", "--password", "123456",
                            "--addr", "1")
    want_status, want_out, want_err = decoded("68 01 00 00 00 00 00 68 C4 01 37 CD 16")
    check(status == want_status == EXIT_REFUSED and out == want_out and want_err in err,
          f"{status} {out!r} {err!r}")
    sim.stop()


def case_commands():
    sim = Simulator()
    # Clear demand with the meter's password 00000000: confirmed by 0x90, L 0,
    # sum 68+01+68+90 = 0x161.
    status, out, err = live(sim, "clear-demand", "--level", "00", "--password", "000000", "--addr", "1")
    expect_reply(status, out, err, "68 01 00 00 00 00 00 68 90 00 61 16", "clear demand")
    # A password change to 02 123456: confirmed with the new password,
    # 02 56 34 12 + 33 = 35 89 67 45; sum 68+01+68+8F+04+35+89+67+45 = 0x2CE.
    status, out, err = live(sim, "set-password", "--level", "00", "--password", "000000",
                            "--new-level", "02", "--new-password", "123456", "--addr", "1")
    expect_reply(status, out, err, "68 01 00 00 00 00 00 68 8F 04 35 89 67 45 CE 16", "set-password")
    status, _, err = live(sim, "clear-demand", "--level", "02", "--password", "123456", "--addr", "1")
    check(status == EXIT_OK, f"the new password: {err!r}")
    # Broadcast time: sent once, no reply.
    status, out, err = live(sim, "broadcast-time", "--at", "2026-12-25 10:00:00", "--trace")
    check(status == EXIT_OK and out == "sent: a broadcast gets no reply\n", f"{out!r} {err!r}")
    check(len(tx_lines(err)) == 1 and not rx_lines(err), err)
    # A rate change to 9600 (code 40, +33 = 73): confirmed by 0x8C with the
    # code, sum 68+01+68+8C+01+73 = 0x1D1; the tool names the new rate.
    status, out, err = live(sim, "set-rate", "9600", "--addr", "1")
    expect_reply(status, out, err, "68 01 00 00 00 00 00 68 8C 01 73 D1 16", "set-rate")
    check("the meter now speaks 9600 bit/s" in err, err)
    sim.stop()


def case_set_address():
    sim = Simulator()
    status, out, err = live(sim, "set-address", "000000001234")
    check(status == EXIT_USAGE and out == "" and "--yes" in err, f"{status} {err!r}")
    # The frame goes to 999999999999; the lone meter takes the address and
    # confirms from it: 68 34 12 00 00 00 00 68 8A 00, the sum
    # 68+34+12+68+8A = 0x1A0, so A0 16.
    status, out, err = live(sim, "set-address", "000000001234", "--yes", "--trace")
    expect_reply(status, out, err, "68 34 12 00 00 00 00 68 8A 00 A0 16", "set-address")
    check(len(tx_lines(err)) == 1 and " 68 99 99 99 99 99 99 68 0A 06 " in tx_lines(err)[0], err)
    check(len(rx_lines(err)) == 1 and rx_lines(err)[0].endswith(
        " 68 34 12 00 00 00 00 68 8A 00 A0 16"), err)
    status, out, _ = live(sim, "read", "9010", "--addr", "1234")
    check(status == EXIT_OK and "dValue: 1201.00\n" in out, out)
    status, _, err = live(sim, "read", "9010", "--addr", "1", "--retries", "0", "--timeout", "200")
    check(status == EXIT_NO_REPLY, f"the old address still answers: {err!r}")
    sim.stop()
    # Several meters on the line all take the address and their replies
    # collide: nothing comes back, and the command is not sent again.
    sim = Simulator(profile=PROFILE)
    status, out, err = live(sim, "set-address", "000000001234", "--yes", "--trace",
                            "--timeout", "300")
    check(status == EXIT_NO_REPLY and out == "" and len(tx_lines(err)) == 1 and
          "state is unknown" in err, f"{status} {out!r} {err!r}")
    sim.stop()


def tries_of(sim_args, *read_args, tries, status=EXIT_OK):
    """A read against a simulator with faults: its status and its tries."""
    sim = Simulator("--latency", "0", *sim_args)
    got, out, err = live(sim, *(read_args or ("read", "9010", "--addr", "1")), "--trace")
    check(got == status, f"{sim_args}: status {got}, {err!r}")
    check(len(tx_lines(err)) == tries, f"{sim_args}: {len(tx_lines(err))} tries, {err!r}")
    if status == EXIT_OK and not read_args:
        check("dValue: 1201.00\n" in out, out)
    sim.stop()
    return out, err


def case_faults():
    # The first reply late past the timeout: resent, and the reply taken.
    tries_of(["--delay", "1500:first:1"], "read", "9010", "--addr", "1", "--timeout", "500", tries=2)
    tries_of(["--drop", "first:1"], "read", "9010", "--addr", "1", "--timeout", "500", tries=2)
    # Every reply 1000 ms late, the response timeout 700 ms: the reply to the
    # first try comes during the second (700 to 1400 ms) and is the answer;
    # waiting for the second try's own reply would take a third try.
    tries_of(["--delay", "1000:1"], "read", "9010", "--addr", "1", "--timeout", "700", tries=2)
    tries_of(["--corrupt", "first:1"], "read", "9010", "--addr", "1", "--timeout", "500", tries=2)
    tries_of(["--echo"], tries=1)
    tries_of(["--preamble", "4"], tries=1)
    tries_of(["--split", "3"], tries=1)
    tries_of(["--split", "1:20"], tries=1)


def case_damaged():
    # Every reply with a bit flipped: each try refused, exit 3 naming the sum.
    _, err = tries_of(["--corrupt", "1"], "read", "9010", "--addr", "1", "--timeout", "300",
                      tries=3, status=EXIT_NO_REPLY)
    check("dlt645: the reply of 000000000001 had a wrong checksum after 3 tries" in err, err)
    # A reply in pieces of 5 bytes 2 s apart meets a byte timeout of 100 ms.
    _, err = tries_of(["--split", "5:2000"], "read", "9010", "--addr", "1", "--byte-timeout", "100",
                      "--retries", "0", tries=1, status=EXIT_NO_REPLY)
    check("dlt645: the reply of 000000000001 was cut short after 1 try (response timeout " in err and
          " ms, byte timeout 100 ms)" in err, err)


def case_never_resent():
    # A rate change whose reply is lost is not sent again: the state is unknown.
    _, err = tries_of(["--drop", "first:1"], "set-rate", "9600", "--addr", "1", "--timeout", "300",
                      tries=1, status=EXIT_NO_REPLY)
    check("no reply from 000000000001 after 1 try" in err and "state is unknown" in err, err)


def case_silent():
    # No meter at 000000000005: three tries, then exit 3 naming them.
    _, err = tries_of([], "read", "9010", "--addr", "5", "--timeout", "200", tries=3,
                      status=EXIT_NO_REPLY)
    check("dlt645: no reply from 000000000005 after 3 tries (response timeout 200 ms" in err, err)
    _, err = tries_of([], "read", "9010", "--addr", "5", "--timeout", "200", "--retries", "0",
                      tries=1, status=EXIT_NO_REPLY)


def case_closed():
    if TRANSPORT == "tcp":
        # A port nobody listens on: bound, then closed.
        with socket.socket() as s:
            s.bind(("127.0.0.1", 0))
            port = s.getsockname()[1]
        status, out, err = tool("read", "9010", "--tcp", f"127.0.0.1:{port}")
        check(status == EXIT_NO_REPLY and out == "" and
              err.startswith(f"dlt645: tcp://127.0.0.1:{port}: cannot connect: "), f"{status} {err!r}")
    else:
        missing = os.path.join(tempfile.gettempdir(), f"dlt645-no-such-port-{os.getpid()}")
        status, out, err = tool("read", "9010", "--serial", missing)
        check(status == EXIT_NO_REPLY and out == "" and
              err.startswith(f"dlt645: serial:{missing}?baud=2400&parity=even: cannot open "),
              f"{status} {err!r}")


def case_line_settings():
    if TRANSPORT != "pty":
        return
    sim = Simulator()
    # A Linux pseudo-terminal clears PARENB (and forces CS8) whatever is asked,
    # so the parity shows in PARODD and in the input checks: INPCK with
    # parity, IGNPAR without (INPCK may stay from before: without a parity bit
    # it checks nothing).
    for baud, parity, speed, odd, iflag in (
            (1200, "odd", termios.B1200, termios.PARODD, termios.INPCK),
            (9600, "none", termios.B9600, 0, termios.IGNPAR),
            (2400, "even", termios.B2400, 0, termios.INPCK)):
        status, _, err = live(sim, "read", "9010", "--addr", "1", "--baud", str(baud), "--parity", parity)
        check(status == EXIT_OK, err)
        # The settings stay with the terminal after the tool closed it.
        fd = os.open(sim.path, os.O_RDWR | os.O_NOCTTY | os.O_NONBLOCK)
        attributes = termios.tcgetattr(fd)
        os.close(fd)
        cflag = attributes[2]
        check(attributes[4] == speed and attributes[5] == speed, f"{baud}: speed {attributes[4]}")
        check(cflag & termios.CSIZE == termios.CS8, f"{baud}: 8 data bits")
        check(cflag & termios.CSTOPB == 0, f"{baud}: 1 stop bit")
        check(cflag & termios.PARODD == odd, f"{baud}: parity {parity}")
        check(attributes[0] & iflag == iflag, f"{baud}: input parity {parity}")
        if parity != "none":
            check(attributes[0] & termios.IGNPAR == 0, f"{baud}: parity errors not ignored")
    sim.stop()


def one_meter_profile(directory):
    with open(PROFILE, encoding="utf-8") as f:
        profile = json.load(f)
    profile["meters"] = profile["meters"][:1]
    path = os.path.join(directory, "one_meter.json")
    with open(path, "w", encoding="utf-8") as f:
        json.dump(profile, f)
    return path


if __name__ == "__main__":
    with tempfile.TemporaryDirectory() as directory:
        ONE_METER = one_meter_profile(directory)
        try:
            run_case(globals(), CASE, STARTED, WAIT)
        finally:
            if WINE and TRANSPORT == "pty":
                wine_ports.map_port(WINE, "COM1", None, WAIT)
    print("ok", TRANSPORT, CASE)
