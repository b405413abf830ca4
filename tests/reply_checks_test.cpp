// The front part both decoders share: the frame tests in their fixed order,
// the rebuilt address, replies without data, the meter's error replies, the
// two confirmations only the item decoder reads (rate change 0x8C, password
// change 0x8F), the result presets, and replies the host cut short.
#include <gtest/gtest.h>

#include <dlt645/dlt645.h>

#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "meter_protocol.h"
#include "support/hex.h"
#include "support/record.h"
#include "support/reply.h"

namespace dlt645test {
namespace {

using dlt645::CMeterProtocol;

enum class Decoder { kItem, kBlock };

const char *DecoderName(Decoder decoder) {
    return decoder == Decoder::kItem ? "item decoder" : "block decoder";
}

// Runs one decoder on a frame already aligned at cFrame[0], as the reply
// entry leaves it, with the count given: the decoders' own length tests are
// reached only this way for a count that is not the frame's size.
int DecodeDirect(ReplyRecord &record, const std::vector<uint8_t> &frame, int32_t count,
                 Decoder decoder) {
    LoadReply(*record, frame);
    record->nFrameLen = count;
    return decoder == Decoder::kItem ? CMeterProtocol::DecodeItem(&*record)
                                     : CMeterProtocol::DecodeBlock(&*record);
}

int DecodeDirect(ReplyRecord &record, const std::vector<uint8_t> &frame, Decoder decoder) {
    return DecodeDirect(record, frame, static_cast<int32_t>(frame.size()), decoder);
}

// Both decoders, called directly, and the reply entry (exact count, and FE
// bytes in front with bytes after) on one frame, each on a fresh record.
// For a reply that passed the frame tests the front part is the same on
// every path, except that only the entry stores the control fields: `entry`
// tells the check which path it sees.
void OnEveryPath(const std::vector<uint8_t> &frame,
                 const std::function<void(ReplyRecord &, int, bool entry)> &check,
                 std::initializer_list<Decoder> decoders = {Decoder::kItem, Decoder::kBlock}) {
    for (Decoder decoder : decoders) {
        SCOPED_TRACE(DecoderName(decoder));
        ReplyRecord record;
        const int result = DecodeDirect(record, frame, decoder);
        check(record, result, false);
    }
    ForEachLayout(frame, nullptr,
                  [&](ReplyRecord &record, int result) { check(record, result, true); });
}

void ExpectControlFields(const PROTOCOL_PARAM &p, uint8_t control) {
    EXPECT_EQ(int{p.byDirection}, control & 0x80);
    EXPECT_EQ(int{p.byAbnormal}, control & 0x40);
    EXPECT_EQ(int{p.byFollowUp}, control & 0x20);
    EXPECT_EQ(int{p.byFunction}, control & 0x1F);
}

void ExpectControlFieldsKept(const PROTOCOL_PARAM &p) {
    const int fields[] = {p.byDirection, p.byAbnormal, p.byFollowUp, p.byFunction};
    for (int field : fields) EXPECT_EQ(field, int{kEarlierByte}) << "control field written";
}

// The reply entry stores the control fields; a decoder called directly reads
// the control byte but leaves the fields alone.
void ExpectControlFields(const PROTOCOL_PARAM &p, uint8_t control, bool entry) {
    if (entry) {
        ExpectControlFields(p, control);
    } else {
        ExpectControlFieldsKept(p);
    }
}

// cAddress as the guard filled it: 32 bytes of A5.
void ExpectAddressUntouched(const PROTOCOL_PARAM &p) {
    EXPECT_EQ(BytesToHex(reinterpret_cast<const uint8_t *>(p.cAddress), sizeof p.cAddress),
              BytesToHex(std::vector<uint8_t>(sizeof p.cAddress, kGuardByte)));
}

void ExpectMessageKept(const PROTOCOL_PARAM &p) {
    EXPECT_EQ(MessageOf(p), std::string(kEarlierMessage));
}

// Forward active energy 9010 (an item) and the energy block 901F, data
// 00 01 12 00: 68 01 00 00 00 00 00 68 81 06 43 C3 33 34 45 33 CS 16 with
// CS = 0x33D & FF = 3D; the block's DI0 52 in place of 43 makes it 4C.
const std::vector<uint8_t> kItemFrame =
    HexToBytes("68 01 00 00 00 00 00 68 81 06 43 C3 33 34 45 33 3D 16");
const std::vector<uint8_t> kBlockFrame =
    HexToBytes("68 01 00 00 00 00 00 68 81 06 52 C3 33 34 45 33 4C 16");

const std::vector<uint8_t> &FrameFor(Decoder decoder) {
    return decoder == Decoder::kItem ? kItemFrame : kBlockFrame;
}

// --- The frame tests, in their order ----------------------------------------

constexpr int32_t kWholeFrame = -1;

struct OrderCase {
    std::string name;
    std::function<void(std::vector<uint8_t> &)> spoil;
    int32_t count;        // nFrameLen as the decoder finds it; kWholeFrame: 18
    const char *refusal;  // nullptr: accepted
};
void PrintTo(const OrderCase &c, std::ostream *os) { *os << c.name; }

void SpoilStart(std::vector<uint8_t> &f) { f[0] = 0xFE; }
void SpoilSecondStart(std::vector<uint8_t> &f) { f[7] = 0x67; }
void SpoilSum(std::vector<uint8_t> &f) { f[16] = static_cast<uint8_t>(f[16] + 1); }
void SpoilAll(std::vector<uint8_t> &f) {
    SpoilStart(f);
    SpoilSecondStart(f);
    SpoilSum(f);
}

// Each row spoils the test it names and every test after it, so that only
// the order of the tests decides which text comes out.
const OrderCase kOrder[] = {
    {"CountBelowTwelve", SpoilAll, 11, kTooShort},
    {"CountZero", SpoilAll, 0, kTooShort},
    {"CountNegative", SpoilAll, -5, kTooShort},
    // L = 6 wants 18 bytes.
    {"CountTwelve", SpoilAll, 12, kLengthMismatch},
    {"CountOneShort", SpoilAll, 17, kLengthMismatch},
    {"CountOneOver", SpoilAll, 19, kLengthMismatch},
    {"FirstStartByte", SpoilAll, kWholeFrame, kNoStartByte},
    {"SecondStartByte",
     [](std::vector<uint8_t> &f) {
         SpoilSecondStart(f);
         SpoilSum(f);
     },
     kWholeFrame, kNoSecondStartByte},
    {"Checksum", SpoilSum, kWholeFrame, kChecksumWrong},
    // The end byte is not tested.
    {"EndByteNot16", [](std::vector<uint8_t> &f) { f[17] = 0x00; }, kWholeFrame, nullptr},
};

class ReplyFrameTests : public testing::TestWithParam<OrderCase> {};

TEST_P(ReplyFrameTests, RefuseInOrder) {
    const OrderCase &c = GetParam();
    for (Decoder decoder : {Decoder::kItem, Decoder::kBlock}) {
        SCOPED_TRACE(DecoderName(decoder));
        std::vector<uint8_t> frame = FrameFor(decoder);
        c.spoil(frame);
        ReplyRecord record;
        const int32_t count = c.count == kWholeFrame ? 18 : c.count;
        const int result = DecodeDirect(record, frame, count, decoder);
        EXPECT_EQ(record->wDataId, kEarlierDataId) << "the decoders never write wDataId";
        if (c.refusal == nullptr) {
            EXPECT_EQ(result, 1);
            ExpectAddress(*record, "000000000001");
            continue;
        }
        ExpectRefused(*record, result, c.refusal);
        // A refused frame changes nothing but the two arrays of the block
        // decoder, which it empties before its first test.
        ExpectResultFieldsKept(record);
        ExpectControlFieldsKept(*record);
        ExpectAddressUntouched(*record);
        if (decoder == Decoder::kItem) {
            ExpectArraysKept(*record);
        } else {
            ExpectArraysEmpty(*record);
        }
        EXPECT_EQ(BytesToHex(record->cFrame, frame.size()), BytesToHex(frame));
    }
}

INSTANTIATE_TEST_SUITE_P(ReplyOrder, ReplyFrameTests, testing::ValuesIn(kOrder), CaseName());

// The sum runs over positions 0 to 15 (0x68 to the last data byte): one of
// these bytes one up is refused, by the test that looks at that byte first.
// Position 9 is L: 7 + 12 = 19 is not the 18 bytes counted.
TEST(ReplyFrameTests, SumCoversEveryByteBeforeIt) {
    for (Decoder decoder : {Decoder::kItem, Decoder::kBlock}) {
        for (size_t at = 0; at < 18; ++at) {
            SCOPED_TRACE(testing::Message() << DecoderName(decoder) << ", position " << at);
            std::vector<uint8_t> frame = FrameFor(decoder);
            frame[at] = static_cast<uint8_t>(frame[at] + 1);
            ReplyRecord record;
            const int result = DecodeDirect(record, frame, decoder);
            if (at == 17) {
                EXPECT_EQ(result, 1) << "the end byte is not tested";
                continue;
            }
            const char *want = at == 0   ? kNoStartByte
                               : at == 7 ? kNoSecondStartByte
                               : at == 9 ? kLengthMismatch
                                         : kChecksumWrong;
            ExpectRefused(*record, result, want);
        }
    }
}

// Through the entry: the same tests after the move, for the item decoder
// (9010) and the block decoder (901F).
TEST(ReplyFrameTests, ThroughTheEntry) {
    for (Decoder decoder : {Decoder::kItem, Decoder::kBlock}) {
        SCOPED_TRACE(DecoderName(decoder));
        std::vector<uint8_t> second = FrameFor(decoder);
        second[7] = 0x00;
        FixChecksum(second);
        std::vector<uint8_t> data = FrameFor(decoder);
        data[13] = 0x35;  // 33 34 45 33 becomes 33 35 45 33, the sum stays
        std::vector<uint8_t> end = FrameFor(decoder);
        end[17] = 0xFE;
        const struct {
            const std::vector<uint8_t> &frame;
            const char *refusal;
        } rows[] = {{second, kNoSecondStartByte}, {data, kChecksumWrong}, {end, nullptr}};
        for (const auto &row : rows) {
            ForEachLayout(row.frame, nullptr, [&](ReplyRecord &record, int result) {
                if (row.refusal == nullptr) {
                    EXPECT_EQ(result, 1);
                    return;
                }
                ExpectRefused(*record, result, row.refusal);
                ExpectResultFieldsKept(record);
                ExpectAddressUntouched(*record);
                if (decoder == Decoder::kItem) {
                    ExpectArraysKept(*record);
                } else {
                    ExpectArraysEmpty(*record);
                }
            });
        }
    }
}

// --- The address ------------------------------------------------------------

struct AddressCase {
    std::vector<uint8_t> bytes;  // A0 .. A5 as at positions 1 to 6
    std::string digits;          // A5 .. A0, two upper-case digits each
};

const AddressCase kAddresses[] = {
    {{0x78, 0x56, 0x34, 0x12, 0x00, 0x00}, "000012345678"},
    {{0xAB, 0xCD, 0xEF, 0x01, 0x23, 0x45}, "452301EFCDAB"},
    {{0x01, 0x00, 0x00, 0x00, 0x00, 0x00}, "000000000001"},
    {{0x99, 0x99, 0x99, 0x99, 0x99, 0x99}, "999999999999"},
    {{0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA}, "AAAAAAAAAAAA"},
    {{0x0F, 0xF0, 0x00, 0xFF, 0x10, 0x01}, "0110FF00F00F"},
};

// cAddress held 32 bytes of A5; afterwards the 12 digits and 20 zero bytes,
// for an item, a block and a reply without data alike.
TEST(ReplyAddress, RebuiltFromTheFrame) {
    for (const AddressCase &c : kAddresses) {
        SCOPED_TRACE(c.digits);
        const std::vector<uint8_t> frames[] = {
            ReplyFrame(0x81, {0x10, 0x90, 0x00, 0x01, 0x12, 0x00}, c.bytes),
            ReplyFrame(0x81, {0x1F, 0x90, 0x00, 0x01, 0x12, 0x00}, c.bytes),
            ReplyFrame(0x84, {}, c.bytes),
        };
        for (const std::vector<uint8_t> &frame : frames) {
            OnEveryPath(frame, [&](ReplyRecord &record, int result, bool) {
                EXPECT_EQ(result, 1);
                ExpectAddress(*record, c.digits);
            });
        }
    }
}

// --- Replies without data ---------------------------------------------------

// The confirmations of a write (0x84), an address write (0x8A), a demand
// reset (0x90) and the extension commands: accepted, with only the address,
// the control fields and the emptied arrays changed; no presets.
TEST(ReplyWithoutData, AcceptedWithoutPresets) {
    for (uint8_t control : {0x84, 0x8A, 0x90, 0x95, 0x96, 0xA4, 0x81}) {
        SCOPED_TRACE(testing::Message() << "control " << std::hex << int{control});
        OnEveryPath(ReplyFrame(control, {}), [&](ReplyRecord &record, int result, bool entry) {
            EXPECT_EQ(result, 1);
            ExpectAddress(*record, "000000000001");
            ExpectControlFields(*record, control, entry);
            ExpectResultFieldsKept(record);
            ExpectMessageKept(*record);
            ExpectArraysEmpty(*record);
        });
    }
}

// A reply flagged abnormal that carries no data is refused as an error reply
// with an unknown error byte; nothing is preset.
TEST(ReplyWithoutData, AbnormalIsRefused) {
    for (uint8_t control : {0xC1, 0xC4, 0xCA, 0xE4, 0xD0}) {
        SCOPED_TRACE(testing::Message() << "control " << std::hex << int{control});
        OnEveryPath(ReplyFrame(control, {}), [&](ReplyRecord &record, int result, bool entry) {
            ExpectRefused(*record, result, kErrUnknown);
            ExpectAddress(*record, "000000000001");
            ExpectControlFields(*record, control, entry);
            ExpectResultFieldsKept(record);
            ExpectArraysEmpty(*record);
        });
    }
}

// --- Error replies: bit 0x40 and one data byte ------------------------------

struct ErrorCase {
    uint8_t error;  // the error byte less 0x33
    const char *text;
};

const ErrorCase kErrors[] = {
    {0x01, kErrIllegalData}, {0x02, kErrIdentifier}, {0x04, kErrPassword},
    {0x10, kErrYearZones},   {0x20, kErrDaySegments}, {0x40, kErrTariffs},
    // D3 and D7 are reserved, more than one bit is no single error; 0xFF,
    // 0x0F and 0xF0 read as a block DI0 and reach the block decoder.
    {0x00, kErrUnknown},     {0x08, kErrUnknown},     {0x80, kErrUnknown},
    {0x03, kErrUnknown},     {0x05, kErrUnknown},     {0x41, kErrUnknown},
    {0x0F, kErrUnknown},     {0xF0, kErrUnknown},     {0xFF, kErrUnknown},
};

TEST(ReplyErrors, ErrorByteSelectsTheText) {
    for (const ErrorCase &c : kErrors) {
        for (uint8_t control : {0xC1, 0xC4, 0xE1}) {
            SCOPED_TRACE(testing::Message() << "error byte " << std::hex << int{c.error}
                                            << ", control " << int{control});
            OnEveryPath(ReplyFrame(control, {c.error}),
                        [&](ReplyRecord &record, int result, bool entry) {
                ExpectRefused(*record, result, c.text);
                ExpectAddress(*record, "000000000001");
                ExpectControlFields(*record, control, entry);
                ExpectResultFieldsKept(record);
                ExpectArraysEmpty(*record);
            });
        }
    }
}

// One data byte without bit 0x40 is no error reply; it is refused after the
// presets, as an item without data (see the item tests).
TEST(ReplyErrors, OneByteWithoutAbnormalBitIsNoErrorReply) {
    ForEachLayout(ReplyFrame(0x81, {0x04}), nullptr, [](ReplyRecord &record, int result) {
        ExpectRefused(*record, result, kNoItemData);
        EXPECT_EQ(record->nValue, -1);
        EXPECT_EQ(record->dValue, -1.0);
    });
}

// --- Rate-change confirmation, control byte 0x8C -----------------------------

struct RateCase {
    uint8_t code;         // data byte less 0x33
    int32_t rate;         // nValue afterwards
    const char *refusal;  // nullptr: accepted
};

const RateCase kRates[] = {
    {0x02, 300, nullptr},
    {0x04, 600, nullptr},
    {0x08, 1200, nullptr},  // the code the rate-change request sends for 1200
    {0x10, 2400, nullptr},
    {0x20, 4800, nullptr},
    {0x40, 9600, nullptr},
    {0xFF, kEarlierValue, kRateRefused},
    {0x00, kEarlierValue, kRateUnknown},
    {0x01, kEarlierValue, kRateUnknown},
    {0x03, kEarlierValue, kRateUnknown},
    {0x06, kEarlierValue, kRateUnknown},
    {0x80, kEarlierValue, kRateUnknown},
    {0xFE, kEarlierValue, kRateUnknown},
};

// Accepted or refused, the confirmation rebuilds the address and empties
// the arrays, and writes no presets: only nValue of an accepted one changes.
TEST(ReplyRateConfirmation, CodeGivesTheRate) {
    for (const RateCase &c : kRates) {
        for (bool more : {false, true}) {
            SCOPED_TRACE(testing::Message() << "code " << std::hex << int{c.code}
                                            << (more ? ", one byte more" : ""));
            std::vector<uint8_t> data = {c.code};
            if (more) data.push_back(0x40);
            ForEachLayout(ReplyFrame(0x8C, data), nullptr, [&](ReplyRecord &record, int result) {
                if (c.refusal == nullptr) {
                    EXPECT_EQ(result, 1);
                    ExpectMessageKept(*record);
                } else {
                    ExpectRefused(*record, result, c.refusal);
                }
                EXPECT_EQ(record->nValue, c.rate);
                EXPECT_EQ(record->wDataId, 0xFC0C);
                ExpectAddress(*record, "000000000001");
                ExpectArraysEmpty(*record);
                ExpectControlFields(*record, 0x8C);
                record->nValue = kEarlierValue;  // the rest as before
                ExpectResultFieldsKept(record);
            });
        }
    }
}

// 68 01 00 00 00 00 00 68 8C 01 43 CS 16: code 10 is 2400; sum
// 68+01+68+8C+01+43 = 0x1A1, CS = A1.
TEST(ReplyRateConfirmation, HandWorkedFrame) {
    ForEachLayout(HexToBytes("68 01 00 00 00 00 00 68 8C 01 43 A1 16"), nullptr,
                  [](ReplyRecord &record, int result) {
                      EXPECT_EQ(result, 1);
                      EXPECT_EQ(record->nValue, 2400);
                  });
}

// Without a data byte there is no rate to read: the checksum would be read
// as the code.
TEST(ReplyRateConfirmation, WithoutDataIsRefused) {
    ForEachLayout(ReplyFrame(0x8C, {}), nullptr, [](ReplyRecord &record, int result) {
        ExpectRefused(*record, result, kLengthMismatch);
        ExpectAddress(*record, "000000000001");
        ExpectArraysEmpty(*record);
        ExpectResultFieldsKept(record);
    });
}

// --- Password-change confirmation, control byte 0x8F -------------------------

struct PasswordCase {
    std::vector<uint8_t> data;  // the bytes at positions 10 .. less 0x33
    std::string password;       // the eight characters of cPassword
};

// Position 13 first, high digit first: the bytes 78 56 34 12 of a request
// built from the new password 12345678 read back as that text.
const PasswordCase kPasswords[] = {
    {{0x78, 0x56, 0x34, 0x12}, "12345678"},
    {{0xEF, 0xCD, 0xAB, 0x09}, "09ABCDEF"},
    {{0x00, 0x00, 0x00, 0x00}, "00000000"},
    {{0xFF, 0xFF, 0xFF, 0xFF}, "FFFFFFFF"},
    {{0x10, 0x32, 0x54, 0x76}, "76543210"},
    // A fifth byte is not read.
    {{0x78, 0x56, 0x34, 0x12, 0x99}, "12345678"},
    // The first byte would read as the block DI0 1F: still a confirmation.
    {{0x1F, 0x90, 0x00, 0x00}, "0000901F"},
};

// cPassword held 0211111122222222 (16 bytes, no NUL): the eight characters,
// a NUL as the ninth byte, and the last seven bytes as they were.
TEST(ReplyPasswordConfirmation, NewPasswordText) {
    for (const PasswordCase &c : kPasswords) {
        SCOPED_TRACE(c.password);
        ForEachLayout(ReplyFrame(0x8F, c.data), nullptr, [&](ReplyRecord &record, int result) {
            EXPECT_EQ(result, 1);
            const std::string want = c.password + std::string(1, '\0') + "2222222";
            EXPECT_EQ(std::string(record->cPassword, sizeof record->cPassword), want);
            EXPECT_EQ(record->wDataId, 0xFC0F);
            ExpectAddress(*record, "000000000001");
            ExpectArraysEmpty(*record);
            ExpectResultFieldsKept(record);
            ExpectMessageKept(*record);
            ExpectControlFields(*record, 0x8F);
        });
    }
}

// 68 01 00 00 00 00 00 68 8F 04 AB 89 67 45 CS 16 (12 34 56 78 on the wire
// as 45 67 89 AB, lowest first): sum 68+01+68+8F+04 = 0x164, + AB+89+67+45
// = 0x2E0, CS = 44. The new password is 12345678.
TEST(ReplyPasswordConfirmation, HandWorkedFrame) {
    ForEachLayout(HexToBytes("68 01 00 00 00 00 00 68 8F 04 AB 89 67 45 44 16"), nullptr,
                  [](ReplyRecord &record, int result) {
                      EXPECT_EQ(result, 1);
                      EXPECT_EQ(std::string(record->cPassword, 9), std::string("12345678", 9));
                  });
}

// Fewer than four data bytes would put the checksum, the end byte or stale
// buffer bytes into the password: refused, cPassword and nValue as before.
TEST(ReplyPasswordConfirmation, FewerThanFourBytesAreRefused) {
    for (size_t size = 0; size < 4; ++size) {
        SCOPED_TRACE(testing::Message() << size << " data bytes");
        const std::vector<uint8_t> data(size, 0x12);
        ForEachLayout(ReplyFrame(0x8F, data), nullptr, [](ReplyRecord &record, int result) {
            ExpectRefused(*record, result, kLengthMismatch);
            EXPECT_EQ(std::string(record->cPassword, sizeof record->cPassword),
                      std::string(kEarlierPassword, sizeof record->cPassword));
            ExpectAddress(*record, "000000000001");
            ExpectArraysEmpty(*record);
            ExpectResultFieldsKept(record);
        });
    }
}

// The confirmations end before the decoder stores the control fields: run
// directly, the item decoder leaves them as they were. A confirmation with a
// wrong sum is refused before anything is read.
TEST(ReplyConfirmations, ReadOnlyWhatTheyCarry) {
    const std::vector<uint8_t> rate = ReplyFrame(0x8C, {0x10});
    const std::vector<uint8_t> password = ReplyFrame(0x8F, {0x78, 0x56, 0x34, 0x12});
    {
        ReplyRecord record;
        EXPECT_EQ(DecodeDirect(record, rate, Decoder::kItem), 1);
        EXPECT_EQ(record->nValue, 2400);
        ExpectControlFieldsKept(*record);
    }
    {
        ReplyRecord record;
        EXPECT_EQ(DecodeDirect(record, password, Decoder::kItem), 1);
        EXPECT_EQ(std::string(record->cPassword, 8), "12345678");
        ExpectControlFieldsKept(*record);
    }
    for (const std::vector<uint8_t> *frame : {&rate, &password}) {
        ForEachLayout(WithBadChecksum(*frame), nullptr, [](ReplyRecord &record, int result) {
            ExpectRefused(*record, result, kChecksumWrong);
            ExpectResultFieldsKept(record);
            ExpectArraysKept(*record);
            ExpectAddressUntouched(*record);
        });
    }
}

// --- Presets ----------------------------------------------------------------

// An identifier that no row names (D000, class 0 and E) is accepted with the
// presets over every earlier value; the DI fields take the reply's
// identifier, the earlier nErrCode stays (the guard checks it).
TEST(ReplyPresets, UnknownIdentifierKeepsThePresets) {
    for (uint16_t di : {0xD000, 0x0010, 0xE123, 0x8010}) {
        SCOPED_TRACE(testing::Message() << std::hex << di);
        OnEveryPath(ItemReply(di, "12 34 56 78"), [&](ReplyRecord &record, int result, bool entry) {
            EXPECT_EQ(result, 1);
            Decoded().ExpectIn(*record, di);
            ExpectAddress(*record, "000000000001");
            ExpectControlFields(*record, 0x81, entry);
        }, {Decoder::kItem});
    }
}

// --- Replies cut short ------------------------------------------------------

struct CutCase {
    std::string name;
    std::vector<uint8_t> frame;
    uint16_t data_id;  // wDataId the entry sets all the same
    Decoder decoder;
};
void PrintTo(const CutCase &c, std::ostream *os) { *os << c.name; }

// 84 without data: CS = 68+01+68+84+00 = 0x155 → 55, read as DI0 55 - 33 =
// 22 and the end byte as DI1 16 - 33 = E3. C1 01 35: CS C8, DI1 C8 - 33 = 95.
const CutCase kCuts[] = {
    {"Block901F", kBlockFrame, 0x901F, Decoder::kBlock},
    {"RateConfirmation", ReplyFrame(0x8C, {0x10}), 0xFC0C, Decoder::kItem},
    {"PasswordConfirmation", ReplyFrame(0x8F, {0x78, 0x56, 0x34, 0x12}), 0xFC0F, Decoder::kItem},
    {"ErrorReply", ReplyFrame(0xC1, {0x02}), 0x9502, Decoder::kItem},
    {"WriteConfirmation", ReplyFrame(0x84, {}), 0xE322, Decoder::kItem},
};

class ReplyCutShort : public testing::TestWithParam<CutCase> {};

// The whole frame lies in cFrame behind four FE bytes, but the host counted
// fewer bytes: what lies past the count is stale and must not complete the
// frame. nFrameLen becomes the count less the four FE bytes; the routing runs
// as for a whole reply. The guard checks that only the counted bytes moved.
TEST_P(ReplyCutShort, RefusedNotCompleted) {
    const CutCase &c = GetParam();
    const std::vector<uint8_t> bytes = Received(c.frame, Layout::kWakeUp);
    const auto size = static_cast<int32_t>(c.frame.size());
    for (int32_t kept : {size - 1, 12, 11, 1}) {
        if (kept >= size) continue;
        SCOPED_TRACE(testing::Message() << kept << " of " << size << " bytes counted");
        ReplyRecord record;
        record->byReadFlag = 0x37;
        const int result = record.Receive(bytes, 4 + kept);
        ExpectRefused(*record, result, kept < 12 ? kTooShort : kLengthMismatch);
        EXPECT_EQ(record->nFrameLen, kept);
        if (kept >= 12) {
            // Positions 8, 10 and 11 were counted. Below 12 the entry reads
            // what lay there before the move, and so may pick either decoder.
            EXPECT_EQ(record->wDataId, c.data_id);
            const uint8_t control = c.frame[8];
            ExpectControlFields(*record, control);
            const int flag = (control & 0x03) != 0 ? 1 : (control & 0x04) != 0 ? 0 : 0x37;
            EXPECT_EQ(int{record->byReadFlag}, flag);
            if (c.decoder == Decoder::kItem) {
                ExpectArraysKept(*record);
            } else {
                ExpectArraysEmpty(*record);
            }
        }
        ExpectResultFieldsKept(record);
        ExpectAddressUntouched(*record);
    }
}

INSTANTIATE_TEST_SUITE_P(ReplyCut, ReplyCutShort, testing::ValuesIn(kCuts), CaseName());

}  // namespace
}  // namespace dlt645test
