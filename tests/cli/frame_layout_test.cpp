// Colour in the layout of `dlt645 explain`: ANSI sequences only when asked
// for, and the same text once they are taken out.
#include "frame_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// The rows of the layout: which part of the frame each line shows, over
// which bytes, and whether a byte is wrong. Positions are worked out from the
// frame's form: 68, six address bytes, 68, C, L, L data bytes, sum, 16.
struct RowsCase {
    const char *name;
    std::vector<uint8_t> frame;
    std::vector<LayoutRow> rows;  // position, count, part and fault; the text is not compared
};

using P = LayoutPart;

TEST(FrameLayout, RowsNameEachPartOfTheFrame) {
    const RowsCase cases[] = {
        // A 9010 reply behind two wake-up bytes: DI0 10 and DI1 90 at data[0..1].
        {"preamble and reply",
         {0xFE, 0xFE, 0x68, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x68, 0x81, 0x06, 0x43, 0xC3,
          0x33, 0x34, 0x45, 0x33, 0x3D, 0x16},
         {{0, 2, P::kPreamble, "", false}, {2, 1, P::kStart, "", false},
          {3, 6, P::kAddress, "", false}, {9, 1, P::kStart, "", false},
          {10, 1, P::kControl, "", false}, {11, 1, P::kLength, "", false},
          {12, 1, P::kIdentifier, "", false}, {13, 1, P::kIdentifier, "", false},
          {14, 1, P::kData, "", false}, {15, 1, P::kData, "", false},
          {16, 1, P::kData, "", false}, {17, 1, P::kData, "", false},
          {18, 1, P::kChecksum, "", false}, {19, 1, P::kEnd, "", false}}},
        // The same reply with the sum 3E: the checksum byte is wrong, and a
        // byte 00 follows the end byte.
        {"bad checksum, a byte after",
         {0x68, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x68, 0x81, 0x06, 0x43, 0xC3, 0x33, 0x34,
          0x45, 0x33, 0x3E, 0x16, 0x00},
         {{0, 1, P::kStart, "", false}, {1, 6, P::kAddress, "", false},
          {7, 1, P::kStart, "", false}, {8, 1, P::kControl, "", false},
          {9, 1, P::kLength, "", false}, {10, 1, P::kIdentifier, "", false},
          {11, 1, P::kIdentifier, "", false}, {12, 1, P::kData, "", false},
          {13, 1, P::kData, "", false}, {14, 1, P::kData, "", false},
          {15, 1, P::kData, "", false}, {16, 1, P::kChecksum, "", true},
          {17, 1, P::kEnd, "", false}, {18, 1, P::kAfter, "", false}}},
        // An error reply (C1, L = 1): its one data byte is the error byte, no
        // identifier; the end byte 17 is wrong.
        {"error reply, wrong end byte",
         {0x68, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x68, 0xC1, 0x01, 0x35, 0xC8, 0x17},
         {{0, 1, P::kStart, "", false}, {1, 6, P::kAddress, "", false},
          {7, 1, P::kStart, "", false}, {8, 1, P::kControl, "", false},
          {9, 1, P::kLength, "", false}, {10, 1, P::kData, "", false},
          {11, 1, P::kChecksum, "", false}, {12, 1, P::kEnd, "", true}}},
        // Cut short in the address; an odd byte 00 before the start byte.
        {"cut short",
         {0x00, 0x68, 0x01, 0x00, 0x00},
         {{0, 1, P::kPreamble, "", true}, {1, 1, P::kStart, "", false},
          {2, 3, P::kAddress, "", false}}},
        // A second start byte 69 where 68 belongs.
        {"second start byte",
         {0x68, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x69},
         {{0, 1, P::kStart, "", false}, {1, 6, P::kAddress, "", false},
          {7, 1, P::kStart, "", true}}},
    };
    for (const RowsCase &c : cases) {
        SCOPED_TRACE(c.name);
        const Explanation explanation = ExplainFrame(c.frame, false);
        ASSERT_EQ(explanation.rows.size(), c.rows.size());
        for (size_t i = 0; i < c.rows.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(explanation.rows[i].position, c.rows[i].position);
            EXPECT_EQ(explanation.rows[i].count, c.rows[i].count);
            EXPECT_EQ(explanation.rows[i].part, c.rows[i].part);
            EXPECT_EQ(explanation.rows[i].fault, c.rows[i].fault);
        }
    }
}

// Each row is the line of the text at its place, after the position and the
// bytes.
TEST(FrameLayout, RowsAreTheFirstLines) {
    const std::vector<uint8_t> frame = {0x68, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x68, 0x8C,
                                        0x01, 0x3B, 0x99, 0x16};
    const Explanation explanation = ExplainFrame(frame, false);
    size_t start = 0;
    for (const LayoutRow &row : explanation.rows) {
        const size_t end = explanation.text.find('\n', start);
        ASSERT_NE(end, std::string::npos);
        const std::string line = explanation.text.substr(start, end - start);
        EXPECT_EQ(line.substr(line.size() - row.field.size()), row.field);
        EXPECT_EQ(std::stoul(line), row.position);
        start = end + 1;
    }
    EXPECT_EQ(explanation.rows.back().field, "end");
    EXPECT_EQ(explanation.text.substr(start, 26), "Protocol2Param: result 1\n ");
}

}  // namespace
}  // namespace dlt645::tool
