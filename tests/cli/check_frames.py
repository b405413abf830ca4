#!/usr/bin/env python3
"""Decodes every frame of the frame table with `dlt645 decode` and checks it.

    check_frames.py TOOL TABLE

For each frame of TABLE (tests/frames/replies.json): `decode --json` gives one
object with exactly the table's key list, in order, and the values the frame
decides; the exit status is 0 for an accepted reply and 1 otherwise, with
"error CODE: MESSAGE" on stderr for a refusal; the text form starts with the
same summary. Then JSON Lines from standard input: "line" first, and an object
with "error" for a line that is no frame.
"""
import json
import subprocess
import sys

TOOL, TABLE = sys.argv[1], sys.argv[2]
FAILURES = []


def run(args, stdin=""):
    done = subprocess.run([TOOL, "decode"] + args, input=stdin.encode("utf-8"),
                          capture_output=True, check=False)
    return done.returncode, done.stdout.decode("utf-8"), done.stderr.decode("utf-8")


def expect(what, got, want):
    if got != want:
        FAILURES.append(f"{what}: got {got!r}, expected {want!r}")


with open(TABLE, encoding="utf-8") as table_file:
    TABLE_DATA = json.load(table_file)
KEYS = TABLE_DATA["keys"]

for frame in TABLE_DATA["frames"]:
    name, words, want = frame["name"], frame["hex"].split(), frame["expect"]
    status, out, err = run(["--json"] + words)
    expect(name + " one line", out.count("\n"), 1)
    obj = json.loads(out)
    expect(name + " keys", list(obj), KEYS)
    for key, value in want.items():
        got = obj.get(key)
        if isinstance(value, float) and isinstance(got, float):
            got = round(got, 6)
        expect(f"{name} {key}", got, value)
    if isinstance(want.get("dValue"), float):
        expect(name + " dValue is a real", isinstance(obj.get("dValue"), float), True)
    accepted = obj["kind"] == "accepted"
    expect(name + " status", status, 0 if accepted else 1)
    if obj["kind"] in ("refused", "meter-error"):
        expect(name + " stderr", err, f"error {obj['nErrCode']}: {obj['cMessage']}\n")
    elif accepted:
        expect(name + " stderr", err, "")
    status, out, _ = run(words)
    expect(name + " text summary", out.split("\n")[0], obj["summary"])

# JSON Lines from standard input: every line not skipped gives one object
# with "line" first; a line that is no frame gives {"line", "error"} and is
# reported on stderr too.
FRAMES = {frame["name"]: frame["hex"] for frame in TABLE_DATA["frames"]}
status, out, err = run(["--json"], "# replies\n" + FRAMES["Energy9010"] + "\n68 0\n" +
                       FRAMES["BadChecksum"] + "\n\n")
expect("batch status", status, 1)
expect("batch stderr", err,
       "line 3: odd number of hexadecimal digits\nline 4: error -77: 校验码不对！？\n")
lines = [json.loads(line) for line in out.splitlines()]
expect("batch line numbers", [obj.get("line") for obj in lines], [2, 3, 4])
expect("batch keys", [list(obj)[1:] for obj in lines],
       [KEYS, ["error"], KEYS])
if len(lines) == 3:
    expect("batch unreadable", lines[1], {"line": 3, "error": "odd number of hexadecimal digits"})
    expect("batch kinds", [lines[0]["kind"], lines[2]["kind"]], ["accepted", "refused"])

# Capture forms: each frame of the table pasted as people paste it, one a
# line of standard input, decodes to the object of its plain form; a TX line
# is laid out as a request and is no failure.
def spaced(words, prefix="", separator=" "):
    return separator.join(prefix + word for word in words)


FORMS = [
    ("0x", lambda w: spaced(w, "0x")),
    ("commas", lambda w: spaced(w, "", ",")),
    ("dashes", lambda w: spaced(w, "", "-")),
    ("bracketed time, RX", lambda w: "[2026-12-25 10:00:00.123] RX: " + spaced(w)),
    ("date and time, rx", lambda w: "2026-12-25 10:00:00.123 rx: " + spaced(w)),
    ("date T time", lambda w: "2026-12-25T10:00:00 " + spaced(w)),
    ("time of day, RX", lambda w: "10:00:00.5 RX:" + spaced(w)),
    ("time of day", lambda w: "10:00:00 " + spaced(w, "", ",")),
]
PLAIN = {}
for frame in TABLE_DATA["frames"]:
    _, out, _ = run(["--json"] + frame["hex"].split())
    PLAIN[frame["name"]] = json.loads(out)
for form, paste in FORMS:
    names = [frame["name"] for frame in TABLE_DATA["frames"]]
    text = "".join(paste(frame["hex"].split()) + "\n" for frame in TABLE_DATA["frames"])
    status, out, err = run(["--json"], text)
    objects = [json.loads(line) for line in out.splitlines()]
    expect(form + " count", len(objects), len(names))
    for name, obj in zip(names, objects):
        obj.pop("line", None)
        expect(f"{form} {name}", obj, PLAIN[name])
# Tagged lines: the direction bit tells a request from a reply, whichever
# view the capture takes (a host's TX request and RX reply, a simulator's RX
# request with its password masked as ** and its TX reply); a request in a
# tagged line is no failure.
status, out, err = run(["--json"],
                       "10:00:00 TX: " + FRAMES["ReadRequest9010"] + "\n" +
                       "10:00:01 RX: " + FRAMES["Energy9010"] + "\n" +
                       "10:00:02 RX: 68 01 00 00 00 00 00 68 04 09 44 F3 ** ** ** ** 63 78 56 8A 16"
                       " # 000000000001 write C011\n" +
                       "10:00:03 TX: " + FRAMES["WriteConfirmed"] + " # reply\n")
expect("tagged status", status, 0)
expect("tagged stderr", err, "")
tagged = [json.loads(line) for line in out.splitlines()]
expect("tagged kinds", [obj["kind"] for obj in tagged], ["request", "accepted", "request", "accepted"])
if len(tagged) == 4:
    expect("masked request identifier", tagged[2]["wDataId"], "0xC011")
status, out, err = run([], FRAMES["ReadRequest9010"] + "\n")
expect("untagged request status", status, 1)

for failure in FAILURES:
    print(failure)
sys.exit(1 if FAILURES else 0)
