"""The frame table of the tool's tests decoded by dlt645_1997.decode and
compared field by field with `dlt645 decode --json` on the same frames, and
with the values the table itself works out; then the capture forms people
paste, and replies of every item layout and block the catalogue names."""
from __future__ import annotations

import pytest

import dlt645_1997
from support import assert_same_as_tool, reply_frame, tool_value


def test_table_frames_match_the_tool_field_by_field(tool, frame_table):
    frames = frame_table["frames"]
    objects = tool.decode_lines([frame["hex"] for frame in frames])
    for frame, obj in zip(frames, objects):
        reply = dlt645_1997.decode(frame["hex"], check=False)
        assert_same_as_tool(reply, obj, frame["name"])
        # The same frame given as bytes.
        assert dlt645_1997.decode(bytes.fromhex(frame["hex"]), check=False) == reply


def test_table_frames_have_the_worked_out_values(frame_table):
    for frame in frame_table["frames"]:
        reply = dlt645_1997.decode(frame["hex"], check=False)
        for key, expected in frame["expect"].items():
            if key == "schema":
                continue
            got = tool_value(reply, key)
            if isinstance(expected, float):
                assert isinstance(got, float), f"{frame['name']}: {key} is a real"
                got = round(got, 6)
            assert got == expected, f"{frame['name']}: {key}"


def test_refused_and_meter_error_frames_raise_unless_asked_not_to(frame_table):
    for frame in frame_table["frames"]:
        kind = frame["expect"]["kind"]
        if kind in ("accepted", "request"):
            assert dlt645_1997.decode(frame["hex"]).kind == kind
            continue
        with pytest.raises(dlt645_1997.Refused) as raised:
            dlt645_1997.decode(frame["hex"])
        reply = raised.value.reply
        assert reply == dlt645_1997.decode(frame["hex"], check=False)
        assert (raised.value.code, raised.value.message) == (reply.nErrCode, reply.message)
        assert reply.kind == kind


# Each frame as people paste it from captures, with the tool's own forms.
PASTED = [
    ("0x", lambda w: " ".join("0x" + word for word in w)),
    ("commas", lambda w: ",".join(w)),
    ("dashes", lambda w: "-".join(w)),
    ("bracketed time, RX", lambda w: "[2026-12-25 10:00:00.123] RX: " + " ".join(w)),
    ("date and time, rx", lambda w: "2026-12-25 10:00:00.123 rx: " + " ".join(w)),
    ("date T time", lambda w: "2026-12-25T10:00:00 " + " ".join(w)),
    ("time of day, RX", lambda w: "10:00:00.5 RX:" + " ".join(w)),
    ("time of day", lambda w: "10:00:00 " + ",".join(w)),
    ("one word", lambda w: "".join(w)),
    ("digits split by blanks", lambda w: " ".join(w)[:4] + " " + " ".join(w)[4:]),
]


@pytest.mark.parametrize("form, paste", PASTED, ids=[form for form, _ in PASTED])
def test_pasted_forms_decode_as_the_plain_frame(form, paste, tool, frame_table):
    frames = frame_table["frames"]
    pasted = [paste(frame["hex"].split()) for frame in frames]
    for frame, text, obj in zip(frames, pasted, tool.decode_lines(pasted)):
        plain = dlt645_1997.decode(frame["hex"], check=False)
        assert dlt645_1997.decode(text, check=False) == plain, frame["name"]
        assert_same_as_tool(plain, obj, f"{form} {frame['name']}")


def test_tagged_lines_are_told_apart_by_the_direction_bit(tool, frame_table):
    # A host's TX request and RX reply, a simulator's RX request with its
    # password masked and a note after it, and its TX reply.
    frames = {frame["name"]: frame["hex"] for frame in frame_table["frames"]}
    lines = ["10:00:00 TX: " + frames["ReadRequest9010"], "10:00:01 RX: " + frames["Energy9010"],
             "10:00:02 RX: 68 01 00 00 00 00 00 68 04 09 44 F3 ** ** ** ** 63 78 56 8A 16 # write",
             "10:00:03 TX: " + frames["WriteConfirmed"] + " # reply"]
    kinds = ["request", "accepted", "request", "accepted"]
    for line, obj, kind in zip(lines, tool.decode_lines(lines), kinds):
        reply = dlt645_1997.decode(line)
        assert reply.kind == kind
        assert_same_as_tool(reply, obj, line)


@pytest.mark.parametrize("text, reason", [
    ("68 0", "odd number of hexadecimal digits"),
    ("", "no hexadecimal digits"),
    ("68 G1", "'G' is not a hexadecimal digit"),
    ("68 \x01", "'\\x01' is not a hexadecimal digit"),
    ("68 电", "'电' is not a hexadecimal digit"),
])
def test_text_that_is_no_frame_is_refused_with_the_tools_reason(text, reason, tool):
    with pytest.raises(ValueError, match="^" + reason.replace("\\", "\\\\") + "$"):
        dlt645_1997.decode(text)
    assert reason in tool.run(["decode", text]).stderr.decode("utf-8")


# Data patterns for the sweep: BCD digits of every value, and small values
# that read as months, days and times.
PATTERNS = ([0x12, 0x34, 0x56, 0x78, 0x90, 0x21, 0x43, 0x65],
            [0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08])


def sweep_frames():
    """A reply for the first identifier of each catalogue row that a reply
    carries, with 1 to 40 data bytes of each pattern: the codec accepts the
    lengths its rows take and refuses the others, and every one is compared."""
    catalog = dlt645_1997._catalog.CATALOG
    first_of = {}  # row index: the first identifier the row names
    for first, _, index in catalog.row_runs:
        first_of.setdefault(index, first)
    identifiers = [first for index, first in sorted(first_of.items())
                   if catalog.rows[index]["reply"] != "none"]
    frames = []
    for identifier in identifiers:
        for pattern in PATTERNS:
            for length in range(1, 41):
                frames.append(reply_frame(identifier, (pattern * 5)[:length]))
    return frames


def test_every_layout_and_block_matches_the_tool(tool):
    frames = sweep_frames()
    objects = tool.decode_lines([frame.hex(" ") for frame in frames])
    layouts = set()
    for frame, obj in zip(frames, objects):
        reply = dlt645_1997.decode(frame, check=False)
        assert_same_as_tool(reply, obj, frame.hex(" "))
        if reply.kind == "accepted":
            item = dlt645_1997._catalog.CATALOG.item_row(reply.wDataId)
            row = dlt645_1997._catalog.CATALOG.find(reply.wDataId)
            layouts.add(row["reply"] if row["reply"] == "block" else item and item["layout"])
    every = {row["layout"] for row in dlt645_1997._catalog.CATALOG.item_rows} | {"block"}
    assert every - layouts == set(), "layouts no accepted reply of the sweep reached"
