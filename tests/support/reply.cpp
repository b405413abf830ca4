// Item replies, the guarded Protocol2Param run and the decoded-field checks.
#include "support/reply.h"

#include <algorithm>
#include <cstring>

#include "support/gbk.h"
#include "support/guard.h"
#include "support/hex.h"

namespace dlt645test {
namespace {

// The bytes after a padded reply hold an end byte, a zero, an FE and two
// bytes that are no frame start; FE wake-up bytes go in front.
const std::vector<uint8_t> kTrailing = {0x16, 0x00, 0xFE, 0xE5, 0x33};

// Lets text be compared byte by byte, so embedded zeros and GBK bytes stay readable in a failure.
std::string Hex(const std::string &bytes) {
    return BytesToHex(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
}

}  // namespace

// Rows come out in the order given, each ended by a newline, the last one too. Each row must be a
// valid index into lines.
std::string StatusLines(const char *const *lines, std::initializer_list<int> rows) {
    std::string text;
    for (int row : rows) {
        text += lines[row];
        text += '\n';
    }
    return text;
}

std::string WeekLines(std::initializer_list<int> days) {
    std::string text;
    for (int day : days) {
        text += kC022Lines[day];
        // Day 6 gets no newline wherever it stands in the list; the others always do, so {0, 6}
        // ends without one and {0, 1} ends with one.
        if (day != 6) text += '\n';
    }
    return text;
}

std::vector<uint8_t> ItemReply(uint16_t di, const std::string &data_hex, uint8_t control) {
    return ReadReply(di, HexToBytes(data_hex), control);
}

const char *LayoutName(Layout layout) {
    switch (layout) {
    case Layout::kExact: return "exact count";
    case Layout::kWakeUp: return "FE wake-up bytes in front";
    case Layout::kPadded: return "FE wake-up bytes in front, five bytes after";
    }
    return "?";
}

std::vector<uint8_t> Received(const std::vector<uint8_t> &frame, Layout layout) {
    std::vector<uint8_t> bytes;
    if (layout != Layout::kExact) bytes = kWakeUp;
    bytes.insert(bytes.end(), frame.begin(), frame.end());
    // These bytes become part of the count when the caller passes the size of the result, as
    // Receive with a layout does.
    if (layout == Layout::kPadded) bytes.insert(bytes.end(), kTrailing.begin(), kTrailing.end());
    return bytes;
}

// Starts from the earlier values, so that ExpectResultFieldsKept and ExpectArraysKept can tell an
// untouched field from a written one.
ReplyRecord::ReplyRecord() : record_(std::make_unique<PROTOCOL_PARAM>()) {
    FillEarlier(*record_);
}

// count is separate from the number of bytes, so a test can claim more, fewer or even a negative
// number of bytes.
int ReplyRecord::Receive(const std::vector<uint8_t> &bytes, int32_t count) {
    LoadReply(*record_, bytes);
    record_->nFrameLen = count;
    const auto *raw = reinterpret_cast<const uint8_t *>(record_.get());
    // The snapshot must follow both the loading and the count, because the guard works out the
    // expected cFrame from them.
    before_.assign(raw, raw + sizeof(PROTOCOL_PARAM));
    const int result = Protocol2Param(record_.get());
    ExpectGuardHolds(result);
    return result;
}

int ReplyRecord::Receive(const std::vector<uint8_t> &frame, Layout layout) {
    const std::vector<uint8_t> bytes = Received(frame, layout);
    return Receive(bytes, static_cast<int32_t>(bytes.size()));
}

// Holds for accepted and refused replies alike; what depends on the outcome is checked under
// result.
void ReplyRecord::ExpectGuardHolds(int result) const {
    const PROTOCOL_PARAM &p = *record_;
    EXPECT_TRUE(result == 0 || result == 1) << "result " << result;
    ExpectReservedKept(before_, p);
    ExpectSameBytes(before_, p, offsetof(PROTOCOL_PARAM, nAltDataId), sizeof p.nAltDataId,
                    "nAltDataId");

    // The frame moves down from the first 0x68 when that lies inside the
    // host's count (clamped to 0 .. 2048); nothing else in cFrame changes.
    const size_t frame_at = offsetof(PROTOCOL_PARAM, cFrame);
    // The expected cFrame is built from the snapshot, so bytes beyond the reply are compared as
    // well.
    std::vector<uint8_t> frame(before_.begin() + static_cast<std::ptrdiff_t>(frame_at),
                               before_.begin() + static_cast<std::ptrdiff_t>(frame_at + 2048));
    // For example, -1 counts as 0 and 5000 as 2048.
    const int32_t count = std::clamp(FieldBefore<int32_t>(before_, offsetof(PROTOCOL_PARAM, nFrameLen)),
                                     int32_t{0}, int32_t{2048});
    // The search covers the whole buffer, not just the count; a 0x68 at or beyond the count is
    // ruled out by count - at > 0 below.
    const auto start = std::find(frame.begin(), frame.end(), uint8_t{0x68});
    const auto at = static_cast<int32_t>(start - frame.begin());
    // Position 0 needs no move, and 2048 means no 0x68 was found. With four wake-up bytes before a
    // 20-byte frame, count is 24 and at is 4: bytes 4 to 23 move to 0 to 19, while bytes 20 to 23
    // keep their old values. The forward copy may overlap because its destination lies before its
    // source.
    if (at > 0 && at < 2048 && count - at > 0) {
        std::copy(frame.begin() + at, frame.begin() + count, frame.begin());
    }
    EXPECT_EQ(BytesToHex(p.cFrame, sizeof p.cFrame), BytesToHex(frame)) << "cFrame";

    // Index 8 is the control byte once the frame has moved to the front, so this test has to come
    // after the copy. Only an accepted reply with control 0x8F may change cPassword.
    if (result != 1 || frame[8] != 0x8F) {
        ExpectSameBytes(before_, p, offsetof(PROTOCOL_PARAM, cPassword), sizeof p.cPassword,
                        "cPassword");
    }
    // nErrCode is compared with fixed constants, not with the snapshot.
    if (result == 1) {
        EXPECT_EQ(p.nErrCode, kEarlierErrCode) << "nErrCode written on success";
    } else {
        EXPECT_EQ(p.nErrCode, kCodecRefused);
    }
    EXPECT_LT(strnlen(p.cMessage, sizeof p.cMessage), sizeof p.cMessage)
        << "cMessage has no NUL inside its 256 bytes";
    EXPECT_GE(p.nFrameLen, 0);
    EXPECT_LE(p.nFrameLen, 2048);
}

// Each layout gets a fresh record, so nothing decoded in one run can hide a missing write in the
// next. setup may be empty; otherwise it runs after the earlier values are filled in and before
// the reply is loaded.
void ForEachLayout(const std::vector<uint8_t> &frame, const RecordSetup &setup,
                   const ReplyCheck &check, std::initializer_list<Layout> layouts) {
    for (Layout layout : layouts) {
        SCOPED_TRACE(LayoutName(layout));
        ReplyRecord record;
        if (setup) setup(*record);
        const int result = record.Receive(frame, layout);
        check(record, result);
    }
}

std::string MessageOf(const PROTOCOL_PARAM &record) {
    return FieldText(record.cMessage, sizeof record.cMessage);
}

// The bytes are compared as hexadecimal, and the readable text serves only the failure output. Gbk
// throws if utf8 has no GBK form.
void ExpectMessage(const PROTOCOL_PARAM &record, const std::string &utf8) {
    EXPECT_LT(strnlen(record.cMessage, sizeof record.cMessage), sizeof record.cMessage);
    const std::string got = MessageOf(record);
    const std::string want = Gbk(utf8);
    EXPECT_EQ(Hex(got), Hex(want)) << "cMessage reads \"" << Utf8FromGbk(got) << "\", expected \""
                                   << utf8 << "\"";
}

void ExpectRefused(const PROTOCOL_PARAM &record, int result, const std::string &utf8) {
    EXPECT_EQ(result, 0);
    EXPECT_EQ(record.nErrCode, kCodecRefused);
    ExpectMessage(record, utf8);
}

// The expected text is padded with zeros to the full field, so remains of a longer earlier address
// after the digits fail too.
void ExpectAddress(const PROTOCOL_PARAM &record, const std::string &digits) {
    std::string want = digits;
    want.resize(sizeof record.cAddress, '\0');
    EXPECT_EQ(Hex(std::string(record.cAddress, sizeof record.cAddress)), Hex(want))
        << "cAddress should be \"" << digits << "\" and zero bytes";
}

void ExpectResultFieldsKept(const ReplyRecord &record) {
    const PROTOCOL_PARAM &p = record.get();
    EXPECT_EQ(p.nValue, kEarlierValue);
    EXPECT_EQ(p.dValue, kEarlierReal);
    const int32_t dates[] = {p.nYear, p.nMonth, p.nDay, p.nHour,
                             p.nMinute, p.nSecond, p.nWeek, p.nExtra};
    // The eight fields hold consecutive values, nYear kEarlierYear and nExtra kEarlierYear + 7, so
    // a value copied from a neighbour is noticed.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(dates[i], kEarlierYear + i) << "nYear .. nExtra, #" << i;
    const int di[] = {p.byDi1High, p.byDi1Mid, p.byDi1Low, p.byDi0High, p.byDi0Low};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(di[i], int{kEarlierByte}) << "DI field #" << i;
}

// Each array must still hold exactly its one earlier element; an appended element fails as well as
// a changed one.
void ExpectArraysKept(const PROTOCOL_PARAM &record) {
    EXPECT_EQ(StringsOf(record), std::vector<std::string>{kEarlierString});
    EXPECT_EQ(DwordsOf(record), std::vector<uint32_t>{kEarlierDword});
}

void ExpectArraysEmpty(const PROTOCOL_PARAM &record) {
    EXPECT_EQ(record.aString.GetSize(), 0);
    EXPECT_EQ(record.aDWord.GetSize(), 0);
}

// Compares every result field, including those the test did not set, with the expected values held
// here. Without an explicit message, kInitialText is expected; without explicit DI fields, they
// are derived from frame_di.
void Decoded::ExpectIn(const PROTOCOL_PARAM &record, uint16_t frame_di) const {
    EXPECT_EQ(record.nValue, value_) << "nValue";
    EXPECT_DOUBLE_EQ(record.dValue, real_) << "dValue";
    const char *names[] = {"nYear", "nMonth", "nDay", "nHour", "nMinute", "nSecond", "nWeek", "nExtra"};
    const int32_t got[] = {record.nYear,   record.nMonth,  record.nDay,  record.nHour,
                           record.nMinute, record.nSecond, record.nWeek, record.nExtra};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(got[i], dates_[static_cast<size_t>(i)]) << names[i];
    EXPECT_EQ(StringsOf(record), strings_) << "aString";
    EXPECT_EQ(DwordsOf(record), dwords_) << "aDWord";
    ExpectMessage(record, message_ ? *message_ : std::string(kInitialText));

    const auto di1 = static_cast<uint8_t>(frame_di >> 8);
    const auto di0 = static_cast<uint8_t>(frame_di & 0xFF);
    // The parts are masked but not shifted: 0xB61F gives 0xB0, 0x04 and 0x02 from its high byte,
    // then 0x10 and 0x0F from its low byte.
    const std::array<uint8_t, 5> want = di_fields_
        ? *di_fields_
        : std::array<uint8_t, 5>{static_cast<uint8_t>(di1 & 0xF0), static_cast<uint8_t>(di1 & 0x0C),
                                 static_cast<uint8_t>(di1 & 0x03), static_cast<uint8_t>(di0 & 0xF0),
                                 static_cast<uint8_t>(di0 & 0x0F)};
    EXPECT_EQ(int{record.byDi1High}, int{want[0]}) << "byDi1High";
    EXPECT_EQ(int{record.byDi1Mid}, int{want[1]}) << "byDi1Mid";
    EXPECT_EQ(int{record.byDi1Low}, int{want[2]}) << "byDi1Low";
    EXPECT_EQ(int{record.byDi0High}, int{want[3]}) << "byDi0High";
    EXPECT_EQ(int{record.byDi0Low}, int{want[4]}) << "byDi0Low";
}

// From 0xF000 up the top digit becomes C and the other three stay, so 0xF01F gives 0xC01F; 0x901F
// is returned as it is.
uint16_t EntryDataId(uint16_t frame_di) {
    return frame_di >= 0xF000 ? static_cast<uint16_t>((frame_di & 0x0FFF) | 0xC000) : frame_di;
}

}  // namespace dlt645test
