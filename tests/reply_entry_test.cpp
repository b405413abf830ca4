// The reply entry: finding the 0x68 in the received bytes, the host's count,
// the reply identifier, the family flag, the control fields and the choice
// between the item and the block decoder.
#include <gtest/gtest.h>

#include <dlt645/dlt645.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "support/hex.h"
#include "support/record.h"
#include "support/reply.h"

namespace dlt645test {
namespace {

// Forward active energy 9010 from meter 000000000001: DI0 DI1 = 10 90, data
// 00 01 12 00 (BCD, lowest first: 1201.00 kWh), all plus 0x33; the sum of
// 68 01 00 00 00 00 00 68 81 06 43 C3 33 34 45 33 is 0x33D, so CS = 3D.
const char kReply9010[] = "68 01 00 00 00 00 00 68 81 06 43 C3 33 34 45 33 3D 16";

std::vector<uint8_t> Bytes(std::initializer_list<std::string> parts) {
    std::vector<uint8_t> bytes;
    for (const std::string &part : parts) {
        const std::vector<uint8_t> more = HexToBytes(part);
        bytes.insert(bytes.end(), more.begin(), more.end());
    }
    return bytes;
}

std::vector<uint8_t> Fill(size_t count, uint8_t byte) { return std::vector<uint8_t>(count, byte); }

std::vector<uint8_t> Join(std::vector<uint8_t> a, const std::vector<uint8_t> &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// --- Finding the frame and the host's count --------------------------------

struct FindingCase {
    std::string name;
    std::vector<uint8_t> bytes;  // copied to cFrame from position 0
    int32_t count;               // nFrameLen as the host sets it
    int32_t frame_len;           // nFrameLen afterwards
    const char *refusal;         // nullptr: the 9010 reply is decoded
};
void PrintTo(const FindingCase &c, std::ostream *os) { *os << c.name; }

const std::vector<uint8_t> kFrame = HexToBytes(kReply9010);
const std::vector<uint8_t> kFrameCut17(kFrame.begin(), kFrame.end() - 1);

const FindingCase kFindings[] = {
    {"ExactCount", kFrame, 18, 18, nullptr},
    {"WakeUpBytes", Bytes({"FE FE FE FE", kReply9010}), 22, 18, nullptr},
    // Bytes after the end byte, another frame start among them, are ignored.
    {"TrailingBytes", Bytes({kReply9010, "68 01 02 16 68"}), 23, 18, nullptr},
    {"SecondReplyAfterTheFirst",
     Bytes({"FE FE", kReply9010, "68 01 00 00 00 00 00 68 81 06 43 C3 34 34 45 33 3E 16"}), 38, 18,
     nullptr},
    // A count above the buffer is taken as 2048.
    {"CountAbove2048", kFrame, 5000, 18, nullptr},
    {"CountIntMax", kFrame, INT32_MAX, 18, nullptr},
    // 2030 wake-up bytes and the 18-byte frame fill the buffer exactly.
    {"FrameEndingAtTheLastByte", Join(Fill(2030, 0xFE), kFrame), 2048, 18, nullptr},
    // One more wake-up byte leaves 17 bytes of the frame inside the buffer.
    {"FrameCutByTheBufferEnd", Join(Fill(2031, 0xFE), kFrameCut17), 2048, 17, kLengthMismatch},
    // The whole frame lies in cFrame, but the host counted fewer bytes: the
    // bytes past the count are stale and must not complete the frame.
    {"CountZero", kFrame, 0, 0, kTooShort},
    {"CountNegative", kFrame, -1, 0, kTooShort},
    {"CountIntMin", kFrame, INT32_MIN, 0, kTooShort},
    {"CutBelowTwelve", kFrame, 11, 11, kTooShort},
    {"CutAtTwelve", kFrame, 12, 12, kLengthMismatch},
    {"CutByOne", kFrame, 17, 17, kLengthMismatch},
    {"WakeUpBytesCutByOne", Bytes({"FE FE FE FE", kReply9010}), 21, 17, kLengthMismatch},
    {"CountEndsAfterTheStartByte", Bytes({"FE FE FE FE", kReply9010}), 5, 1, kTooShort},
    // The first 0x68 lies at or beyond the count: a stale byte, nothing moves.
    {"StartByteAtTheCount", Bytes({"FE FE FE FE", kReply9010}), 4, 0, kTooShort},
    {"StartByteBeyondTheCount", Bytes({"FE FE FE FE FE FE", kReply9010}), 4, 0, kTooShort},
    // No 0x68 anywhere in cFrame: nothing moves and the length comes from
    // position 9 (06 here: 6 + 12).
    {"NoStartByte", Bytes({"00 01 02 03 04 05 06 07 08 06 0A 0B"}), 12, 18, kNoStartByte},
    // An empty buffer: position 9 is a guard byte, A5 + 12 = 177.
    {"NothingReceived", {}, 0, 177, kNoStartByte},
};

class ReplyFinding : public testing::TestWithParam<FindingCase> {};

TEST_P(ReplyFinding, MovesTheFrameAndSetsTheLength) {
    const FindingCase &c = GetParam();
    ReplyRecord record;
    const int result = record.Receive(c.bytes, c.count);
    EXPECT_EQ(record->nFrameLen, c.frame_len);
    if (c.refusal != nullptr) {
        ExpectRefused(*record, result, c.refusal);
        ExpectResultFieldsKept(record);
        ExpectArraysKept(*record);
        return;
    }
    EXPECT_EQ(result, 1);
    EXPECT_EQ(BytesToHex(record->cFrame, 18), kReply9010);
    EXPECT_EQ(record->wDataId, 0x9010);
    EXPECT_DOUBLE_EQ(record->dValue, 1201.00);
}

INSTANTIATE_TEST_SUITE_P(Received, ReplyFinding, testing::ValuesIn(kFindings), CaseName());

TEST(ReplyFinding, NullRecordIsRefused) { EXPECT_EQ(Protocol2Param(nullptr), 0); }

// --- Reply identifier and the choice of decoder ----------------------------

enum class Decoder { kItem, kBlock };

struct RoutingCase {
    std::string name;
    uint8_t control;
    std::string data;  // values before +0x33, DI0 DI1 first where there is one
    uint16_t data_id;  // wDataId afterwards
    Decoder decoder;
};
void PrintTo(const RoutingCase &c, std::ostream *os) { *os << c.name; }

const RoutingCase kRoutes[] = {
    {"Item9010", 0x81, "10 90 00 01 12 00", 0x9010, Decoder::kItem},
    {"Block901F", 0x81, "1F 90 00 01 12 00", 0x901F, Decoder::kBlock},
    {"BlockA01F", 0x81, "1F A0 00 01 12 00", 0xA01F, Decoder::kBlock},
    {"BlockC31F", 0x81, "1F C3 01 02 03 04 05", 0xC31F, Decoder::kBlock},
    {"BlockC3FF", 0x81, "FF C3 01 02", 0xC3FF, Decoder::kBlock},
    {"Block90F0", 0x81, "F0 90 00 01 12 00", 0x90F0, Decoder::kBlock},
    // A nibble F in DI1 does not make a block.
    {"Item9F10", 0x81, "10 9F 00 01", 0x9F10, Decoder::kItem},
    {"ExceptionB33F", 0x81, "3F B3 30 12 08 05", 0xB33F, Decoder::kItem},
    {"ExceptionB34F", 0x81, "4F B3 30 12 08 05", 0xB34F, Decoder::kItem},
    {"ExceptionB38F", 0x81, "8F B3 00 01 00 00", 0xB38F, Decoder::kItem},
    {"ExceptionB74F", 0x81, "4F B7 30 12 09 05 08", 0xB74F, Decoder::kItem},
    {"ExceptionB75F", 0x81, "5F B7 30 12 09 05 08", 0xB75F, Decoder::kItem},
    {"ExceptionB76F", 0x81, "6F B7 30 12 09 05 08", 0xB76F, Decoder::kItem},
    {"ExceptionB77F", 0x81, "7F B7 30 12 09 05 08", 0xB77F, Decoder::kItem},
    // Class F reads as class C in wDataId; the frame decides the decoder.
    {"ItemF634", 0x81, "34 F6 00 05", 0xC634, Decoder::kItem},
    {"BlockF61F", 0x81, "1F F6 00 05", 0xC61F, Decoder::kBlock},
    // The confirmations carry no identifier: their first data byte would read
    // as the block DI0 1F.
    {"RateConfirmation", 0x8C, "1F", 0xFC0C, Decoder::kItem},
    {"PasswordConfirmation", 0x8F, "1F 90 00 00", 0xFC0F, Decoder::kItem},
    // 0x8D names its identifier but is routed by its data like any reply.
    {"Control8DItem", 0x8D, "10 90 00 01", 0xFC0D, Decoder::kItem},
    {"Control8DBlock", 0x8D, "1F 90 00 01", 0xFC0D, Decoder::kBlock},
};

class ReplyRouting : public testing::TestWithParam<RoutingCase> {};

// With the sum one off, both decoders refuse; the block decoder has emptied
// both lists before its frame tests, the item decoder leaves them as they were.
TEST_P(ReplyRouting, IdentifierAndDecoder) {
    const RoutingCase &c = GetParam();
    ForEachLayout(WithBadChecksum(ReplyFrame(c.control, HexToBytes(c.data))), nullptr,
                  [&](ReplyRecord &record, int result) {
                      ExpectRefused(*record, result, kChecksumWrong);
                      EXPECT_EQ(record->wDataId, c.data_id);
                      if (c.decoder == Decoder::kItem) {
                          ExpectArraysKept(*record);
                      } else {
                          ExpectArraysEmpty(*record);
                      }
                  });
}

INSTANTIATE_TEST_SUITE_P(Replies, ReplyRouting, testing::ValuesIn(kRoutes), CaseName());

// Blocks that have no decoder are accepted with the presets and empty lists.
TEST(ReplyRouting, BlockWithoutDecoderKeepsThePresets) {
    for (uint16_t di : {0xC3FF, 0x90F0, 0xC02F, 0xF61F, 0xB7FF}) {
        SCOPED_TRACE(testing::Message() << std::hex << di);
        ForEachLayout(ItemReply(di, "00 01 12 00"), nullptr, [&](ReplyRecord &record, int result) {
            EXPECT_EQ(result, 1);
            EXPECT_EQ(record->wDataId, EntryDataId(di));
            Decoded().ExpectIn(*record, di);
        });
    }
}

// F634 reaches the host as C634, while the decoder reads the identifier from
// the frame: the DI fields hold F6 34 split as F0 04 02 30 04.
TEST(ReplyIdentifier, ClassFReadsAsClassCWhileTheDecoderSeesF) {
    ForEachLayout(ItemReply(0xF634, "00 05"), nullptr, [](ReplyRecord &record, int result) {
        EXPECT_EQ(result, 1);
        EXPECT_EQ(record->wDataId, 0xC634);
        Decoded().DiFields(0xF0, 0x04, 0x02, 0x30, 0x04).ExpectIn(*record, 0xF634);
    });
    // C630 would give nValue = v; F630 has no row and keeps the presets.
    ForEachLayout(ItemReply(0xF630, "56 34 12"), nullptr, [](ReplyRecord &record, int result) {
        EXPECT_EQ(result, 1);
        EXPECT_EQ(record->wDataId, 0xC630);
        Decoded().ExpectIn(*record, 0xF630);
    });
}

// Without data the identifier is made of what follows the length byte.
TEST(ReplyIdentifier, FormedFromTheBytesAfterTheLength) {
    // 68 01 00 00 00 00 00 68 84 00 CS 16: CS = 0x155 & FF = 55, so
    // DI0 = 55 - 33 = 22 and DI1 = 16 - 33 = E3.
    ForEachLayout(ReplyFrame(0x84, {}), nullptr, [](ReplyRecord &record, int result) {
        EXPECT_EQ(result, 1);
        EXPECT_EQ(record->wDataId, 0xE322);
    });
    // Error reply 68 .. 68 C1 01 35 CS 16: CS = 0x1C8 & FF = C8, so
    // DI0 = 35 - 33 = 02 and DI1 = C8 - 33 = 95.
    ForEachLayout(ReplyFrame(0xC1, {0x02}), nullptr, [](ReplyRecord &record, int result) {
        ExpectRefused(*record, result, kErrIdentifier);
        EXPECT_EQ(record->wDataId, 0x9502);
    });
}

// --- Family flag and control fields ----------------------------------------

constexpr int kUnchanged = -1;

struct FamilyCase {
    uint8_t control;
    int read_flag;  // 1, 0 or kUnchanged
};

// The control codes of the requests and the family they leave: D0 or D1 set
// is a read, else D2 set is a write, else the flag stays.
const FamilyCase kFamilies[] = {
    {0x81, 1}, {0x84, 0}, {0x89, 1}, {0x8A, 1},          {0x8C, 0},
    {0x8F, 1}, {0x90, kUnchanged}, {0x95, 1}, {0x96, 1},
};

TEST(ReplyFamily, FlagFollowsTheControlCode) {
    for (const FamilyCase &c : kFamilies) {
        for (uint8_t extra : {0x00, 0x40, 0x20, 0x60}) {
            for (uint8_t earlier : {0, 1}) {
                const auto control = static_cast<uint8_t>(c.control | extra);
                SCOPED_TRACE(testing::Message() << "control " << std::hex << int{control}
                                                << ", flag before " << int{earlier});
                ForEachLayout(
                    ItemReply(0x9010, "00 01 12 00", control),
                    [&](PROTOCOL_PARAM &p) { p.byReadFlag = earlier; },
                    [&](ReplyRecord &record, int) {
                        const int want = c.read_flag == kUnchanged ? earlier : c.read_flag;
                        EXPECT_EQ(int{record->byReadFlag}, want);
                    });
            }
        }
    }
}

TEST(ReplyFamily, FlagOtherThanOneStaysAfter90) {
    ForEachLayout(ReplyFrame(0x90, {}), [](PROTOCOL_PARAM &p) { p.byReadFlag = 0x37; },
                  [](ReplyRecord &record, int result) {
                      EXPECT_EQ(result, 1);
                      EXPECT_EQ(int{record->byReadFlag}, 0x37);
                  });
}

struct ControlCase {
    uint8_t control;
    uint8_t direction, abnormal, follow_up, function;
};

const ControlCase kControls[] = {
    {0x81, 0x80, 0x00, 0x00, 0x01}, {0xC1, 0x80, 0x40, 0x00, 0x01},
    {0xA4, 0x80, 0x00, 0x20, 0x04}, {0xE1, 0x80, 0x40, 0x20, 0x01},
    {0x01, 0x00, 0x00, 0x00, 0x01}, {0x9F, 0x80, 0x00, 0x00, 0x1F},
    {0x7F, 0x00, 0x40, 0x20, 0x1F}, {0x8C, 0x80, 0x00, 0x00, 0x0C},
    {0x8F, 0x80, 0x00, 0x00, 0x0F}, {0xB0, 0x80, 0x00, 0x20, 0x10},
};

// The control fields are stored unshifted, for a refused frame too.
TEST(ReplyControl, FieldsAreTheMaskedControlByte) {
    for (const ControlCase &c : kControls) {
        for (bool sum_right : {true, false}) {
            SCOPED_TRACE(testing::Message() << "control " << std::hex << int{c.control}
                                            << (sum_right ? "" : ", sum wrong"));
            std::vector<uint8_t> frame = ItemReply(0x9010, "00 01 12 00", c.control);
            if (!sum_right) frame = WithBadChecksum(frame);
            ForEachLayout(frame, nullptr, [&](ReplyRecord &record, int result) {
                if (!sum_right) ExpectRefused(*record, result, kChecksumWrong);
                EXPECT_EQ(int{record->byDirection}, c.direction);
                EXPECT_EQ(int{record->byAbnormal}, c.abnormal);
                EXPECT_EQ(int{record->byFollowUp}, c.follow_up);
                EXPECT_EQ(int{record->byFunction}, c.function);
            });
        }
    }
}

// --- A request and its reply on one record ---------------------------------

const char kRequest9010[] = "FE FE FE FE 68 01 00 00 00 00 00 68 01 02 43 C3 DA 16";

TEST(ReplyRoundTrip, ReadRequestAnsweredOnTheSameRecord) {
    auto record = std::make_unique<PROTOCOL_PARAM>();
    Read(0x9010).FillInto(*record);
    ASSERT_EQ(Param2Protocol(record.get()), 1);
    ASSERT_EQ(BytesToHex(record->cFrame, static_cast<size_t>(record->nFrameLen)), kRequest9010);

    // The meter's answer, wake-up bytes included, over the request's bytes.
    LoadReply(*record, Bytes({"FE FE FE FE", kReply9010}));
    ASSERT_EQ(Protocol2Param(record.get()), 1);
    EXPECT_DOUBLE_EQ(record->dValue, 1201.00);
    EXPECT_EQ(record->nValue, -1);
    EXPECT_EQ(record->wDataId, 0x9010);
    EXPECT_EQ(int{record->byReadFlag}, 1);
    ExpectAddress(*record, "000000000001");

    // The next request on the record reads again.
    ASSERT_EQ(Param2Protocol(record.get()), 1);
    EXPECT_EQ(BytesToHex(record->cFrame, static_cast<size_t>(record->nFrameLen)), kRequest9010);
}

// A read reply sets the read family on a record that was on the write
// family; the next 9010 request goes out as a read, not as a C010 write.
TEST(ReplyRoundTrip, ReadReplyCarriesTheReadFamilyOver) {
    auto record = std::make_unique<PROTOCOL_PARAM>();
    record->byReadFlag = 0;
    LoadReply(*record, HexToBytes(kReply9010));
    ASSERT_EQ(Protocol2Param(record.get()), 1);
    EXPECT_EQ(int{record->byReadFlag}, 1);
    ASSERT_EQ(Param2Protocol(record.get()), 1);
    EXPECT_EQ(BytesToHex(record->cFrame, static_cast<size_t>(record->nFrameLen)), kRequest9010);
}

}  // namespace
}  // namespace dlt645test
