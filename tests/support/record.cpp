// Record builder and guarded run of Param2Protocol.
#include "support/record.h"

#include <cstddef>
#include <cstring>
#include <stdexcept>

#include "support/gbk.h"
#include "support/guard.h"
#include "support/hex.h"

namespace dlt645test {
namespace {

void PutText(char *field, size_t size, const std::string &text, const char *name) {
    if (text.size() > size) {
        throw std::invalid_argument(std::string(name) + " text longer than its field");
    }
    std::memcpy(field, text.data(), text.size());
}

// 0xA5 after the first NUL of a text field; a text that fills its field has
// no bytes after it.
void GuardTail(char *field, size_t size) {
    const void *nul = std::memchr(field, 0, size);
    if (nul == nullptr) return;
    const size_t at = static_cast<size_t>(static_cast<const char *>(nul) - field);
    std::memset(field + at + 1, kGuardByte, size - at - 1);
}

struct Region {
    size_t offset;
    size_t size;
    const char *name;
};

#define DLT645_TEST_REGION(field) \
    Region { offsetof(PROTOCOL_PARAM, field), sizeof(PROTOCOL_PARAM::field), #field }

// Never written by a request, whatever its outcome.
const Region kNeverWritten[] = {
    DLT645_TEST_REGION(byReserved1), DLT645_TEST_REGION(byReserved2),
    DLT645_TEST_REGION(byReserved3), DLT645_TEST_REGION(byReserved4),
    DLT645_TEST_REGION(byReserved5), DLT645_TEST_REGION(cPassword),
    DLT645_TEST_REGION(dValue),      DLT645_TEST_REGION(byAbnormal),
    DLT645_TEST_REGION(byFollowUp),  DLT645_TEST_REGION(nYear),
    DLT645_TEST_REGION(nMonth),      DLT645_TEST_REGION(nDay),
    DLT645_TEST_REGION(nHour),       DLT645_TEST_REGION(nMinute),
    DLT645_TEST_REGION(nSecond),     DLT645_TEST_REGION(nWeek),
    DLT645_TEST_REGION(nExtra),      DLT645_TEST_REGION(byReadFlag),
    DLT645_TEST_REGION(nAltDataId),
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

void Request::FillInto(PROTOCOL_PARAM &record) const {
    record.wDataId = data_id_;
    PutText(record.cAddress, sizeof record.cAddress, address_, "cAddress");
    PutText(record.cPassword, sizeof record.cPassword, password_, "cPassword");
    PutText(record.cMessage, sizeof record.cMessage, message_, "cMessage");
    record.nValue = value_;
    record.dValue = real_;
    record.nYear = year_;
    record.nMonth = month_;
    record.nDay = day_;
    record.nHour = hour_;
    record.nMinute = minute_;
    record.nSecond = second_;
    record.nWeek = week_;
    for (const std::string &text : strings_) {
        if (record.aString.Add(text) < 0) throw std::bad_alloc();
    }
    for (uint32_t value : dwords_) {
        if (record.aDWord.Add(value) < 0) throw std::bad_alloc();
    }
    record.byReadFlag = read_flag_;
    record.nAltDataId = alt_id_;

    std::memset(record.byReserved1, kGuardByte, sizeof record.byReserved1);
    std::memset(record.byReserved2, kGuardByte, sizeof record.byReserved2);
    std::memset(record.byReserved3, kGuardByte, sizeof record.byReserved3);
    std::memset(record.byReserved4, kGuardByte, sizeof record.byReserved4);
    std::memset(record.byReserved5, kGuardByte, sizeof record.byReserved5);
    std::memset(record.cFrame, kGuardByte, sizeof record.cFrame);
    GuardTail(record.cAddress, sizeof record.cAddress);
    GuardTail(record.cPassword, sizeof record.cPassword);
    GuardTail(record.cMessage, sizeof record.cMessage);

    for (const auto &change : presets_) change(record);
}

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
        const unsigned sent = static_cast<unsigned>(((p.cFrame[15] - 0x33) & 0xFF) << 8 |
                                                    ((p.cFrame[14] - 0x33) & 0xFF));
        EXPECT_EQ(di, sent) << "DI fields against the identifier in the frame";
    } else {
        EXPECT_EQ(di, mapped) << "DI fields of a command that does not send its identifier";
    }
}

void ExpectFrame(const Request &request, const std::string &hex) {
    GuardedRecord record(request);
    record.ExpectFrame(hex);
}

void ExpectRefusal(const Request &request, int32_t code, const std::string &utf8_message) {
    GuardedRecord record(request);
    record.ExpectRefusal(code, utf8_message);
}

std::string FieldText(const char *field, size_t size) {
    return std::string(field, strnlen(field, size));
}

std::vector<std::string> StringsOf(const PROTOCOL_PARAM &record) {
    std::vector<std::string> texts;
    for (int32_t i = 0; i < record.aString.GetSize(); ++i) {
        const char *text = record.aString.GetAt(i);
        texts.emplace_back(text == nullptr ? "(null)" : text);
    }
    return texts;
}

std::vector<uint32_t> DwordsOf(const PROTOCOL_PARAM &record) {
    std::vector<uint32_t> values;
    for (int32_t i = 0; i < record.aDWord.GetSize(); ++i) values.push_back(record.aDWord.GetAt(i));
    return values;
}

std::string ExpectedFrame(const std::vector<uint8_t> &address, uint8_t control,
                          const std::vector<uint8_t> &data) {
    std::vector<uint8_t> frame = {0x68};
    frame.insert(frame.end(), address.begin(), address.end());
    frame.push_back(0x68);
    frame.push_back(control);
    frame.push_back(static_cast<uint8_t>(data.size()));
    for (uint8_t byte : data) frame.push_back(static_cast<uint8_t>(byte + 0x33));
    unsigned sum = 0;  // from the first 0x68 to the last data byte, as sent
    for (uint8_t byte : frame) sum += byte;
    frame.push_back(static_cast<uint8_t>(sum & 0xFF));
    frame.push_back(0x16);
    frame.insert(frame.begin(), 4, 0xFE);
    return BytesToHex(frame);
}

}  // namespace dlt645test
