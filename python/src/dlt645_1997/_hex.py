"""Frames given as text, read as the tool reads them: two hexadecimal digits
a byte, blanks, commas and dashes between them ignored, 0x in front of a byte
allowed; as a capture line, a timestamp in front and a TX: or RX: tag."""
from __future__ import annotations

import re
from typing import Tuple

_SEPARATORS = " \t,-"
_BLANKS = " \t"
_HEX_DIGITS = "0123456789abcdefABCDEF"
_DECIMAL = "0123456789"
# Text the fast path reads alone: digits and separators, no 0x.
_PLAIN = re.compile(r"[0-9A-Fa-f \t,-]*")
_DROP_SEPARATORS = str.maketrans("", "", _SEPARATORS)


def _printable(character: str) -> str:
    code = ord(character)
    return f"\\x{code:02X}" if code < 0x20 or code == 0x7F else character


def hex_bytes(text: str) -> bytes:
    """The bytes of the text; ValueError with the tool's reason otherwise."""
    if _PLAIN.fullmatch(text):
        digits = text.translate(_DROP_SEPARATORS)
        if digits and len(digits) % 2 == 0:
            return bytes.fromhex(digits)
    read = bytearray()
    high = -1  # the first digit of a byte, until its second arrives
    i = 0
    while i < len(text):
        character = text[i]
        if character in _SEPARATORS:
            i += 1
            continue
        if high < 0 and character == "0" and i + 1 < len(text) and text[i + 1] in "xX":
            i += 2  # 0x in front of a byte, as in 0x68, 0x01
            continue
        if character not in _HEX_DIGITS:
            raise ValueError(f"'{_printable(character)}' is not a hexadecimal digit")
        digit = int(character, 16)
        if high < 0:
            high = digit
        else:
            read.append(high << 4 | digit)
            high = -1
        i += 1
    if high >= 0:
        raise ValueError("odd number of hexadecimal digits")
    if not read:
        raise ValueError("no hexadecimal digits")
    return bytes(read)


def _groups(text: str, at: int, count: int, separator: str) -> int:
    """'dd' groups with a separator between them; the position after them,
    or -1. A date's first group has four digits."""
    for group in range(count):
        if group > 0:
            if at >= len(text) or text[at] != separator:
                return -1
            at += 1
        width = 4 if separator == "-" and group == 0 else 2
        for _ in range(width):
            if at >= len(text) or text[at] not in _DECIMAL:
                return -1
            at += 1
    return at


def _time_of_day(text: str, at: int) -> int:
    at = _groups(text, at, 3, ":")
    if at >= 0 and at < len(text) and text[at] in ".,":
        at += 1
        while at < len(text) and text[at] in _DECIMAL:
            at += 1
    return at


def _timestamp(text: str) -> int:
    """The length of a timestamp at the start of text, 0 when there is none."""
    if text.startswith("["):
        close = text.find("]")
        return 0 if close < 0 else close + 1
    at = _groups(text, 0, 3, "-")
    if at >= 0 and at < len(text) and text[at] in " T":
        end = _time_of_day(text, at + 1)
        return 0 if end < 0 else end
    at = _time_of_day(text, 0)
    # A time is followed by a blank; "12:34" alone is no timestamp.
    return 0 if at < 0 or (at < len(text) and text[at] not in _BLANKS) else at


def frame_part(line: str) -> Tuple[str, bool]:
    """The frame text of a capture line, and whether it had a TX: or RX: tag.
    A note after the bytes ("# ...") is dropped, and in a tagged line a masked
    byte "**" (a trace's password) reads as 00. Whichever view a capture takes,
    the frame's direction bit tells a request from a reply."""
    text = line.lstrip(_BLANKS)
    text = text[_timestamp(text):].lstrip(_BLANKS)
    tagged = text[:3].upper() in ("RX:", "TX:")
    if tagged:
        text = text[3:]
    note = text.find("#")
    if note >= 0:
        text = text[:note]
    if tagged:
        text = text.replace("**", "00")
    return text, tagged
