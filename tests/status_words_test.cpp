// Status words C018, C020, C021, C022, C023 and C025: the status byte S (the
// first data byte less 0x33) sets one line of text per set bit, D0 first,
// each line ending in a line feed except C022's Saturday; nValue takes v as
// for any item. cMessage is cleared to 256 zero bytes before the lines.
#include <gtest/gtest.h>

#include <dlt645/dlt645.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/gbk.h"
#include "support/hex.h"
#include "support/record.h"
#include "support/reply.h"

namespace dlt645test {
namespace {

struct StatusWord {
    std::string name;
    uint16_t di;
    const char *const *lines;  // D0 first
    int bits;                  // D0 .. D(bits - 1) have a line
};
void PrintTo(const StatusWord &w, std::ostream *os) { *os << w.name; }

const StatusWord kWords[] = {
    {"ErrorC018", 0xC018, kC018Lines, 7},       {"RunC020", 0xC020, kC020Lines, 6},
    {"DeviceC021", 0xC021, kC021Lines, 6},      {"RestDaysC022", 0xC022, kC022Lines, 7},
    {"ProgrammingC023", 0xC023, kC023Lines, 3}, {"VoltageC025", 0xC025, kC025Lines, 4},
};

// The lines S selects, from the word's list.
std::string LinesFor(const StatusWord &w, uint8_t s) {
    std::string text;
    for (int bit = 0; bit < w.bits; ++bit) {
        if ((s >> bit & 1) == 0) continue;
        text += w.lines[bit];
        if (!(w.di == 0xC022 && bit == 6)) text += '\n';
    }
    return text;
}

// v of the two digits of one byte: the leading decimal digits of "HL".
int32_t ValueOfByte(uint8_t s) {
    const int high = s >> 4, low = s & 0x0F;
    if (high > 9) return 0;
    return low > 9 ? high : high * 10 + low;
}

// All 256 bytes of cMessage: the lines in GBK, then zero bytes only.
void ExpectWholeMessage(const PROTOCOL_PARAM &p, const std::string &utf8) {
    std::string want = Gbk(utf8);
    want.resize(sizeof p.cMessage, '\0');
    EXPECT_EQ(BytesToHex(reinterpret_cast<const uint8_t *>(p.cMessage), sizeof p.cMessage),
              BytesToHex(reinterpret_cast<const uint8_t *>(want.data()), want.size()))
        << "expected \"" << utf8 << "\" and zero bytes";
}

void ExpectStatus(uint16_t di, const std::string &data, int32_t value, const std::string &lines) {
    ForEachLayout(ItemReply(di, data), nullptr, [&](ReplyRecord &record, int result) {
        EXPECT_EQ(result, 1);
        Decoded().Value(value).Message(lines).ExpectIn(*record, di);
        ExpectWholeMessage(*record, lines);
    });
}

class StatusWordBits : public testing::TestWithParam<StatusWord> {};

// All clear, each bit alone (D7 and the bits past the list add nothing), all
// set, and a few mixtures.
TEST_P(StatusWordBits, OneLinePerSetBit) {
    const StatusWord &w = GetParam();
    std::vector<uint8_t> values = {0x00, 0xFF, 0x7F, 0x05, 0x12, 0x2A, 0x41, 0x81, 0xC3};
    for (int bit = 0; bit < 8; ++bit) values.push_back(static_cast<uint8_t>(1 << bit));
    for (uint8_t s : values) {
        SCOPED_TRACE(testing::Message() << "S = " << BytesToHex(&s, 1));
        ExpectStatus(w.di, BytesToHex(&s, 1), ValueOfByte(s), LinesFor(w, s));
    }
}

INSTANTIATE_TEST_SUITE_P(StatusWords, StatusWordBits, testing::ValuesIn(kWords), CaseName());

// Worked by hand, from the texts themselves.
TEST(StatusWordTexts, HandWorkedCases) {
    const struct {
        uint16_t di;
        const char *data;
        int32_t value;
        std::string lines;
    } rows[] = {
        {0xC018, "00", 0, ""},
        {0xC018, "05", 5, "非法数据\n密码错\n"},
        {0xC018, "08", 8, "?\n"},
        // 45 on the wire: S = 12, D1 and D4; nValue reads the digits 12.
        {0xC018, "12", 12, "数据标识错\n年时区数超\n"},
        {0xC018, "80", 80, ""},
        {0xC022, "41", 41, "周日工作\n周六工作"},
        {0xC022, "7F", 7,
         "周日工作\n周一工作\n周二工作\n周三工作\n周四工作\n周五工作\n周六工作"},
        {0xC022, "40", 40, "周六工作"},
        {0xC020, "3F", 3,
         "抄表：手动\n最大需量积算方式：区间\n电池电压：异常\n始终异常，校时误差超过10分钟\n"
         "有功功率：反向\n无功功率方向：反向\n"},
        {0xC021, "09", 9, "存储器故障：异常\n剩余电费小于零:是\n"},
        {0xC023, "06", 6, "在公钥状态编程(试验室)\n在私钥状态编程(现场)\n"},
        {0xC023, "01", 1, "485端口设置\n"},
        {0xC025, "0E", 0, "A相失压\nB相失压\nC相失压\n"},
        {0xC025, "10", 10, ""},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(testing::Message() << std::hex << row.di << " S = " << row.data);
        ExpectStatus(row.di, row.data, row.value, row.lines);
    }
}

// S is the first data byte, v the whole digit text, last byte first; a
// status byte 0xBB keeps its bits although its digits read 00.
TEST(StatusWordTexts, StatusByteIsTheFirstDataByte) {
    ExpectStatus(0xC020, "01 00", 1, StatusLines(kC020Lines, {0}));
    ExpectStatus(0xC020, "00 01", 100, "");
    ExpectStatus(0xC025, "0F 00", 0, StatusLines(kC025Lines, {0, 1, 2, 3}));
    // BB = D0 D1 D3 D4 D5 D7.
    ExpectStatus(0xC018, "BB", 0, StatusLines(kC018Lines, {0, 1, 3, 4, 5}));
    ExpectStatus(0xC022, "BB", 0, WeekLines({0, 1, 3, 4, 5}));
}

}  // namespace
}  // namespace dlt645test
