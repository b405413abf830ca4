// Reply bytes as `dlt645 decode` reads them: two hexadecimal digits a byte,
// blanks, commas and dashes anywhere, 0x in front of a byte, and a refusal
// that appends nothing.
#include "hex_bytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace dlt645::tool {
namespace {

// For a refused text the bytes are left empty, since a refusal appends nothing, not even the bytes
// read before the fault.
struct HexCase {
    const char *name;
    std::string text;
    std::vector<uint8_t> bytes;  // when accepted
    const char *reason;          // "" when accepted
};

// In "FE 6" the FE is complete before the lone 6, yet nothing is kept. A character outside ASCII
// is named whole rather than by its first byte, and a control byte is shown as an escape. A text
// without digits has a reason of its own, apart from the odd count.
const HexCase kTexts[] = {
    {"Words",           "FE 68 16",  {0xFE, 0x68, 0x16}, ""                                  },
    {"NoBlanks",        "FE6816",    {0xFE, 0x68, 0x16}, ""                                  },
    {"LowerAndTabs",    "\tfe\t6a ", {0xFE, 0x6A},       ""                                  },
    {"ByteAcrossBlank", "F E",       {0xFE},             ""                                  },
    {"OddCount",        "FE 6",      {},                 "odd number of hexadecimal digits"  },
    {"NotHex",          "FE 6G",     {},                 "'G' is not a hexadecimal digit"    },
    {"ZeroX",           "0x68 0X01", {0x68, 0x01},       ""                                  },
    {"Commas",          "68,01,16",  {0x68, 0x01, 0x16}, ""                                  },
    {"Dashes",          "68-01-16",  {0x68, 0x01, 0x16}, ""                                  },
    {"XInsideAByte",    "60x8",      {},                 "'x' is not a hexadecimal digit"    },
    {"Chinese",         "68 电",    {},                 "'电' is not a hexadecimal digit"  },
    {"ControlByte",     "68\r",      {},                 "'\\x0D' is not a hexadecimal digit"},
    {"Empty",           "",          {},                 "no hexadecimal digits"             },
    {"BlanksOnly",      "  ",        {},                 "no hexadecimal digits"             },
};

// Each case starts from a vector that already holds 01. One comparison with 01 plus the expected
// bytes therefore checks both that accepted bytes go to the end and that a refusal changes
// nothing.
TEST(HexBytes, ReadsOrRefuses) {
    for (const HexCase &c : kTexts) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = {0x01};  // earlier bytes stay
        EXPECT_EQ(AppendHexBytes(c.text, &bytes), c.reason);
        std::vector<uint8_t> expected = {0x01};
        expected.insert(expected.end(), c.bytes.begin(), c.bytes.end());
        EXPECT_EQ(bytes, expected);
    }
}

}  // namespace
}  // namespace dlt645::tool
