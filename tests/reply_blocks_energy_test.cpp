// Energy, composite energy, demand, demand-time and variable blocks: the
// block data bytes (values after removing 0x33, frame order, each item lowest
// byte first) and what each decoder appends to aString and aDWord.
#include <gtest/gtest.h>

#include <dlt645/dlt645.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/blocks.h"
#include "support/hex.h"
#include "support/record.h"
#include "support/reply.h"

namespace dlt645test {
namespace {

class EnergyBlock : public testing::TestWithParam<BlockCase> {};
TEST_P(EnergyBlock, Decodes) { ExpectBlock(GetParam()); }

// --- Energy: 4-byte entries, reversed, six digits "." two digits ----------

const BlockCase kEnergy[] = {
    // 12 34 56 78 and 00 01 23 45 read highest byte first.
    {"Energy902FTwoEntries", 0x902F, "78 56 34 12 / 45 23 01 00", Decoded(),
     {"123456.78", "000123.45"}, {}},
    // n / 4 entries: the two bytes after them are not read.
    {"Energy902FLeftoverIgnored", 0x902F, "78 56 34 12 / 45 23 01 00 / 11 22", Decoded(),
     {"123456.78", "000123.45"}, {}},
    {"Energy040FOneEntryAndThreeBytes", 0x040F, "78 56 34 12 / 99 99 99", Decoded(),
     {"123456.78"}, {}},
    {"Energy911FShorterThanAnEntry", 0x911F, "78 56 34", Decoded(), {}, {}},
    // No field text here: B and the other letters stay as they are.
    {"Energy996FHexLettersKept", 0x996F, "B5 00 00 00 / 1A 2B 3C 4D", Decoded(),
     {"000000.B5", "4D3C2B.1A"}, {}},
};
INSTANTIATE_TEST_SUITE_P(Energy, EnergyBlock, testing::ValuesIn(kEnergy), CaseName());

// --- Composite energy block (901F family) ---------------------------------

// Groups: 0-3 energy, 4-7 amount and 8 its sign, 9-10 a plain 16-bit count,
// 11-14 eight digits, 15 and 16 the status bytes, 17 the meter type.
const char kComposite[] = "78 56 34 12 / 90 78 56 34 01 / 34 12 / 78 56 34 12 / 05 80 / 83";

// Byte 9 + 256 x byte 10 = 0x34 + 256 x 0x12 = 52 + 4608 = 4660. Byte 16 is
// 0x80 = 128 (only D7: list 1 is empty), byte 15 is 0x05 = 5 (D0 and D2 of
// list 2). The type byte 0x83 reads 83.
std::vector<std::string> CompositeTexts() {
    return {"123456.78",
            "-345678.90",
            "4660",
            "12345678",
            "",
            std::string(kCompositeList2[0]) + "\n" + kCompositeList2[2] + "\n",
            "485表10(30)A"};
}
const std::vector<uint32_t> kCompositeNumbers = {4660, 128, 5, 83};

TEST(CompositeEnergyBlock, FullReplyGivesSevenTextsAndFourNumbers) {
    ExpectBlock(0x901F, BlockBytes(kComposite), Decoded(), CompositeTexts(), kCompositeNumbers);
}

// A group is decoded only when all its bytes are there, and the groups append
// in order: texts 1, 2, [number 1] text 3, text 4, [number 2] text 5, [number
// 3] text 6, [number 4] text 7. Each cut therefore leaves a prefix of both
// lists. Bytes after byte 17 are not read.
TEST(CompositeEnergyBlock, CutShortKeepsTheWholeGroupsOnly) {
    // Index n: texts and numbers for a block of n bytes.
    const size_t kTexts[] = {0, 0, 0, 0, 1, 1, 1, 1, 1, 2, 2, 3, 3, 3, 3, 4, 4, 6, 7, 7, 7};
    const size_t kNumbers[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 3, 4, 4, 4};
    std::vector<uint8_t> bytes = BlockBytes(kComposite);
    bytes.push_back(0x11);
    bytes.push_back(0x22);
    const std::vector<std::string> texts = CompositeTexts();
    for (size_t n = 1; n <= 20; ++n) {
        SCOPED_TRACE("n = " + std::to_string(n));
        ExpectBlock(0x921F, std::vector<uint8_t>(bytes.begin(), bytes.begin() + n), Decoded(),
                    std::vector<std::string>(texts.begin(), texts.begin() + kTexts[n]),
                    std::vector<uint32_t>(kCompositeNumbers.begin(),
                                          kCompositeNumbers.begin() + kNumbers[n]));
    }
}

// The sign character: "-" for byte 8 = 0x01 only, "0" for any other value.
TEST(CompositeEnergyBlock, SignCharacterIsMinusForByte8EqualToOneOnly) {
    const struct {
        uint8_t byte8;
        const char *sign;
    } kSigns[] = {{0x01, "-"}, {0x00, "0"}, {0x10, "0"}, {0x1A, "0"},
                  {0x02, "0"}, {0x11, "0"}, {0x81, "0"}, {0xFF, "0"}};
    for (const auto &c : kSigns) {
        SCOPED_TRACE(BytesToHex(&c.byte8, 1));
        std::vector<uint8_t> bytes = BlockBytes("78 56 34 12 / 90 78 56 34");
        bytes.push_back(c.byte8);
        ExpectBlock(0x941F, bytes, Decoded(),
                    {"123456.78", std::string(c.sign) + "345678.90"}, {});
    }
}

// List 1 by the bits of byte 16, list 2 by the bits of byte 15: D0 the first
// line ... D5 the sixth, in table order; D6 and D7 add nothing; no line gives
// the empty text, still appended. aDWord holds byte 16, then byte 15.
TEST(CompositeEnergyBlock, StatusLinesFollowTheBitsOfBytes16And15) {
    const struct {
        uint8_t byte15, byte16;
        std::vector<int> list2, list1;  // line numbers, D0 = 0
    } kStatus[] = {
        {0x00, 0x00, {}, {}},
        {0x3F, 0x3F, {0, 1, 2, 3, 4, 5}, {0, 1, 2, 3, 4, 5}},
        {0xFF, 0xFF, {0, 1, 2, 3, 4, 5}, {0, 1, 2, 3, 4, 5}},
        {0xC0, 0x40, {}, {}},
        {0x01, 0x20, {0}, {5}},
        {0x20, 0x01, {5}, {0}},
        {0x12, 0x21, {1, 4}, {0, 5}},     // 0x12 = D1 D4, 0x21 = D0 D5
        {0x2A, 0x15, {1, 3, 5}, {0, 2, 4}},  // 101010 and 010101
        {0x88, 0x84, {3}, {2}},           // D7 is ignored beside D3 and D2
    };
    for (const auto &c : kStatus) {
        SCOPED_TRACE("byte 15 " + BytesToHex(&c.byte15, 1) + ", byte 16 " +
                     BytesToHex(&c.byte16, 1));
        std::vector<uint8_t> bytes =
            BlockBytes("78 56 34 12 / 90 78 56 34 00 / 34 12 / 78 56 34 12");
        bytes.push_back(c.byte15);
        bytes.push_back(c.byte16);
        std::string list1, list2;
        for (int line : c.list1) list1 += std::string(kCompositeList1[line]) + "\n";
        for (int line : c.list2) list2 += std::string(kCompositeList2[line]) + "\n";
        ExpectBlock(0x961F, bytes, Decoded(),
                    {"123456.78", "0345678.90", "4660", "12345678", list1, list2},
                    {4660, c.byte16, c.byte15});
    }
}

// The type code is the decimal value of the byte's two digits: 0x8A reads 8
// and 0xA1 reads 0. Codes outside the table give the empty text.
TEST(CompositeEnergyBlock, MeterTypeFromTheDigitsOfByte17) {
    struct TypeCase {
        uint8_t byte17;
        uint32_t code;
        std::string text;
    };
    std::vector<TypeCase> cases;
    for (const MeterType &type : kMeterTypes) {
        // 81 -> 0x81: the code's two decimal digits as one BCD byte.
        const auto byte = static_cast<uint8_t>((type.code / 10) * 16 + type.code % 10);
        cases.push_back({byte, type.code, type.text});
    }
    cases.push_back({0x88, 88, ""});
    cases.push_back({0x80, 80, ""});
    cases.push_back({0x86, 86, ""});
    cases.push_back({0x90, 90, ""});
    cases.push_back({0x00, 0, ""});
    cases.push_back({0x8A, 8, ""});
    cases.push_back({0xA1, 0, ""});
    for (const TypeCase &c : cases) {
        SCOPED_TRACE(BytesToHex(&c.byte17, 1));
        std::vector<uint8_t> bytes =
            BlockBytes("78 56 34 12 / 90 78 56 34 00 / 34 12 / 78 56 34 12 / 00 00");
        bytes.push_back(c.byte17);
        ExpectBlock(0x9A1F, bytes, Decoded(),
                    {"123456.78", "0345678.90", "4660", "12345678", "", "", c.text},
                    {4660, 0, 0, c.code});
    }
}

// Hexadecimal letters stay in the digit texts (no "B" to "0" here), and the
// count of bytes 9-10 is a plain integer: FF FF is 65535.
TEST(CompositeEnergyBlock, HexLettersKeptAndCountIsNotBcd) {
    ExpectBlock(0x981F,
                BlockBytes("1A 2B 3C 4D / 5E 6F 7A 8B 00 / FF FF / AB CD EF 0B / 00 00 / 88"),
                Decoded(), {"4D3C2B.1A", "08B7A6F.5E", "65535", "0BEFCDAB", "", "", ""},
                {65535, 0, 0, 88});
}

// --- Demand: 3-byte entries, two digits "." four digits --------------------

const BlockCase kDemand[] = {
    {"DemandA01F", 0xA01F, "56 34 12 / 00 00 00", Decoded(), {"12.3456", "00.0000"}, {}},
    {"DemandA11FLeftoverIgnored", 0xA11F, "56 34 12 / 99 99", Decoded(), {"12.3456"}, {}},
    {"DemandA02FShorterThanAnEntry", 0xA02F, "56 34", Decoded(), {}, {}},
    // AB CD B5 read highest byte first; B is kept.
    {"DemandA96FHexLettersKept", 0xA96F, "B5 CD AB", Decoded(), {"AB.CDB5"}, {}},
};
INSTANTIATE_TEST_SUITE_P(Demand, EnergyBlock, testing::ValuesIn(kDemand), CaseName());

// --- Demand time: 4-byte entries MMDDhhmm, scanned "%2d%2d%2d%2d" ------------

const BlockCase kDemandTime[] = {
    // 07 15 14 30: 15 July, 14:30.
    {"DemandTimeB01F", 0xB01F, "30 14 15 07", Decoded().MonthToMinute(7, 15, 14, 30),
     {"07", "15", "14", "30"}, {7, 15, 14, 30}},
    // The field text reads "B" as "0": BB is minute 00, B5 is day 05.
    {"DemandTimeB01FMinuteBB", 0xB01F, "BB 14 15 07", Decoded().MonthToMinute(7, 15, 14, 0),
     {"07", "15", "14", "00"}, {7, 15, 14, 0}},
    {"DemandTimeB02FDayB5", 0xB02F, "30 14 B5 07", Decoded().MonthToMinute(7, 5, 14, 30),
     {"07", "05", "14", "30"}, {7, 5, 14, 30}},
    // The record keeps the last entry's time: 12 01 08 45.
    {"DemandTimeB11FTwoEntries", 0xB11F, "30 14 15 07 / 45 08 01 12",
     Decoded().MonthToMinute(12, 1, 8, 45), {"07", "15", "14", "30", "12", "01", "08", "45"},
     {7, 15, 14, 30, 12, 1, 8, 45}},
    {"DemandTimeB41FLeftoverIgnored", 0xB41F, "30 14 15 07 / 45 08",
     Decoded().MonthToMinute(7, 15, 14, 30), {"07", "15", "14", "30"}, {7, 15, 14, 30}},
    {"DemandTimeB42FShorterThanAnEntry", 0xB42F, "30 14 15", Decoded(), {}, {}},
    // Second entry 08 A0 10 45: month 8, then no digit at "A0": day, hour and
    // minute keep the first entry's 15, 14, 30.
    {"DemandTimeB51FUnassignedKeepsThePreviousEntry", 0xB51F, "30 14 15 07 / 45 10 A0 08",
     Decoded().MonthToMinute(8, 15, 14, 30), {"07", "15", "14", "30", "08", "15", "14", "30"},
     {7, 15, 14, 30, 8, 15, 14, 30}},
    // In the first entry they keep the preset -1 ("%02d" of -1 is "-1").
    {"DemandTimeB81FUnassignedInTheFirstEntry", 0xB81F, "30 14 A5 07", Decoded().Month(7),
     {"07", "-1", "-1", "-1"}, {7, kUnassigned, kUnassigned, kUnassigned}},
    // 7A 15 14 30: "%2d" takes the 7 and stops at A, where the next
    // conversion finds no digit.
    {"DemandTimeB96FLetterAfterADigit", 0xB96F, "30 14 15 7A", Decoded().Month(7),
     {"07", "-1", "-1", "-1"}, {7, kUnassigned, kUnassigned, kUnassigned}},
};
INSTANTIATE_TEST_SUITE_P(DemandTime, EnergyBlock, testing::ValuesIn(kDemandTime), CaseName());

// --- B21F, programming record -----------------------------------------------

// Times in frame order (minute hour day month): 30 14 15 07 and 00 09 01 02;
// counts 0123 and 0005 reversed; battery time 001200 reversed.
const char kB21F[] = "30 14 15 07 / 00 09 01 02 / 23 01 / 05 00 / 00 12 00";

const BlockCase kProgramming[] = {
    {"ProgrammingB21F", 0xB21F, kB21F, Decoded().MonthToMinute(2, 1, 9, 0),
     {"07", "15", "14", "30", "02", "01", "09", "00", "0123", "0005", "001200"},
     {7, 15, 14, 30, 2, 1, 9, 0, 123, 5, 1200}},
    {"ProgrammingB21FExtraBytesIgnored", 0xB21F, std::string(kB21F) + " 99 99",
     Decoded().MonthToMinute(2, 1, 9, 0),
     {"07", "15", "14", "30", "02", "01", "09", "00", "0123", "0005", "001200"},
     {7, 15, 14, 30, 2, 1, 9, 0, 123, 5, 1200}},
    // Both times are always appended; the second scan assigns what digits
    // there are and the rest keep the first time's values.
    {"ProgrammingB21FCutAfter1", 0xB21F, FirstBytes(kB21F, 1), Decoded().Minute(30),
     {"-1", "-1", "-1", "30", "-1", "-1", "-1", "30"},
     {kUnassigned, kUnassigned, kUnassigned, 30, kUnassigned, kUnassigned, kUnassigned, 30}},
    {"ProgrammingB21FCutAfter4", 0xB21F, FirstBytes(kB21F, 4),
     Decoded().MonthToMinute(7, 15, 14, 30), {"07", "15", "14", "30", "07", "15", "14", "30"},
     {7, 15, 14, 30, 7, 15, 14, 30}},
    {"ProgrammingB21FCutAfter5", 0xB21F, FirstBytes(kB21F, 5),
     Decoded().MonthToMinute(7, 15, 14, 0), {"07", "15", "14", "30", "07", "15", "14", "00"},
     {7, 15, 14, 30, 7, 15, 14, 0}},
    {"ProgrammingB21FCutAfter6", 0xB21F, FirstBytes(kB21F, 6),
     Decoded().MonthToMinute(7, 15, 9, 0), {"07", "15", "14", "30", "07", "15", "09", "00"},
     {7, 15, 14, 30, 7, 15, 9, 0}},
    {"ProgrammingB21FCutAfter8", 0xB21F, FirstBytes(kB21F, 8),
     Decoded().MonthToMinute(2, 1, 9, 0), {"07", "15", "14", "30", "02", "01", "09", "00"},
     {7, 15, 14, 30, 2, 1, 9, 0}},
    // A count cut short uses the bytes present: byte 8 alone is 23.
    {"ProgrammingB21FCutAfter9", 0xB21F, FirstBytes(kB21F, 9),
     Decoded().MonthToMinute(2, 1, 9, 0),
     {"07", "15", "14", "30", "02", "01", "09", "00", "0023"}, {7, 15, 14, 30, 2, 1, 9, 0, 23}},
    {"ProgrammingB21FCutAfter10", 0xB21F, FirstBytes(kB21F, 10),
     Decoded().MonthToMinute(2, 1, 9, 0),
     {"07", "15", "14", "30", "02", "01", "09", "00", "0123"}, {7, 15, 14, 30, 2, 1, 9, 0, 123}},
    {"ProgrammingB21FCutAfter11", 0xB21F, FirstBytes(kB21F, 11),
     Decoded().MonthToMinute(2, 1, 9, 0),
     {"07", "15", "14", "30", "02", "01", "09", "00", "0123", "0005"},
     {7, 15, 14, 30, 2, 1, 9, 0, 123, 5}},
    {"ProgrammingB21FCutAfter12", 0xB21F, FirstBytes(kB21F, 12),
     Decoded().MonthToMinute(2, 1, 9, 0),
     {"07", "15", "14", "30", "02", "01", "09", "00", "0123", "0005"},
     {7, 15, 14, 30, 2, 1, 9, 0, 123, 5}},
    {"ProgrammingB21FCutAfter13", 0xB21F, FirstBytes(kB21F, 13),
     Decoded().MonthToMinute(2, 1, 9, 0),
     {"07", "15", "14", "30", "02", "01", "09", "00", "0123", "0005", "000000"},
     {7, 15, 14, 30, 2, 1, 9, 0, 123, 5, 0}},
    // Bytes 12-13 = 00 12, reversed: 1200.
    {"ProgrammingB21FCutAfter14", 0xB21F, FirstBytes(kB21F, 14),
     Decoded().MonthToMinute(2, 1, 9, 0),
     {"07", "15", "14", "30", "02", "01", "09", "00", "0123", "0005", "001200"},
     {7, 15, 14, 30, 2, 1, 9, 0, 123, 5, 1200}},
    // Second time 00 A9 01 02: minute 0, then no digit: hour, day and month
    // keep 14, 15, 7 from the first time.
    {"ProgrammingB21FSecondTimeKeepsTheFirst", 0xB21F, "30 14 15 07 / 00 A9 01 02",
     Decoded().MonthToMinute(7, 15, 14, 0), {"07", "15", "14", "30", "07", "15", "14", "00"},
     {7, 15, 14, 30, 7, 15, 14, 0}},
    // "B" reads as "0" in the field text of a time: B5 is minute 05.
    {"ProgrammingB21FMinuteB5", 0xB21F, "B5 14 15 07", Decoded().MonthToMinute(7, 15, 14, 5),
     {"07", "15", "14", "05", "07", "15", "14", "05"}, {7, 15, 14, 5, 7, 15, 14, 5}},
    // A count's value is that of its leading decimal digits: 021A is 21.
    {"ProgrammingB21FCountWithALetter", 0xB21F,
     "30 14 15 07 / 00 09 01 02 / 1A 02 / 05 00 / 00 12 00", Decoded().MonthToMinute(2, 1, 9, 0),
     {"07", "15", "14", "30", "02", "01", "09", "00", "0021", "0005", "001200"},
     {7, 15, 14, 30, 2, 1, 9, 0, 21, 5, 1200}},
};
INSTANTIATE_TEST_SUITE_P(Programming, EnergyBlock, testing::ValuesIn(kProgramming), CaseName());

// --- B31F, B32F, B61F: counts scanned into nValue ----------------------------

const BlockCase kCounts[] = {
    {"FailureCountsB31F", 0xB31F, "23 01 / 07 00", Decoded().Value(7), {"0123", "0007"},
     {123, 7}},
    {"FailureCountsB31FLeftoverIgnored", 0xB31F, "23 01 / 07", Decoded().Value(123), {"0123"},
     {123}},
    {"FailureCountsB31FShorterThanAnEntry", 0xB31F, "23", Decoded(), {}, {}},
    // A000 has no leading digit: nValue keeps 123 and that is appended.
    {"FailureCountsB31FUnassignedKeepsThePrevious", 0xB31F, "23 01 / 00 A0",
     Decoded().Value(123), {"0123", "0123"}, {123, 123}},
    // In the first entry it keeps the preset: "%04d" of -1 is "-001".
    {"FailureCountsB31FUnassignedFirst", 0xB31F, "00 A0 / 23 01", Decoded().Value(123),
     {"-001", "0123"}, {kUnassigned, 123}},
    // 123A: "%4d" stops at the letter.
    {"FailureCountsB31FStopsAtALetter", 0xB31F, "3A 12", Decoded().Value(123), {"0123"}, {123}},
    {"FailureTimesB32F", 0xB32F, "56 34 12 / 00 10 00", Decoded().Value(1000),
     {"123456", "001000"}, {123456, 1000}},
    {"FailureTimesB32FShorterThanAnEntry", 0xB32F, "56 34", Decoded(), {}, {}},
    {"FailureTimesB32FUnassignedKeepsThePrevious", 0xB32F, "56 34 12 / 00 00 A0",
     Decoded().Value(123456), {"123456", "123456"}, {123456, 123456}},
    {"VoltagesB61F", 0xB61F, "20 02 / 19 02 / 21 02", Decoded().Value(221),
     {"0220", "0219", "0221"}, {220, 219, 221}},
    {"VoltagesB61FLeftoverIgnored", 0xB61F, "20 02 / 19", Decoded().Value(220), {"0220"}, {220}},
};
INSTANTIATE_TEST_SUITE_P(Counts, EnergyBlock, testing::ValuesIn(kCounts), CaseName());

// --- B62F, B64F, B63F, B65F: currents and powers -----------------------------

// B63F: four 3-byte active powers, then two 2-byte fields at bytes 12 and 14.
const char kB63F[] = "56 34 12 / 00 00 01 / 00 00 02 / 00 00 03 / 50 00 / 60 00";

const BlockCase kPowers[] = {
    {"CurrentsB62F", 0xB62F, "34 12", Decoded(), {"12.34"}, {}},
    {"CurrentsB62FShorterThanAnEntry", 0xB62F, "34", Decoded(), {}, {}},
    {"ReactivePowersB64F", 0xB64F, "34 12 / 00 05 / 77", Decoded(), {"12.34", "05.00"}, {}},
    {"ReactivePowersB64FHexLettersKept", 0xB64F, "CD AB", Decoded(), {"AB.CD"}, {}},
    {"ActivePowersB63F", 0xB63F, kB63F, Decoded(),
     {"12.3456", "01.0000", "02.0000", "03.0000", "00.50", "00.60"}, {}},
    {"ActivePowersB63FExtraBytesIgnored", 0xB63F, std::string(kB63F) + " 70 00", Decoded(),
     {"12.3456", "01.0000", "02.0000", "03.0000", "00.50", "00.60"}, {}},
    {"ActivePowersB63FCutAfter7", 0xB63F, FirstBytes(kB63F, 7), Decoded(),
     {"12.3456", "01.0000"}, {}},
    {"ActivePowersB63FCutAfter12", 0xB63F, FirstBytes(kB63F, 12), Decoded(),
     {"12.3456", "01.0000", "02.0000", "03.0000"}, {}},
    {"ActivePowersB63FCutAfter14", 0xB63F, FirstBytes(kB63F, 14), Decoded(),
     {"12.3456", "01.0000", "02.0000", "03.0000", "00.50"}, {}},
    {"ActivePowersB63FHexLettersKept", 0xB63F, "B5 CD AB / 00 00 00 / 00 00 00 / 00 00 00 / 0F 0E",
     Decoded(), {"AB.CDB5", "00.0000", "00.0000", "00.0000", "0E.0F"}, {}},
    {"PowerFactorsB65F", 0xB65F, "87 09 / 00 10", Decoded(), {"0.987", "1.000"}, {}},
    {"PowerFactorsB65FLeftoverIgnored", 0xB65F, "87 09 / 00", Decoded(), {"0.987"}, {}},
};
INSTANTIATE_TEST_SUITE_P(Powers, EnergyBlock, testing::ValuesIn(kPowers), CaseName());

}  // namespace
}  // namespace dlt645test
