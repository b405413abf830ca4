// Replies that cannot be identified: nothing received, fewer than 12 bytes
// counted from the first 0x68, or no 0x68 in cFrame at all. The entry refuses
// them without touching wDataId, byReadFlag or the control fields, so a host
// that retries sends the request it sent before. From 12 counted bytes on the
// reply is identified as usual.
#include <gtest/gtest.h>

#include <dlt645/dlt645.h>

#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "support/gbk.h"
#include "support/hex.h"

namespace {

using dlt645test::BytesToHex;
using dlt645test::Gbk;
using dlt645test::HexToBytes;

// A record as a host leaves it after sending a request: the fields the entry
// set (family, control and DI fields, identifier), one list element each, and
// then the received bytes.
struct Received {
    const char *name;
    std::string bytes;   // copied to cFrame[0..]; the rest of cFrame as the setup left it
    int32_t count;       // nFrameLen
    bool no_start_byte;  // cFrame cleared of every 0x68 before the bytes arrive
    const char *refusal; // UTF-8; nullptr: accepted
    bool identified;     // wDataId, byReadFlag, control fields from the frame
    uint16_t data_id;    // when identified
    uint8_t read_flag;   // when identified
    uint8_t control;     // when identified
};

constexpr char kTooShort[] = "长度不足！？";
constexpr char kLengthMismatch[] = "长度不对应！？";
constexpr char kNoStartByte[] = "帧起始符不对！？";

// The request before: a write of C011 to meter 123456789012.
// 68 12 90 78 56 34 12 68 04 09 44 F3 89 67 45 35 33 33 45 DF 16 behind FE FE FE FE.
std::unique_ptr<PROTOCOL_PARAM> AfterWriteRequest() {
    auto p = std::make_unique<PROTOCOL_PARAM>();
    p->wDataId = 0xC011;
    std::strcpy(p->cAddress, "123456789012");
    std::strcpy(p->cPassword, "02123456");
    p->byReadFlag = 0;
    p->nHour = 12;
    p->nMinute = 0;
    p->nSecond = 0;
    EXPECT_EQ(Param2Protocol(p.get()), 1);
    dlt645_strings_add(&p->aString, "kept");
    dlt645_dwords_add(&p->aDWord, 7);
    return p;
}

const Received kCases[] = {
    // nFrameLen 0: the first 0x68 (the request's, at 4) lies beyond the count.
    {"NothingReceived", "", 0, false, kTooShort, false, 0, 0, 0},
    {"ElevenBytes", "68 01 00 00 00 00 00 68 81 06 43", 11, false, kTooShort, false, 0, 0, 0},
    {"ElevenBytesBehindWakeUp", "FE FE 68 01 00 00 00 00 00 68 81 06 43", 13, false, kTooShort,
     false, 0, 0, 0},
    // No 0x68 anywhere in the 2048 bytes.
    {"NoStartByte", "FE FE FE FE 01 02 03", 7, true, kNoStartByte, false, 0, 0, 0},
    // 12 of the 18 bytes of a 9010 reply: identified, refused as cut short.
    {"TwelveOfALongerReply", "68 01 00 00 00 00 00 68 81 06 43 C3", 12, false, kLengthMismatch,
     true, 0x9010, 1, 0x81},
    // A write confirmation: 68 01 00 00 00 00 00 68 84 00 CS 16 with
    // CS = 68+01+68+84 = 0x155 → 55. Its identifier is formed from the
    // bytes after L: DI0 55-33 = 22, DI1 16-33 = E3.
    {"TwelveByteConfirmation", "68 01 00 00 00 00 00 68 84 00 55 16", 12, false, nullptr, true,
     0xE322, 0, 0x84},
};

void PrintTo(const Received &c, std::ostream *os) { *os << c.name; }

class ReplyUnidentified : public testing::TestWithParam<Received> {};

TEST_P(ReplyUnidentified, KeepsTheRequestFields) {
    const Received &c = GetParam();
    auto p = AfterWriteRequest();
    if (c.no_start_byte) std::memset(p->cFrame, 0, sizeof p->cFrame);
    const std::vector<uint8_t> bytes = HexToBytes(c.bytes);
    if (!bytes.empty()) std::memcpy(p->cFrame, bytes.data(), bytes.size());
    p->nFrameLen = c.count;
    const uint8_t di_before[] = {p->byDi1High, p->byDi1Mid, p->byDi1Low, p->byDi0High,
                                 p->byDi0Low};

    const int result = Protocol2Param(p.get());

    if (c.refusal != nullptr) {
        EXPECT_EQ(result, 0);
        EXPECT_EQ(p->nErrCode, -77);
        EXPECT_EQ(std::string(p->cMessage), Gbk(c.refusal));
    } else {
        EXPECT_EQ(result, 1);
    }
    if (c.identified) {
        EXPECT_EQ(p->wDataId, c.data_id);
        EXPECT_EQ(int{p->byReadFlag}, c.read_flag);
        EXPECT_EQ(int{p->byDirection}, c.control & 0x80);
        EXPECT_EQ(int{p->byAbnormal}, c.control & 0x40);
        EXPECT_EQ(int{p->byFollowUp}, c.control & 0x20);
        EXPECT_EQ(int{p->byFunction}, c.control & 0x1F);
        return;
    }
    // The request's fields: write family, control code 4, identifier C011.
    EXPECT_EQ(p->wDataId, 0xC011);
    EXPECT_EQ(int{p->byReadFlag}, 0);
    EXPECT_EQ(int{p->byDirection}, 0);
    EXPECT_EQ(int{p->byAbnormal}, 0);
    EXPECT_EQ(int{p->byFollowUp}, 0);
    EXPECT_EQ(int{p->byFunction}, 0x04);
    const uint8_t di_after[] = {p->byDi1High, p->byDi1Mid, p->byDi1Low, p->byDi0High,
                                p->byDi0Low};
    EXPECT_EQ(BytesToHex(di_after, 5), BytesToHex(di_before, 5));
    // The item decoder refused before it emptied the lists.
    ASSERT_EQ(dlt645_strings_size(&p->aString), 1);
    EXPECT_STREQ(dlt645_strings_get(&p->aString, 0), "kept");
    ASSERT_EQ(dlt645_dwords_size(&p->aDWord), 1);
    EXPECT_EQ(dlt645_dwords_get(&p->aDWord, 0), 7u);
    dlt645_record_clear(p.get());
}

INSTANTIATE_TEST_SUITE_P(Replies, ReplyUnidentified, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Received> &info) {
                             return std::string(info.param.name);
                         });

