// The tool's text conversion: UTF-8 arguments become GBK record texts, and
// GBK messages become UTF-8 for the terminal. Expected GBK bytes are those of
// an independent GBK codec (Python's "gbk"), not of iconv.
#include "gbk.h"

#include <gtest/gtest.h>

#include <string>

namespace dlt645::tool {
namespace {

struct GbkCase {
    const char *name;
    const char *utf8;
    const char *gbk;
};

// name, UTF-8 text, GBK bytes; the aligner miscounts the width of Chinese characters.
// clang-format off
const GbkCase kConversions[] = {
    {"Empty",          "",              ""},
    {"Ascii",          "000000000001",  "000000000001"},
    {"Chinese",        "中文",          "\xD6\xD0\xCE\xC4"},
    {"Mixed",          "中文 ABC 电表", "\xD6\xD0\xCE\xC4 ABC \xB5\xE7\xB1\xED"},
    {"FullwidthMarks", "！？，",        "\xA3\xA1\xA3\xBF\xA3\xAC"},
    {"Latin",          "é·",            "\xA8\xA6\xA1\xA4"},
    {"GbkExtension",   "丂",            "\x81\x40"},
    {"Refusal",        "块读电量不含费率，无法分解",
     "\xBF\xE9\xB6\xC1\xB5\xE7\xC1\xBF\xB2\xBB\xBA\xAC\xB7\xD1\xC2\xCA\xA3\xAC\xCE\xDE\xB7\xA8"
     "\xB7\xD6\xBD\xE2"},
};
// clang-format on

TEST(Gbk, ConvertsBothWays) {
    for (const GbkCase &c : kConversions) {
        SCOPED_TRACE(c.name);
        const GbkResult result = Utf8ToGbk(c.utf8);
        ASSERT_EQ(result.status, TextStatus::kOk);
        EXPECT_EQ(result.gbk, c.gbk);
        EXPECT_EQ(GbkToUtf8(c.gbk), c.utf8);
    }
}

// The single byte 80 is the euro sign in code page 936 (Microsoft's table)
// and in glibc's GBK, which the record's texts meet on both platforms.
TEST(Gbk, EuroSignIsTheByte80) {
    const GbkResult result = Utf8ToGbk("\xE2\x82\xAC");
    ASSERT_EQ(result.status, TextStatus::kOk);
    EXPECT_EQ(result.gbk, "\x80");
    EXPECT_EQ(GbkToUtf8("a\x80-"), "a\xE2\x82\xAC-");
}

TEST(Gbk, RefusesMalformedUtf8) {
    const struct {
        const char *name;
        std::string bytes;
    } kMalformed[] = {
        {"LoneContinuation",   "a\x80"           },
        {"OverlongSlash",      "\xC0\xAF"        },
        {"OverlongThreeBytes", "\xE0\x80\xAF"    },
        {"OverlongFourBytes",  "\xF0\x80\x80\xAF"},
        {"Surrogate",          "\xED\xA0\x80"    },
        {"BeyondUnicode",      "\xF4\x90\x80\x80"},
        {"LeadF5",             "\xF5\x80\x80\x80"},
        {"CutShort",           "\xE4\xB8"        },
        {"CutByAscii",         "\xE4(\xAD"       },
        {"GbkBytesNotUtf8",    "\xD6\xD0\xCE\xC4"},
    };
    for (const auto &c : kMalformed) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utf8ToGbk(c.bytes).status, TextStatus::kInvalidUtf8);
        EXPECT_LT(ValidUtf8Prefix(c.bytes), c.bytes.size());
    }
}

TEST(Gbk, NamesTheCharacterGbkLacks) {
    const struct {
        const char *name;
        const char *utf8;
        char32_t character;
    } kMissing[] = {
        {"SharpS",       "ab\xC3\x9F",               0xDF   }, // ß
        {"Emoji",        "\xF0\x9F\x98\x80",         0x1F600}, // U+1F600
        {"AfterChinese", "\xE4\xB8\xAD\xE2\x82\xBF", 0x20BF }, // 中, then the bitcoin sign
    };
    for (const auto &c : kMissing) {
        SCOPED_TRACE(c.name);
        const GbkResult result = Utf8ToGbk(c.utf8);
        EXPECT_EQ(result.status, TextStatus::kNotInGbk);
        EXPECT_EQ(result.character, c.character);
        EXPECT_TRUE(result.gbk.empty());
    }
}

TEST(Gbk, ReplacesBytesThatAreNotGbk) {
    // FF never starts a GBK character; a lead byte at the end has no second byte.
    EXPECT_EQ(GbkToUtf8("a\xFF-"), "a\xEF\xBF\xBD-");
    EXPECT_EQ(GbkToUtf8("\xD6\xD0\xCE"), "中\xEF\xBF\xBD");
}

TEST(Gbk, LongTextsCrossTheConversionBuffer) {
    std::string utf8;
    std::string gbk;
    for (int i = 0; i < 400; ++i) {
        utf8 += "电";
        gbk += "\xB5\xE7";
    }
    const GbkResult result = Utf8ToGbk(utf8);
    ASSERT_EQ(result.status, TextStatus::kOk);
    EXPECT_EQ(result.gbk, gbk);
    EXPECT_EQ(GbkToUtf8(gbk), utf8);
}

TEST(Gbk, PrintableEscapesWhatTheTerminalCannotShow) {
    EXPECT_EQ(Printable("cMessage=\xC3("), "cMessage=\\xC3(");
    EXPECT_EQ(Printable("中文"), "中文");
    EXPECT_EQ(Printable("a\tb\x7F"), "a\\x09b\\x7F");
    EXPECT_EQ(Printable("\xE4\xB8"), "\\xE4\\xB8");
}

}  // namespace
}  // namespace dlt645::tool
