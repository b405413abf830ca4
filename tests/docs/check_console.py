#!/usr/bin/env python3
"""Runs the console blocks of the documentation and compares their output.

    check_console.py TOOL_DIR SOURCE_DIR FILE...

A ```console block holds `$ command` lines (a line ending in a backslash, or
followed by `> ` lines, goes on in the next), each followed by its exact output
(standard output and standard error together, as a terminal shows them). Each
command runs in bash with TOOL_DIR first on PATH, so `dlt645` is the tool just
built, from SOURCE_DIR (the examples name files such as examples/meter.json;
they write none), with LANG=C.UTF-8. Blocks whose output cannot be
reproduced (the clock, the version) are written as ```text and not run.
"""
import os
import subprocess
import sys
import tempfile

TOOL_DIR, SOURCE_DIR, FILES = sys.argv[1], sys.argv[2], sys.argv[3:]
FAILURES = []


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
with tempfile.TemporaryDirectory() as scratch:
    env["TMPDIR"] = scratch
    for path in FILES:
        for start, block in blocks(path):
            for command, expected in commands(block):
                done = subprocess.run(["bash", "-c", command], cwd=SOURCE_DIR, env=env,
                                      stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                      stdin=subprocess.DEVNULL, timeout=60, check=False)
                got = done.stdout.decode("utf-8", "replace")
                count += 1
                if got != expected:
                    FAILURES.append(f"{os.path.basename(path)}:{start}: $ {command}\n"
                                    f"--- expected\n{expected}--- got\n{got}")
for failure in FAILURES:
    print(failure)
print(f"{count} commands of {len(FILES)} files, {len(FAILURES)} differ")
sys.exit(1 if FAILURES or count == 0 else 0)
