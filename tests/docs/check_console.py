#!/usr/bin/env python3
"""Runs the console blocks of the documentation and compares their output.

    check_console.py TOOL_DIR SOURCE_DIR [--live] FILE...

A ```console block holds `$ command` lines (a line ending in a backslash, or
followed by `> ` lines, goes on in the next), each followed by its exact output
(standard output and standard error together, as a terminal shows them). Each
command runs in bash with TOOL_DIR first on PATH, so `dlt645` is the tool just
built, from SOURCE_DIR (the examples name files such as examples/meter.json;
they write none), with LANG=C.UTF-8. Blocks whose output cannot be
reproduced (the clock, the version) are written as ```text and not run.

With --live the blocks talk to meters: the script starts simulated meters
with examples/meter.json first, each on an endpoint of its own, and stops each
by its own id at the end. The page names them by fixed endpoints (LIVE below);
in every command and its expected output those names are replaced by the
endpoints the simulators print, so the page reads as a field engineer types
and the test never depends on a port being free.
"""
import os
import select
import signal
import subprocess
import sys
import tempfile

TOOL_DIR, SOURCE_DIR, FILES = sys.argv[1], sys.argv[2], sys.argv[3:]
LIVE_PAGES = FILES[:1] == ["--live"]
if LIVE_PAGES:
    FILES = FILES[1:]
FAILURES = []

# The name a live page gives each simulator, and the simulator's options: a
# serial server, the pseudo-terminal that stands for a USB RS-485 adapter, and
# a serial server in front of a meter whose first reply is lost.
LIVE = [
    ("127.0.0.1:8899", ["--tcp", "0"]),
    ("/dev/ttyUSB0", ["--pty"]),
    ("127.0.0.1:8900", ["--tcp", "0", "--drop", "first:1"]),
]
WAIT = 10.0  # seconds, the bound of every wait for a simulator


def start_simulators(tool, started):
    """{name in the page: the endpoint the simulator listens on}."""
    names = {}
    for name, options in LIVE:
        process = subprocess.Popen([tool, "simulate", *options, "--profile", "examples/meter.json"],
                                   cwd=SOURCE_DIR, stdout=subprocess.PIPE,
                                   stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL)
        started.append(process)
        ready, _, _ = select.select([process.stdout], [], [], WAIT)
        line = process.stdout.readline().decode().strip() if ready else ""
        if not line.startswith("listening "):
            raise RuntimeError(f"simulate {' '.join(options)}: first line {line!r}")
        names[name] = line.split()[-1]  # 127.0.0.1:PORT or /dev/pts/N
    return names


def stop_simulators(started):
    for process in started:
        if process.poll() is None:
            process.send_signal(signal.SIGTERM)
            try:
                process.wait(timeout=WAIT)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait(timeout=WAIT)


def substituted(text, names):
    for name, endpoint in names.items():
        text = text.replace(name, endpoint)
    return text


def blocks(path):
    """(line number, [lines]) of every console block of the file."""
    with open(path, encoding="utf-8") as handle:
        lines = handle.read().split("\n")
    found, inside, start = [], None, 0
    for number, line in enumerate(lines, 1):
        if inside is None and line.strip() == "```console":
            inside, start = [], number
        elif inside is not None and line.strip() == "```":
            found.append((start, inside))
            inside = None
        elif inside is not None:
            inside.append(line)
    return found


def commands(block):
    """(command, expected output) pairs of a block."""
    pairs = []
    continued = False
    for line in block:
        if continued:
            pairs[-1][0] += "\n" + line
            continued = line.endswith("\\")
        elif line.startswith("> ") and pairs and not pairs[-1][1]:
            pairs[-1][0] += "\n" + line[2:]
        elif line.startswith("$ "):
            pairs.append([line[2:], []])
            continued = line.endswith("\\")
        elif pairs:
            pairs[-1][1].append(line)
        else:
            FAILURES.append(f"output before the first command: {line!r}")
    return [(command, "".join(out + "\n" for out in output)) for command, output in pairs]


env = dict(os.environ, PATH=TOOL_DIR + os.pathsep + os.environ.get("PATH", ""),
           LANG="C.UTF-8", LC_ALL="C.UTF-8")
env.pop("NO_COLOR", None)
count = 0
started = []
with tempfile.TemporaryDirectory() as scratch:
    env["TMPDIR"] = scratch
    try:
        names = start_simulators(os.path.join(TOOL_DIR, "dlt645"), started) if LIVE_PAGES else {}
        for path in FILES:
            for start, block in blocks(path):
                for command, expected in commands(block):
                    shown = command
                    command, expected = substituted(command, names), substituted(expected, names)
                    done = subprocess.run(["bash", "-c", command], cwd=SOURCE_DIR, env=env,
                                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                          stdin=subprocess.DEVNULL, timeout=60, check=False)
                    got = done.stdout.decode("utf-8", "replace")
                    count += 1
                    if got != expected:
                        FAILURES.append(f"{os.path.basename(path)}:{start}: $ {shown}\n"
                                        f"--- expected\n{expected}--- got\n{got}")
    except RuntimeError as error:
        FAILURES.append(str(error))
    finally:
        stop_simulators(started)
for failure in FAILURES:
    print(failure)
print(f"{count} commands of {len(FILES)} files, {len(FAILURES)} differ")
sys.exit(1 if FAILURES or count == 0 else 0)
