"""Refusals raise dlt645_1997.Refused with the codec's code and text, and the
record as a Reply: refused requests, refused replies and the meter's no."""
from __future__ import annotations

import pickle

import pytest

import dlt645_1997

# name, the package's call, the tool's arguments that the library refuses too,
# the code and the text (the codec's GBK text, decoded)
REQUESTS = [
    ("BlockEnergyUnconfirmed", lambda d: d.read(0x901F), ["read", "901F"], -7,
     "块读电量不含费率，无法分解"),
    ("PasswordOfSixteenGbkBytes", lambda d: d.request(wDataId=0xFC0F, cPassword="电能表密码测试用"),
     ["encode", "wDataId=0xFC0F", "cPassword=电能表密码测试用"], -77, "密码含有非十六进制字符！？"),
    ("WriteAddressWithoutAddress", lambda d: d.request(wDataId=0xFC0A),
     ["encode", "wDataId=0xFC0A"], -7, None),
]


@pytest.mark.parametrize("call, args, code, text", [case[1:] for case in REQUESTS],
                         ids=[case[0] for case in REQUESTS])
def test_refused_requests_raise_with_code_and_text(call, args, code, text, tool):
    with pytest.raises(dlt645_1997.Refused) as raised:
        call(dlt645_1997)
    refusal = raised.value
    assert refusal.code == code
    if text is not None:
        assert refusal.message == text
    assert tool.refusal(args) == f"error {code}: {refusal.message}"
    assert str(refusal) == f"error {code}: {refusal.message}"
    assert refusal.reply.kind == "refused"
    assert refusal.reply.nErrCode == code and refusal.reply.message == refusal.message
    assert refusal.reply.summary == "refused: " + refusal.message
    assert refusal.reply.nFrameLen == 0 and refusal.reply.cFrame == b""
    assert isinstance(refusal, dlt645_1997.Error)


def test_refused_replies_raise_with_the_codes_of_the_table(frame_table):
    for frame in frame_table["frames"]:
        expect = frame["expect"]
        if expect["kind"] not in ("refused", "meter-error"):
            continue
        with pytest.raises(dlt645_1997.Refused) as raised:
            dlt645_1997.decode(frame["hex"])
        assert raised.value.code == -77, frame["name"]
        assert raised.value.message == expect["summary"].split(": ", 1)[1], frame["name"]
        assert raised.value.reply.kind == expect["kind"]


def test_the_meter_says_no():
    # Error reply: control 81 | 40 = C1, L 1, error byte 02 (+33 = 35, the
    # data identifier is wrong); sum 68+01+68+C1+01+35 = 1C8 -> C8.
    with pytest.raises(dlt645_1997.Refused) as raised:
        dlt645_1997.decode("68 01 00 00 00 00 00 68 C1 01 35 C8 16")
    assert raised.value.reply.kind == "meter-error"
    assert raised.value.reply.byAbnormal == 0x40
    assert raised.value.reply.summary == "the meter refuses: " + raised.value.message


def test_a_refusal_survives_pickling():
    with pytest.raises(dlt645_1997.Refused) as raised:
        dlt645_1997.read(0x901F)
    copy = pickle.loads(pickle.dumps(raised.value))
    assert (copy.code, copy.message, copy.reply) == (
        raised.value.code, raised.value.message, raised.value.reply)
