// The digit helpers every frame is made of: ToBcd's signed-byte rule,
// HexChar, and hexadecimal text to bytes, lowest pair first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "meter_protocol.h"

namespace {

using dlt645::CMeterProtocol;

TEST(ToBcd, PacksDecimalPairsAndFollowsTheSignedByteRule) {
    struct Case {
        int32_t in;
        uint8_t out;
    };
    // q = v / 10 truncated, r = v - 10q, ((16q) & 0xFF) | (r & 0x0F), v the low byte as int8.
    const Case cases[] = {
        {0, 0x00},   {9, 0x09},    {10, 0x10},   {59, 0x59},  {99, 0x99},
        {100, 0xA0},  // q 10 -> 0xA0
        {127, 0xC7},  // q 12 -> 0xC0, r 7
        {-1, 0x0F},   // q 0, r -1 -> 0x0F
        {-5, 0x0B},   {-40, 0xC0},  // q -4 -> -64 & 0xFF = 0xC0
        {-128, 0x48},  // q -12 -> -192 & 0xFF = 0x40, r -8 -> 0x08
        {2008, 0xC0},  // low byte 0xD8 = -40
        {256 + 59, 0x59},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(CMeterProtocol::ToBcd(c.in), c.out) << c.in;
    }
}

TEST(HexChar, TakesTheLowFourBitsOnly) {
    EXPECT_EQ(CMeterProtocol::HexChar(0x00), '0');
    EXPECT_EQ(CMeterProtocol::HexChar(0x09), '9');
    EXPECT_EQ(CMeterProtocol::HexChar(0x0A), 'A');
    EXPECT_EQ(CMeterProtocol::HexChar(0x0F), 'F');
    EXPECT_EQ(CMeterProtocol::HexChar(0xF3), '3');
    EXPECT_EQ(CMeterProtocol::HexChar(0xAB >> 4), 'A');
}

TEST(HexTextToBytes, GivesTheGroupsLowestFirst) {
    struct Case {
        const char *text;
        size_t n;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"123456789012", 6, {0x12, 0x90, 0x78, 0x56, 0x34, 0x12}},
        {"AAAAAAAAAAAA", 6, {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA}},
        {"abcdef01", 4, {0x01, 0xEF, 0xCD, 0xAB}},  // either case
        {"12000000", 4, {0x00, 0x00, 0x00, 0x12}},
        {"001200", 3, {0x00, 0x12, 0x00}},
        {"123456789", 4, {0x89, 0x56, 0x34, 0x12}},  // last group 789 keeps 89
        {"15", 1, {0x15}},
        {"115", 1, {0x15}},  // one group: the value of its last two digits
        {"7", 1, {0x07}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<uint8_t> out(c.n, 0xEE);
        CMeterProtocol::HexTextToBytes(c.text, c.n, out.data());
        EXPECT_EQ(out, c.bytes);
    }
}

}  // namespace
