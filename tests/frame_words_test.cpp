// The word-at-a-time sum of a frame against its byte-by-byte rule for every
// length a frame buffer holds, and the digit-pair tables of the address text
// and the "%02d" lists against printf.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "decode/block_fields.h"
#include "frame.h"

namespace {

TEST(Checksum, IsTheByteSumModulo256ForEveryLengthAndStart) {
    std::mt19937 rng(7);
    std::vector<uint8_t> bytes(2048 + 16);
    for (int fill = 0; fill < 3; ++fill) {
        for (uint8_t &byte : bytes) {
            byte = fill == 0 ? 0xFF : fill == 1 ? static_cast<uint8_t>(rng()) : static_cast<uint8_t>(rng() % 2 * 0xFF);
        }
        for (size_t start = 0; start < 8; ++start) {
            uint32_t sum = 0;  // the rule, one byte after the other
            for (size_t count = 0; count + start <= bytes.size(); ++count) {
                ASSERT_EQ(dlt645::Checksum(bytes.data() + start, count), sum & 0xFF)
                    << "fill " << fill << " start " << start << " count " << count;
                if (count + start < bytes.size()) sum += bytes[start + count];
            }
        }
    }
}

TEST(PairTables, HoldEveryByteAsPrintfWritesIt) {
    for (int value = 0; value < 256; ++value) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02X", value);
        EXPECT_EQ(std::string(dlt645::kHexPairs.pair[value], 2), hex);
    }
    for (int value = 0; value < 100; ++value) {
        char decimal[3];
        std::snprintf(decimal, sizeof decimal, "%02d", value);
        EXPECT_EQ(std::string(dlt645::kDecimalPairs.pair[value], 2), decimal);
    }
}

}  // namespace
