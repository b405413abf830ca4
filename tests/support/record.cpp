// The guarded run of Param2Protocol.
#include "support/record.h"

#include <cstddef>
#include <cstring>

#include "frames/frame.h"
#include "support/gbk.h"
#include "support/guard.h"
#include "support/hex.h"

namespace dlt645test {
namespace {

// Besides the reserved regions, never written by a request, whatever its
// outcome.
const Region kNeverWritten[] = {
    DLT645_TEST_REGION(cPassword),  DLT645_TEST_REGION(dValue),     DLT645_TEST_REGION(byAbnormal),
    DLT645_TEST_REGION(byFollowUp), DLT645_TEST_REGION(nYear),      DLT645_TEST_REGION(nMonth),
    DLT645_TEST_REGION(nDay),       DLT645_TEST_REGION(nHour),      DLT645_TEST_REGION(nMinute),
    DLT645_TEST_REGION(nSecond),    DLT645_TEST_REGION(nWeek),      DLT645_TEST_REGION(nExtra),
    DLT645_TEST_REGION(byReadFlag), DLT645_TEST_REGION(nAltDataId),
};

// Written only on a refusal.
const Region kWrittenOnRefusal[] = {
    DLT645_TEST_REGION(nErrCode),
    DLT645_TEST_REGION(cMessage),
};

// The identifier the request entry leaves in wDataId after a built request:
// 0xFE00 takes the low 16 bits of nAltDataId, and 0xFC0D on the read family
// becomes 0xC011.
uint16_t IdentifierAfterEntry(uint16_t data_id, int32_t alt_id, uint8_t read_flag) {
    if (data_id == 0xFE00) data_id = static_cast<uint16_t>(alt_id & 0xFFFF);
    if (read_flag != 0 && data_id == 0xFC0D) data_id = 0xC011;
    return data_id;
}

size_t FrameBytesInUse(const PROTOCOL_PARAM &record) {
    if (record.nFrameLen < 0) return 0;
    const auto used = static_cast<size_t>(record.nFrameLen);
    return used < sizeof record.cFrame ? used : sizeof record.cFrame;
}

}  // namespace

GuardedRecord::GuardedRecord(const Request &request)
    : request_(request), record_(std::make_unique<PROTOCOL_PARAM>()) {
    request_.FillInto(*record_);
}

int GuardedRecord::Call() {
    if (called_) return result_;
    called_ = true;
    const auto *bytes = reinterpret_cast<const uint8_t *>(record_.get());
    before_.assign(bytes, bytes + sizeof(PROTOCOL_PARAM));
    strings_before_ = StringsOf(*record_);
    dwords_before_ = DwordsOf(*record_);
    result_ = Param2Protocol(record_.get());
    return result_;
}

void GuardedRecord::ExpectFrame(const std::string &hex) {
    Call();
    const PROTOCOL_PARAM &p = *record_;
    const std::vector<uint8_t> want = HexToBytes(hex);
    EXPECT_EQ(result_, 1) << "refused with " << p.nErrCode << ": "
                          << Utf8FromGbk(FieldText(p.cMessage, sizeof p.cMessage));
    EXPECT_EQ(p.nFrameLen, static_cast<int32_t>(want.size()));
    EXPECT_EQ(BytesToHex(p.cFrame, FrameBytesInUse(p)), BytesToHex(want));
    ExpectGuardHolds(true);
}

void GuardedRecord::ExpectRefusal(int32_t code, const std::string &utf8_message) {
    Call();
    const PROTOCOL_PARAM &p = *record_;
    EXPECT_EQ(result_, 0) << "built " << BytesToHex(p.cFrame, FrameBytesInUse(p));
    EXPECT_EQ(p.nErrCode, code);
    const size_t length = strnlen(p.cMessage, sizeof p.cMessage);
    EXPECT_LT(length, sizeof p.cMessage) << "cMessage has no NUL inside its 256 bytes";
    const std::string got(p.cMessage, length);
    const std::string want = Gbk(utf8_message);
    EXPECT_EQ(BytesToHex(reinterpret_cast<const uint8_t *>(got.data()), got.size()),
              BytesToHex(reinterpret_cast<const uint8_t *>(want.data()), want.size()))
        << "cMessage reads \"" << Utf8FromGbk(got) << "\", expected \"" << utf8_message << "\"";
    EXPECT_EQ(p.nFrameLen, 0);
    ExpectGuardHolds(false);
}

// After any call: the reserved regions and every field that no request writes
// are unchanged; nValue and aDWord too unless the row says its payload writes
// them back; cAddress is the host's text or "AAAAAAAAAAAA" and its NUL with
// the bytes after them as they were. After a built request also: nErrCode and
// cMessage unchanged, cFrame unchanged after the frame, byDirection 0,
// byFunction the control byte sent, the DI fields the identifier sent (masked
// as DI1 & F0/0C/03, DI0 & F0/0F) and wDataId as the entry's substitutions
// leave it.
void GuardedRecord::ExpectGuardHolds(bool built) {
    const PROTOCOL_PARAM &p = *record_;
    ExpectReservedKept(before_, p);
    for (const Region &r : kNeverWritten) ExpectSameBytes(before_, p, r.offset, r.size, r.name);
    if (!request_.value_may_change()) {
        ExpectSameBytes(before_, p, offsetof(PROTOCOL_PARAM, nValue), sizeof p.nValue, "nValue");
    }
    EXPECT_EQ(StringsOf(p), strings_before_) << "aString changed";
    if (!request_.dwords_may_change()) {
        EXPECT_EQ(DwordsOf(p), dwords_before_) << "aDWord changed";
    }

    const size_t address_at = offsetof(PROTOCOL_PARAM, cAddress);
    if (std::memcmp(&before_[address_at], p.cAddress, sizeof p.cAddress) != 0) {
        EXPECT_EQ(std::memcmp(p.cAddress, "AAAAAAAAAAAA", 13), 0)
            << "cAddress became \"" << FieldText(p.cAddress, sizeof p.cAddress) << "\"";
        ExpectSameBytes(before_, p, address_at + 13, sizeof p.cAddress - 13,
                        "cAddress after the default address");
    }

    const auto data_id = FieldBefore<uint16_t>(before_, offsetof(PROTOCOL_PARAM, wDataId));
    const auto alt_id = FieldBefore<int32_t>(before_, offsetof(PROTOCOL_PARAM, nAltDataId));
    const auto read_flag = FieldBefore<uint8_t>(before_, offsetof(PROTOCOL_PARAM, byReadFlag));
    const uint16_t mapped = IdentifierAfterEntry(data_id, alt_id, read_flag);
    if (!built) {
        EXPECT_TRUE(p.wDataId == data_id || p.wDataId == mapped)
            << "wDataId became " << std::hex << p.wDataId;
        return;
    }

    for (const Region &r : kWrittenOnRefusal) ExpectSameBytes(before_, p, r.offset, r.size, r.name);
    const size_t used = FrameBytesInUse(p);
    ExpectSameBytes(before_, p, offsetof(PROTOCOL_PARAM, cFrame) + used, sizeof p.cFrame - used,
                    "cFrame after the frame");
    EXPECT_EQ(p.wDataId, mapped);
    EXPECT_EQ(p.byDirection, 0);
    if (used < 16) return;  // the frame itself is already wrong
    EXPECT_EQ(p.byFunction, p.cFrame[12]);
    EXPECT_EQ(p.byDi1High & ~0xF0, 0);
    EXPECT_EQ(p.byDi1Mid & ~0x0C, 0);
    EXPECT_EQ(p.byDi1Low & ~0x03, 0);
    EXPECT_EQ(p.byDi0High & ~0xF0, 0);
    EXPECT_EQ(p.byDi0Low & ~0x0F, 0);
    const unsigned di = static_cast<unsigned>((p.byDi1High | p.byDi1Mid | p.byDi1Low) << 8 |
                                              (p.byDi0High | p.byDi0Low));
    const uint8_t control = p.cFrame[12];
    if (control == 0x01 || control == 0x04 || control == 0x09) {
        // The identifier travels DI0 first, each byte plus 0x33.
        const unsigned sent =
            static_cast<unsigned>(Minus33(p.cFrame[15]) << 8 | Minus33(p.cFrame[14]));
        EXPECT_EQ(di, sent) << "DI fields against the identifier in the frame";
    } else {
        EXPECT_EQ(di, mapped) << "DI fields of a command that does not send its identifier";
    }
}

TEST_P(RequestFrame, MatchesBytes) { ExpectFrame(GetParam().request, GetParam().frame); }

TEST_P(RequestRefusal, RefusesWithCodeAndText) {
    ExpectRefusal(GetParam().request, GetParam().code, GetParam().message);
}

void ExpectFrame(const Request &request, const std::string &hex) {
    GuardedRecord record(request);
    record.ExpectFrame(hex);
}

void ExpectRefusal(const Request &request, int32_t code, const std::string &utf8_message) {
    GuardedRecord record(request);
    record.ExpectRefusal(code, utf8_message);
}

}  // namespace dlt645test
