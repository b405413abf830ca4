#!/usr/bin/env python3
"""Runs the `console` blocks of a Markdown file and compares their output.

Each `$ COMMAND` line (continued by `> ` lines) runs in bash from the source
tree, with the dlt645 tool first on PATH; the lines after it, up to the next
command or the end of the block, are its output, standard error included,
exactly.

    console_blocks.py TOOL_DIR SOURCE_DIR FILE.md
"""
import os
import subprocess
import sys

tool_dir, source_dir, path = sys.argv[1:4]
env = dict(os.environ, PATH=tool_dir + os.pathsep + os.environ.get("PATH", ""), LC_ALL="C.UTF-8")


def blocks(lines):
    block = None
    for number, line in enumerate(lines, 1):
        if block is None and line.strip() == "```console":
            block = []
        elif block is not None and line.strip() == "```":
            yield block
            block = None
        elif block is not None:
            block.append((number, line))


def commands(block):
    current = None
    for number, line in block:
        if line.startswith("$ "):
            if current:
                yield current
            current = [number, line[2:], []]
        elif line.startswith("> ") and current and not current[2]:
            current[1] += "\n" + line[2:]
        elif current:
            current[2].append(line)
    if current:
        yield current


with open(path, encoding="utf-8") as file:
    text = file.read().splitlines()

failed = 0
count = 0
for block in blocks(text):
    for number, command, expected in commands(block):
        count += 1
        done = subprocess.run(["bash", "-c", "{ " + command + "\n} 2>&1"], cwd=source_dir, env=env,
                              capture_output=True, timeout=60)
        got = done.stdout.decode("utf-8", "replace").splitlines()
        if got != expected:
            failed += 1
            print(f"{path}:{number}: $ {command}")
            print("  expected:\n    " + "\n    ".join(expected))
            print("  received:\n    " + "\n    ".join(got))
print(f"{count} commands, {failed} differ")
sys.exit(1 if failed or count == 0 else 0)
