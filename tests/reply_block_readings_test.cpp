// Two readings of the block decoders that could be taken either way, pinned:
// the count scans of B31F, B32F and B61F work on field texts, in which a digit
// "B" reads as "0"; and a B63F power field of which only one byte arrived
// gives its two digits and the point.
#include <gtest/gtest.h>

#include <dlt645/dlt645.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "support/hex.h"

namespace {

using dlt645test::HexToBytes;

struct BlockCase {
    const char *name;
    const char *frame;  // a reply from meter 000000000001, control 81
    std::vector<uint32_t> dwords;
    std::vector<std::string> strings;
};

const BlockCase kCases[] = {
    // B31F, one 2-byte count: bytes 1B 00 (lowest first) read as the field
    // "001B", "B" as "0": "0010" is 10, printed "%04d". With "B" kept the
    // scan would stop at it and read 1.
    // 68 01 00 00 00 00 00 68 81 04, 1F B3 1B 00 + 33, sum 0x30F → 0F
    {"CountB31F", "68 01 00 00 00 00 00 68 81 04 52 E6 4E 33 0F 16", {10}, {"0010"}},
    // B32F, one 3-byte time: 2B 01 00 → "00012B" → "000120" = 120 minutes.
    {"TimeB32F", "68 01 00 00 00 00 00 68 81 05 62 E6 5E 34 33 64 16", {120}, {"000120"}},
    // B61F, one 2-byte voltage: 2B 02 → "022B" → "0220" = 220 V.
    {"VoltageB61F", "68 01 00 00 00 00 00 68 81 04 52 E9 5E 35 24 16", {220}, {"0220"}},
    // B63F with 13 data bytes: four powers 56 34 12 → "12.3456", then one byte
    // 12 of the 2-byte field at 12: "12" and the point after its two digits.
    {"PowerFieldOneByteB63F",
     "68 01 00 00 00 00 00 68 81 0F 72 E9 89 67 45 89 67 45 89 67 45 89 67 45 45 D5 16",
     {},
     {"12.3456", "12.3456", "12.3456", "12.3456", "12."}},
    // 15 data bytes: the field at 12 whole (78 56 → "56.78"), one byte of the
    // field at 14 (34 → "34.").
    {"SecondPowerFieldOneByteB63F",
     "68 01 00 00 00 00 00 68 81 11 72 E9 89 67 45 89 67 45 89 67 45 89 67 45 AB 89 67 2D 16",
     {},
     {"12.3456", "12.3456", "12.3456", "12.3456", "56.78", "34."}},
};

void PrintTo(const BlockCase &c, std::ostream *os) { *os << c.name; }

class BlockReading : public testing::TestWithParam<BlockCase> {};

TEST_P(BlockReading, Lists) {
    const BlockCase &c = GetParam();
    PROTOCOL_PARAM p{};
    const std::vector<uint8_t> frame = HexToBytes(c.frame);
    std::memcpy(p.cFrame, frame.data(), frame.size());
    p.nFrameLen = static_cast<int32_t>(frame.size());
    ASSERT_EQ(Protocol2Param(&p), 1);
    std::vector<uint32_t> dwords;
    for (int32_t i = 0; i < dlt645_dwords_size(&p.aDWord); ++i) {
        dwords.push_back(dlt645_dwords_get(&p.aDWord, i));
    }
    std::vector<std::string> strings;
    for (int32_t i = 0; i < dlt645_strings_size(&p.aString); ++i) {
        strings.emplace_back(dlt645_strings_get(&p.aString, i));
    }
    EXPECT_EQ(dwords, c.dwords);
    EXPECT_EQ(strings, c.strings);
    dlt645_record_clear(&p);
}

INSTANTIATE_TEST_SUITE_P(Blocks, BlockReading, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<BlockCase> &info) {
                             return std::string(info.param.name);
                         });

}  // namespace
