#!/usr/bin/env python3
"""Runs `dlt645 decode --json` and reads its output back with a JSON parser.

    check_json.py TOOL

Expected values are those of the replies in CMakeLists.txt beside this file,
worked out there by hand.
"""
import json
import subprocess
import sys

TOOL = sys.argv[1]
FAILURES = []

REPLY_9010 = "68 01 00 00 00 00 00 68 81 06 43 C3 33 34 45 33 3D 16"
REPLY_901F = ("68 01 00 00 00 00 00 68 81 14 52 C3 AB 89 67 45 C3 AB 89 67 34 67 45 "
              "AB 89 67 45 38 B3 B6 1A 16")
REPLY_BAD_SUM = "68 01 00 00 00 00 00 68 81 06 43 C3 33 34 45 33 3E 16"
PRESET_TEXT = "没有错误信息，这只是分解集合命令前所赋予的初始值，谢谢访问！"


def run(args, stdin=""):
    done = subprocess.run([TOOL, "decode", "--json"] + args, input=stdin.encode("utf-8"),
                          capture_output=True, check=False)
    return done.returncode, done.stdout.decode("utf-8"), done.stderr.decode("utf-8")


def expect(what, got, want):
    if got != want:
        FAILURES.append(f"{what}: got {got!r}, expected {want!r}")


def check_9010(obj, what):
    expect(what + " keys", list(obj), [
        "result", "wDataId", "cAddress", "nValue", "dValue", "byDirection", "byFunction",
        "nFrameLen", "byDi1High", "byDi0High", "cMessage", "nYear", "nMonth", "nDay", "nHour",
        "nMinute", "nSecond", "nWeek", "nExtra", "byReadFlag", "aString", "aDWord"])
    expect(what + " result", obj.get("result"), 1)
    expect(what + " wDataId", obj.get("wDataId"), "0x9010")
    expect(what + " cAddress", obj.get("cAddress"), "000000000001")
    expect(what + " nValue", obj.get("nValue"), -1)
    # 120100 x 0.01 as a JSON number.
    value = obj.get("dValue")
    expect(what + " dValue is a number", isinstance(value, float), True)
    expect(what + " dValue", round(value, 6) if isinstance(value, float) else value, 1201.0)
    expect(what + " byDirection", obj.get("byDirection"), 128)
    expect(what + " nFrameLen", obj.get("nFrameLen"), 18)
    expect(what + " cMessage", obj.get("cMessage"), PRESET_TEXT)
    expect(what + " aString", obj.get("aString"), [])
    expect(what + " aDWord", obj.get("aDWord"), [])


# One reply from the arguments: one object on one line.
status, out, err = run(REPLY_9010.split())
expect("9010 status", status, 0)
expect("9010 stderr", err, "")
expect("9010 one line", out.count("\n"), 1)
check_9010(json.loads(out), "9010")

# A block: the lists are arrays, texts UTF-8 with real line feeds.
status, out, err = run(REPLY_901F.split())
expect("901F status", status, 0)
block = json.loads(out)
expect("901F aString", block.get("aString"), [
    "123456.78", "-345678.90", "4660", "12345678", "",
    "-存储器故障：异常\n-电池电压：异常\n", "485表10(30)A"])
expect("901F aDWord", block.get("aDWord"), [4660, 128, 5, 83])
expect("901F byDi0Low", block.get("byDi0Low"), 15)

# A refusal: result, nErrCode, cMessage only.
status, out, err = run(REPLY_BAD_SUM.split())
expect("refusal status", status, 1)
expect("refusal", json.loads(out), {"result": 0, "nErrCode": -77, "cMessage": "校验码不对！？"})

# JSON Lines from standard input, "line" first; a line that is no frame is
# reported on stderr and the run goes on.
status, out, err = run([], "# replies\n" + REPLY_9010 + "\n68 0\n" + REPLY_BAD_SUM + "\n")
expect("batch status", status, 1)
expect("batch stderr", err, "line 3: odd number of hexadecimal digits\n")
lines = [json.loads(line) for line in out.splitlines()]
expect("batch count", len(lines), 2)
if len(lines) == 2:
    expect("batch first key", list(lines[0])[0], "line")
    expect("batch line numbers", [obj["line"] for obj in lines], [2, 4])
    check_9010({k: v for k, v in lines[0].items() if k != "line"}, "batch 9010")
    expect("batch refusal", lines[1],
           {"line": 4, "result": 0, "nErrCode": -77, "cMessage": "校验码不对！？"})

for failure in FAILURES:
    print(failure)
sys.exit(1 if FAILURES else 0)