std::string FrameOf(const PROTOCOL_PARAM &p) {
    return BytesToHex(p.cFrame, static_cast<size_t>(p.nFrameLen));
}

// Request, nothing received, the same request again: the second frame is the
// first. Before, position 8 of cFrame (an address byte of the request) was
// taken for the reply's control byte.
TEST(ReplyUnidentified, WriteRetriedAfterSilenceIsTheSameWrite) {
    auto p = AfterWriteRequest();
    const std::string sent = FrameOf(*p);
    EXPECT_EQ(sent, "FE FE FE FE 68 12 90 78 56 34 12 68 04 09 44 F3 89 67 45 35 33 33 45 DF 16");
    p->nFrameLen = 0;
    EXPECT_EQ(Protocol2Param(p.get()), 0);
    ASSERT_EQ(Param2Protocol(p.get()), 1);
    EXPECT_EQ(FrameOf(*p), sent);
    dlt645_record_clear(p.get());
}

TEST(ReplyUnidentified, ReadRetriedAfterSilenceIsTheSameRead) {
    PROTOCOL_PARAM p{};
    p.wDataId = 0x9010;
    std::strcpy(p.cAddress, "000004000001");
    p.byReadFlag = 1;
    ASSERT_EQ(Param2Protocol(&p), 1);
    // 68 01 00 00 04 00 00 68 01 02 43 C3, sum 0x2DE → DE
    const std::string sent = FrameOf(p);
    EXPECT_EQ(sent, "FE FE FE FE 68 01 00 00 04 00 00 68 01 02 43 C3 DE 16");
    p.nFrameLen = 0;
    EXPECT_EQ(Protocol2Param(&p), 0);
    ASSERT_EQ(Param2Protocol(&p), 1);
    EXPECT_EQ(FrameOf(p), sent);
    dlt645_record_clear(&p);
}

}  // namespace
