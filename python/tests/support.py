"""Helpers of the tests: the dlt645 tool run as a subprocess, frames worked
out from the protocol, and a Reply compared with the tool's JSON."""
from __future__ import annotations

import json
import subprocess
from typing import Dict, List, Sequence


class Tool:
    """The tool, run on argument lists or on batches of lines."""

    def __init__(self, path: str) -> None:
        self.path = path

    def run(self, args: Sequence[str], stdin: str = "") -> subprocess.CompletedProcess:
        return subprocess.run([self.path, *args], input=stdin.encode("utf-8"),
                              capture_output=True, check=False, timeout=60)

    def frame(self, args: Sequence[str]) -> bytes:
        """The frame a request command prints."""
        done = self.run(args)
        assert done.returncode == 0, done.stderr.decode("utf-8")
        return bytes.fromhex(done.stdout.decode("ascii"))

    def refusal(self, args: Sequence[str]) -> str:
        """The refusal a request command prints on stderr."""
        done = self.run(args)
        assert done.returncode == 1, done.stdout
        return done.stderr.decode("utf-8").rstrip("\n")

    def decode_lines(self, lines: List[str]) -> List[Dict]:
        """`dlt645 decode --json` in batch mode: one object a line, "line" dropped."""
        done = self.run(["decode", "--json"], "".join(line + "\n" for line in lines))
        objects = [json.loads(line) for line in done.stdout.decode("utf-8").splitlines()]
        assert len(objects) == len(lines), done.stderr
        for obj in objects:
            obj.pop("line")
        return objects


def reply_frame(identifier: int, data: Sequence[int], control: int = 0x81,
                address: Sequence[int] = (0x01, 0, 0, 0, 0, 0)) -> bytes:
    """A meter's reply: 68 A0..A5 68 C L DI0 DI1 DATA CS 16, every data byte
    (the identifier included) +33, the sum from the first 68 to the last
    data byte."""
    body = [identifier & 0xFF, identifier >> 8, *data]
    frame = [0x68, *address, 0x68, control, len(body)] + [(b + 0x33) & 0xFF for b in body]
    return bytes(frame + [sum(frame) & 0xFF, 0x16])


def tool_value(reply, key: str):
    """A field of a Reply as `dlt645 decode --json` shows it."""
    name = {"aString": "strings", "aDWord": "dwords", "cMessage": "message"}.get(key, key)
    value = getattr(reply, name)
    return f"0x{value:04X}" if key == "wDataId" else value


def assert_same_as_tool(reply, obj: Dict, what: str) -> None:
    """Every key of the tool's object, field by field."""
    for key, expected in obj.items():
        if key == "schema":
            continue
        assert tool_value(reply, key) == expected, f"{what}: {key}"
