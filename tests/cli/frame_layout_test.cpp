// Colour in the layout of `dlt645 explain`: ANSI sequences only when asked
// for, and the same text once they are taken out.
#include "frame_layout.h"

#include <gtest/gtest.h>

#include <string>

namespace dlt645::tool {
namespace {

// The text without its ESC [ ... m sequences.
std::string WithoutColour(const std::string &text) {
    std::string plain;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\x1B') {
            i = text.find('m', i);
            if (i == std::string::npos) {
                break;
            }
            continue;
        }
        plain += text[i];
    }
    return plain;
}

TEST(FrameLayout, ColourOnlyWhenAsked) {
    // The 9010 reply with the sum 3E in place of 3D.
    const std::vector<uint8_t> frame = {0x68, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x68, 0x81,
                                        0x06, 0x43, 0xC3, 0x33, 0x34, 0x45, 0x33, 0x3E, 0x16};
    const Explanation plain = ExplainFrame(frame, false);
    const Explanation colored = ExplainFrame(frame, true);
    EXPECT_EQ(plain.text.find('\x1B'), std::string::npos);
    EXPECT_NE(colored.text.find("\x1B[1;31mchecksum 3E, computed 3D: they differ\x1B[0m"),
              std::string::npos);
    EXPECT_EQ(WithoutColour(colored.text), plain.text);
    EXPECT_FALSE(plain.sound);
}

}  // namespace
}  // namespace dlt645::tool
