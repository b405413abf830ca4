// The test frames themselves: the builder that every reply test, benchmark
// and fuzz harness takes its frames from gives the bytes worked out by hand,
// and the reserved-region fill shows every write into the regions and
// touches nothing else.
#include <gtest/gtest.h>

#include <dlt645/dlt645.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "frames/frame.h"
#include "frames/regions.h"
#include "support/hex.h"
#include "support/record.h"

namespace dlt645test {
namespace {

struct BuiltCase {
    std::string name;
    std::vector<uint8_t> built;
    std::string bytes;  // worked out by hand
};
void PrintTo(const BuiltCase &c, std::ostream *os) { *os << c.name; }

// 255 data bytes CD, each CD + 33 = 00 on the wire: the sum is that of the
// header alone, 68+01+68+81+FF = 0x251 → 51.
std::string LongestReply() {
    std::string bytes = "68 01 00 00 00 00 00 68 81 FF";
    for (int i = 0; i < 255; ++i) bytes += " 00";
    return bytes + " 51 16";
}

std::vector<uint8_t> WithFixedChecksum(const std::string &hex) {
    std::vector<uint8_t> frame = HexToBytes(hex);
    FixChecksum(frame);
    return frame;
}

// clang-format off
const BuiltCase kBuilt[] = {
    // 9010, data 00 01 12 00: 10 90 00 01 12 00 + 33 → 43 C3 33 34 45 33;
    // 68+01+68+81+06+43+C3+33+34+45+33 = 0x33D → 3D.
    {"ReadReply9010", ReadReply(0x9010, {0x00, 0x01, 0x12, 0x00}),
     "68 01 00 00 00 00 00 68 81 06 43 C3 33 34 45 33 3D 16"},
    // The same from its parts, the address given as its first byte only.
    {"ShortAddressGetsZeros",
     Frame({0x01}, 0x81, WithIdentifier(0x9010, {0x00, 0x01, 0x12, 0x00})),
     "68 01 00 00 00 00 00 68 81 06 43 C3 33 34 45 33 3D 16"},
    // 68+01+68+01+02+43+C3 = 0x1DA → DA, four FE in front.
    {"ReadRequest9010", RequestWithWakeUp(kMeterOne, 0x01, WithIdentifier(0x9010, {})),
     "FE FE FE FE 68 01 00 00 00 00 00 68 01 02 43 C3 DA 16"},
    // FF + 33 wraps to 32; C3 + 33 = F6; 68+01+68+01+02+32+F6 = 0x1FC → FC.
    {"DataByteWraps", RequestWithWakeUp(kMeterOne, 0x01, WithIdentifier(0xC3FF, {})),
     "FE FE FE FE 68 01 00 00 00 00 00 68 01 02 32 F6 FC 16"},
    // Error reply: 02 + 33 = 35; 68+01+68+C1+01+35 = 0x1C8 → C8.
    {"ErrorReply", ReplyFrame(0xC1, {0x02}), "68 01 00 00 00 00 00 68 C1 01 35 C8 16"},
    // No data: 68+01+68+84+00 = 0x155 → 55.
    {"WithoutData", ReplyFrame(0x84, {}), "68 01 00 00 00 00 00 68 84 00 55 16"},
    // Broadcast time 2009-07-15 23:45:30 to 99..99: 30 45 23 15 07 09 + 33
    // → 63 78 56 48 3A 3C; 68+6x99+68+08+06 + the data = 0x563 → 63.
    {"OtherAddress",
     Frame({0x99, 0x99, 0x99, 0x99, 0x99, 0x99}, 0x08, {0x30, 0x45, 0x23, 0x15, 0x07, 0x09}),
     "68 99 99 99 99 99 99 68 08 06 63 78 56 48 3A 3C 63 16"},
    {"LongestReply", ReplyFrame(0x81, std::vector<uint8_t>(255, 0xCD)), LongestReply()},
    // The sum one up: 3E for 3D; and FixChecksum puts 3D back.
    {"BadChecksum", WithBadChecksum(ReadReply(0x9010, {0x00, 0x01, 0x12, 0x00})),
     "68 01 00 00 00 00 00 68 81 06 43 C3 33 34 45 33 3E 16"},
    {"FixedChecksum", WithFixedChecksum("68 01 00 00 00 00 00 68 81 06 43 C3 33 34 45 33 00 16"),
     "68 01 00 00 00 00 00 68 81 06 43 C3 33 34 45 33 3D 16"},
};
// clang-format on

class TestFrameBuilder : public testing::TestWithParam<BuiltCase> {};

TEST_P(TestFrameBuilder, GivesTheHandWorkedBytes) {
    EXPECT_EQ(BytesToHex(GetParam().built), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(Frames, TestFrameBuilder, testing::ValuesIn(kBuilt), CaseName());

// The fill changes the reserved regions only, with no NUL and no ASCII byte
// (so no digit) in them, and no two neighbouring bytes alike.
TEST(TestReservedRegions, FillTouchesOnlyTheRegions) {
    auto zero = std::make_unique<PROTOCOL_PARAM>();
    auto filled = std::make_unique<PROTOCOL_PARAM>();
    FillReserved(*filled);
    EXPECT_EQ(ReservedChange(*filled), "");
    auto *was = reinterpret_cast<const uint8_t *>(zero.get());
    auto *now = reinterpret_cast<const uint8_t *>(filled.get());
    std::vector<bool> reserved(sizeof(PROTOCOL_PARAM), false);
    for (const Region &r : kReservedRegions) {
        for (size_t i = 0; i < r.size; ++i) {
            reserved[r.offset + i] = true;
            EXPECT_GE(now[r.offset + i], 0x80) << r.name << " byte " << i;
            if (i > 0) {
                EXPECT_NE(now[r.offset + i], now[r.offset + i - 1]) << r.name << " byte " << i;
            }
        }
    }
    for (size_t at = 0; at < sizeof(PROTOCOL_PARAM); ++at) {
        if (!reserved[at]) {
            EXPECT_EQ(now[at], was[at]) << "record byte " << at;
        }
    }
}

// A change at any byte of any region is reported with its region and place.
TEST(TestReservedRegions, EveryChangedByteIsNamed) {
    for (const Region &r : kReservedRegions) {
        for (size_t i = 0; i < r.size; ++i) {
            auto record = std::make_unique<PROTOCOL_PARAM>();
            FillReserved(*record);
            auto *bytes = reinterpret_cast<uint8_t *>(record.get());
            bytes[r.offset + i] = static_cast<uint8_t>(bytes[r.offset + i] ^ 0x01);
            EXPECT_EQ(ReservedChange(*record),
                      std::string(r.name) + " changed at byte " + std::to_string(i));
        }
    }
}

}  // namespace
}  // namespace dlt645test
