// Parameter blocks of class C: date and time, meter constants and numbers,
// demand and display settings, pulse width and password, tariff counts, the
// zone, day-period and holiday tables and the load-record settings. Block
// data bytes are the values after removing 0x33, in frame order, each item
// lowest byte first.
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

constexpr uint32_t kU = kUnassigned;

class ParameterBlock : public testing::TestWithParam<BlockCase> {};
TEST_P(ParameterBlock, Decodes) { ExpectBlock(GetParam()); }

// --- C01F, date and time: week day month year second minute hour -----------

// Wednesday 15 July (20)08, 14:30:45.
const char kC01F[] = "03 15 07 08 45 30 14";

Decoded DateTime(int32_t year, int32_t month, int32_t day, int32_t week, int32_t hour,
                 int32_t minute, int32_t second) {
    return Decoded().Year(year).Month(month).Day(day).Week(week).Hour(hour).Minute(minute).Second(
        second);
}

const BlockCase kDateTime[] = {
    {"DateTimeC01F", 0xC01F, kC01F, DateTime(2008, 7, 15, 3, 14, 30, 45),
     {"2008", "07", "15", "03", "14", "30", "45"}, {2008, 7, 15, 3, 14, 30, 45}},
    {"DateTimeC01FExtraBytesIgnored", 0xC01F, std::string(kC01F) + " 99",
     DateTime(2008, 7, 15, 3, 14, 30, 45),
     {"2008", "07", "15", "03", "14", "30", "45"}, {2008, 7, 15, 3, 14, 30, 45}},
    // Cut short: the seven entries are still appended; what the scan did not
    // reach is -1 and the year rule leaves an unassigned year alone (-1 would
    // otherwise become 1999).
    {"DateTimeC01FCutAfter1", 0xC01F, FirstBytes(kC01F, 1), Decoded().Week(3),
     {"-1", "-1", "-1", "03", "-1", "-1", "-1"}, {kU, kU, kU, 3, kU, kU, kU}},
    {"DateTimeC01FCutAfter3", 0xC01F, FirstBytes(kC01F, 3), Decoded().Month(7).Day(15).Week(3),
     {"-1", "07", "15", "03", "-1", "-1", "-1"}, {kU, 7, 15, 3, kU, kU, kU}},
    {"DateTimeC01FCutAfter4", 0xC01F, FirstBytes(kC01F, 4),
     Decoded().Year(2008).Month(7).Day(15).Week(3), {"2008", "07", "15", "03", "-1", "-1", "-1"},
     {2008, 7, 15, 3, kU, kU, kU}},
    {"DateTimeC01FCutAfter6", 0xC01F, FirstBytes(kC01F, 6),
     Decoded().Year(2008).Month(7).Day(15).Week(3).Second(45).Minute(30),
     {"2008", "07", "15", "03", "-1", "30", "45"}, {2008, 7, 15, 3, kU, 30, 45}},
    // In a full block a conversion that finds no digit ends the scan too.
    {"DateTimeC01FNoDigitInTheDay", 0xC01F, "03 A5 07 08 45 30 14", Decoded().Week(3),
     {"-1", "-1", "-1", "03", "-1", "-1", "-1"}, {kU, kU, kU, 3, kU, kU, kU}},
    // 7A: the month takes the 7, the year conversion meets the A.
    {"DateTimeC01FLetterInTheMonth", 0xC01F, "03 15 7A 08 45 30 14",
     Decoded().Month(7).Day(15).Week(3), {"-1", "07", "15", "03", "-1", "-1", "-1"},
     {kU, 7, 15, 3, kU, kU, kU}},
    // "B" reads as "0": day B5 is 05, year BB is 00 and so 2000.
    {"DateTimeC01FBReadsAsZero", 0xC01F, "03 B5 07 BB 45 30 14",
     DateTime(2000, 7, 5, 3, 14, 30, 45), {"2000", "07", "05", "03", "14", "30", "45"},
     {2000, 7, 5, 3, 14, 30, 45}},
};
INSTANTIATE_TEST_SUITE_P(DateTime, ParameterBlock, testing::ValuesIn(kDateTime), CaseName());

// Two-digit years: 80 or less is 20xx, above 80 is 19xx.
TEST(ParameterBlockYear, TwoDigitYearBecomesFourDigits) {
    const struct {
        uint8_t byte;
        int32_t year;
    } kYears[] = {{0x08, 2008}, {0x99, 1999}, {0x80, 2080}, {0x81, 1981}, {0x00, 2000},
                  {0x79, 2079}, {0xB5, 2005}};
    for (const auto &c : kYears) {
        SCOPED_TRACE(BytesToHex(&c.byte, 1));
        std::vector<uint8_t> bytes = BlockBytes(kC01F);
        bytes[3] = c.byte;
        ExpectBlock(0xC01F, bytes, DateTime(c.year, 7, 15, 3, 14, 30, 45),
                    {Format("%02d", c.year), "07", "15", "03", "14", "30", "45"},
                    {static_cast<uint32_t>(c.year), 7, 15, 3, 14, 30, 45});
    }
}

// --- C03F, meter constants and numbers: digit texts, no field text ---------

// Constants 013200 and 006400, meter number 000012345678, user number
// 000987654321, device code 000000ABCDB5 (letters, B included, kept).
const char kC03F[] =
    "00 32 01 / 00 64 00 / 78 56 34 12 00 00 / 21 43 65 87 09 00 / B5 CD AB 00 00 00";

const BlockCase kConstants[] = {
    {"ConstantsC03F", 0xC03F, kC03F, Decoded(),
     {"013200", "006400", "000012345678", "000987654321", "000000ABCDB5"}, {13200, 6400}},
    {"ConstantsC03FExtraBytesIgnored", 0xC03F, std::string(kC03F) + " 11 22", Decoded(),
     {"013200", "006400", "000012345678", "000987654321", "000000ABCDB5"}, {13200, 6400}},
    // 00B525 keeps its B; its decimal value is that of its leading digits, 00.
    // 001A00 gives 001, that is 1.
    {"ConstantsC03FLettersInTheConstants", 0xC03F,
     "25 B5 00 / 00 1A 00 / 78 56 34 12 00 00 / 21 43 65 87 09 00 / B5 CD AB 00 00 00", Decoded(),
     {"00B525", "001A00", "000012345678", "000987654321", "000000ABCDB5"}, {0, 1}},
    // Cut short: each text holds the digits of its bytes present, highest
    // first, possibly none; a constant not complete has the value 0.
    {"ConstantsC03FCutAfter2", 0xC03F, FirstBytes(kC03F, 2), Decoded(),
     {"3200", "", "", "", ""}, {0, 0}},
    {"ConstantsC03FCutAfter3", 0xC03F, FirstBytes(kC03F, 3), Decoded(),
     {"013200", "", "", "", ""}, {13200, 0}},
    {"ConstantsC03FCutAfter5", 0xC03F, FirstBytes(kC03F, 5), Decoded(),
     {"013200", "6400", "", "", ""}, {13200, 0}},
    {"ConstantsC03FCutAfter8", 0xC03F, FirstBytes(kC03F, 8), Decoded(),
     {"013200", "006400", "5678", "", ""}, {13200, 6400}},
    {"ConstantsC03FCutAfter23", 0xC03F, FirstBytes(kC03F, 23), Decoded(),
     {"013200", "006400", "000012345678", "000987654321", "0000ABCDB5"}, {13200, 6400}},
};
INSTANTIATE_TEST_SUITE_P(Constants, ParameterBlock, testing::ValuesIn(kConstants), CaseName());

// --- C11F, demand, display and reading settings ----------------------------

// Settings 15 01 05 10 02 04; reading date hour 08, day 25; representative
// day 05; active reading 12 34 56 78 (123456.78); reactive 00 00 12 50 (12.50).
const char kC11F[] = "15 01 05 10 02 04 / 08 25 / 05 / 78 56 34 12 / 50 12 00 00";

Decoded Settings(int32_t hour, int32_t day, int32_t extra, double reading) {
    return Decoded().Hour(hour).Day(day).Extra(extra).Real(reading);
}

const BlockCase kSettings[] = {
    // aDWord has the day before the hour.
    {"SettingsC11F", 0xC11F, kC11F, Settings(8, 25, 5, 123456.78),
     {"15", "01", "05", "10", "02", "04", "25", "08", "05", "123456.78", "00012.50"},
     {15, 1, 5, 10, 2, 4, 25, 8, 5}},
    // B2345678 reads 02345678: 23456.78.
    {"SettingsC11FBInTheReading", 0xC11F,
     "15 01 05 10 02 04 / 08 25 / 05 / 78 56 34 B2 / 50 12 00 00",
     Settings(8, 25, 5, 23456.78),
     {"15", "01", "05", "10", "02", "04", "25", "08", "05", "23456.78", "00012.50"},
     {15, 1, 5, 10, 2, 4, 25, 8, 5}},
    // A5 ends the scan: from byte 2 on every value is -1, dValue keeps -1.0
    // and both readings print "%08.2f" of -1.0.
    {"SettingsC11FNoDigitEndsTheScan", 0xC11F,
     "15 01 A5 10 02 04 / 08 25 / 05 / 78 56 34 12 / 50 12 00 00", Decoded(),
     {"15", "01", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-0001.00", "-0001.00"},
     {15, 1, kU, kU, kU, kU, kU, kU, kU}},
    // 5A: "%2d" takes the 5; the first "%s" takes the A (value 0) and the
    // second the active reading's digits.
    {"SettingsC11FStringScanTakesTheLetter", 0xC11F,
     "15 01 05 10 02 04 / 08 25 / 5A / 78 56 34 12 / 50 12 00 00", Settings(8, 25, 5, 0.0),
     {"15", "01", "05", "10", "02", "04", "25", "08", "05", "00000.00", "123456.78"},
     {15, 1, 5, 10, 2, 4, 25, 8, 5}},
    {"SettingsC11FCutAfter1", 0xC11F, FirstBytes(kC11F, 1), Decoded(),
     {"15", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-0001.00", "-0001.00"},
     {15, kU, kU, kU, kU, kU, kU, kU, kU}},
    {"SettingsC11FCutAfter6", 0xC11F, FirstBytes(kC11F, 6), Decoded(),
     {"15", "01", "05", "10", "02", "04", "-1", "-1", "-1", "-0001.00", "-0001.00"},
     {15, 1, 5, 10, 2, 4, kU, kU, kU}},
    {"SettingsC11FCutAfter9", 0xC11F, FirstBytes(kC11F, 9), Settings(8, 25, 5, -1.0),
     {"15", "01", "05", "10", "02", "04", "25", "08", "05", "-0001.00", "-0001.00"},
     {15, 1, 5, 10, 2, 4, 25, 8, 5}},
    // Bytes 10, 9 present: 5678, 56.78.
    {"SettingsC11FCutAfter11", 0xC11F, FirstBytes(kC11F, 11), Settings(8, 25, 5, 56.78),
     {"15", "01", "05", "10", "02", "04", "25", "08", "05", "00056.78", "-0001.00"},
     {15, 1, 5, 10, 2, 4, 25, 8, 5}},
    {"SettingsC11FCutAfter13", 0xC11F, FirstBytes(kC11F, 13), Settings(8, 25, 5, 123456.78),
     {"15", "01", "05", "10", "02", "04", "25", "08", "05", "123456.78", "-0001.00"},
     {15, 1, 5, 10, 2, 4, 25, 8, 5}},
    // Byte 13 alone: 50, 0.50.
    {"SettingsC11FCutAfter14", 0xC11F, FirstBytes(kC11F, 14), Settings(8, 25, 5, 123456.78),
     {"15", "01", "05", "10", "02", "04", "25", "08", "05", "123456.78", "00000.50"},
     {15, 1, 5, 10, 2, 4, 25, 8, 5}},
};
INSTANTIATE_TEST_SUITE_P(Settings, ParameterBlock, testing::ValuesIn(kSettings), CaseName());

// --- C21F, pulse width, password level, password ---------------------------

// Pulse width 0080, level 02, password 123456.
const char kC21F[] = "80 00 / 02 / 56 34 12";

const BlockCase kPassword[] = {
    {"PasswordC21F", 0xC21F, kC21F, Decoded().Value(80), {"80", "02", "123456"}, {80, 2, 123456}},
    // The password is printed as a number with "%02d": 000005 is 05, 001200
    // is 1200.
    {"PasswordC21FLeadingZerosDropped", 0xC21F, "80 00 / 02 / 05 00 00", Decoded().Value(80),
     {"80", "02", "05"}, {80, 2, 5}},
    {"PasswordC21FLeadingZerosDroppedWide", 0xC21F, "80 00 / 03 / 00 12 00", Decoded().Value(80),
     {"80", "03", "1200"}, {80, 3, 1200}},
    {"PasswordC21FCutAfter1", 0xC21F, FirstBytes(kC21F, 1), Decoded().Value(80),
     {"80", "-1", "-1"}, {80, kU, kU}},
    {"PasswordC21FCutAfter2", 0xC21F, FirstBytes(kC21F, 2), Decoded().Value(80),
     {"80", "-1", "-1"}, {80, kU, kU}},
    {"PasswordC21FCutAfter3", 0xC21F, FirstBytes(kC21F, 3), Decoded().Value(80),
     {"80", "02", "-1"}, {80, 2, kU}},
    {"PasswordC21FCutAfter4", 0xC21F, FirstBytes(kC21F, 4), Decoded().Value(80),
     {"80", "02", "56"}, {80, 2, 56}},
    {"PasswordC21FCutAfter5", 0xC21F, FirstBytes(kC21F, 5), Decoded().Value(80),
     {"80", "02", "3456"}, {80, 2, 3456}},
    // A080: no digit, nothing is assigned.
    {"PasswordC21FNoDigitInThePulseWidth", 0xC21F, "80 A0 / 02 / 56 34 12", Decoded(),
     {"-1", "-1", "-1"}, {kU, kU, kU}},
    // 005A: "%4d" takes 005; the level "%s" takes the A (value 0), the
    // password "%s" takes 02.
    {"PasswordC21FStringScanTakesTheLetter", 0xC21F, "5A 00 / 02 / 56 34 12", Decoded().Value(5),
     {"05", "00", "02"}, {5, 0, 2}},
};
INSTANTIATE_TEST_SUITE_P(Password, ParameterBlock, testing::ValuesIn(kPassword), CaseName());

// --- C31F, tariff structure counts: 0 or less, or missing, is 1 -------------

const BlockCase kCounts[] = {
    {"CountsC31F", 0xC31F, "02 04 08 04 00", Decoded(), {"02", "04", "08", "04", "01"},
     {2, 4, 8, 4, 1}},
    {"CountsC31FCutAfter2", 0xC31F, "02 04", Decoded(), {"02", "04", "01", "01", "01"},
     {2, 4, 1, 1, 1}},
    {"CountsC31FCutAfter4", 0xC31F, "02 04 08 04", Decoded(), {"02", "04", "08", "04", "01"},
     {2, 4, 8, 4, 1}},
    {"CountsC31FNoDigitEndsTheScan", 0xC31F, "02 A4 08 04 03", Decoded(),
     {"02", "01", "01", "01", "01"}, {2, 1, 1, 1, 1}},
    // 0B reads 00 and so 1; the scan goes on to 04 and 12.
    {"CountsC31FBReadsAsZero", 0xC31F, "02 04 0B 04 12", Decoded(), {"02", "04", "01", "04", "12"},
     {2, 4, 1, 4, 12}},
};
INSTANTIATE_TEST_SUITE_P(Counts, ParameterBlock, testing::ValuesIn(kCounts), CaseName());

// --- C32F, C41F: table number, day, month; C33F..C3AF: tariff, minute, hour --

const BlockCase kTables[] = {
    // Zone 1 from 15 March with table 1, zone 2 from 1 June with table 2.
    {"ZonesC32F", 0xC32F, "01 15 03 / 02 01 06", Decoded().Extra(2).Day(1).Month(6),
     {"03", "15", "01", "06", "01", "02"}, {3, 15, 1, 6, 1, 2}},
    {"ZonesC32FShorterThanAnEntry", 0xC32F, "01 15", Decoded(), {}, {}},
    // 02 A1 06: table 2, then no digit; day and month keep 15 and 3.
    {"ZonesC32FUnassignedKeepsThePreviousEntry", 0xC32F, "01 15 03 / 02 A1 06",
     Decoded().Extra(2).Day(15).Month(3), {"03", "15", "01", "03", "15", "02"},
     {3, 15, 1, 3, 15, 2}},
    {"ZonesC32FUnassignedInTheFirstEntry", 0xC32F, "01 A5 03", Decoded().Extra(1),
     {"-1", "-1", "01"}, {kU, kU, 1}},
    // B5 reads 05.
    {"ZonesC32FBReadsAsZero", 0xC32F, "01 B5 03", Decoded().Extra(1).Day(5).Month(3),
     {"03", "05", "01"}, {3, 5, 1}},
    // Tariff 1 from 08:00, tariff 2 from 12:30.
    {"PeriodsC33F", 0xC33F, "01 00 08 / 02 30 12", Decoded().Value(2).Minute(30).Hour(12),
     {"08", "00", "01", "12", "30", "02"}, {8, 0, 1, 12, 30, 2}},
    {"PeriodsC3AFLeftoverIgnored", 0xC3AF, "01 00 08 / 02 30", Decoded().Value(1).Minute(0).Hour(8),
     {"08", "00", "01"}, {8, 0, 1}},
    // 02 A0 12: tariff 2, then no digit; minute and hour keep 0 and 8.
    {"PeriodsC35FUnassignedKeepsThePreviousEntry", 0xC35F, "01 00 08 / 02 A0 12",
     Decoded().Value(2).Minute(0).Hour(8), {"08", "00", "01", "08", "00", "02"},
     {8, 0, 1, 8, 0, 2}},
    {"PeriodsC38FB5ReadsAsFive", 0xC38F, "B5 30 12", Decoded().Value(5).Minute(30).Hour(12),
     {"12", "30", "05"}, {12, 30, 5}},
    {"HolidaysC41F", 0xC41F, "01 01 01 / 02 01 05", Decoded().Extra(2).Day(1).Month(5),
     {"01", "01", "01", "05", "01", "02"}, {1, 1, 1, 5, 1, 2}},
};
INSTANTIATE_TEST_SUITE_P(Tables, ParameterBlock, testing::ValuesIn(kTables), CaseName());

// Entries of (first, second, third) byte values, each written as BCD, and the
// lists a table decoder makes of them: third, second, first per entry, then
// their "%02d" texts. The record keeps the last entry.
struct TableBlock {
    std::vector<uint8_t> bytes;
    std::vector<uint32_t> numbers;
    std::vector<std::string> texts;
};

uint8_t Bcd(int value) { return static_cast<uint8_t>((value / 10) * 16 + value % 10); }

TableBlock MakeTable(int entries, int (*first)(int), int (*second)(int), int (*third)(int)) {
    TableBlock table;
    for (int i = 0; i < entries; ++i) {
        table.bytes.push_back(Bcd(first(i)));
        table.bytes.push_back(Bcd(second(i)));
        table.bytes.push_back(Bcd(third(i)));
        for (int value : {third(i), second(i), first(i)}) {
            table.numbers.push_back(static_cast<uint32_t>(value));
        }
    }
    for (uint32_t value : table.numbers) {
        table.texts.push_back(Format("%02d", static_cast<int32_t>(value)));
    }
    return table;
}

// 37 bytes: 12 zones and one byte that is not read.
TEST(ParameterBlockTables, TwelveZonesAndALeftoverByte) {
    auto table_of = [](int i) { return i % 8 + 1; };
    auto day_of = [](int i) { return 2 * i + 1; };
    auto month_of = [](int i) { return i + 1; };
    TableBlock table = MakeTable(12, table_of, day_of, month_of);
    ASSERT_EQ(table.numbers.size(), 36u);
    table.bytes.push_back(0x07);
    ExpectBlock(0xC32F, table.bytes, Decoded().Extra(4).Day(23).Month(12), table.texts,
                table.numbers);
}

// 40 bytes: 13 holidays (C411 .. C41D); the last byte, C41E, is not decoded.
TEST(ParameterBlockTables, ThirteenHolidaysAndTheLastItemNotDecoded) {
    auto table_of = [](int i) { return i % 3 + 1; };
    auto day_of = [](int i) { return i + 10; };
    auto month_of = [](int i) { return i % 12 + 1; };
    TableBlock table = MakeTable(13, table_of, day_of, month_of);
    ASSERT_EQ(table.numbers.size(), 39u);
    table.bytes.push_back(0x02);
    // Entry 12: table 12 % 3 + 1 = 1, day 22, month 12 % 12 + 1 = 1.
    ExpectBlock(0xC41F, table.bytes, Decoded().Extra(1).Day(22).Month(1), table.texts,
                table.numbers);
}

// 200 bytes after the identifier (L = 202): 66 periods decoded in full, the
// two last bytes not read.
TEST(ParameterBlockTables, TwoHundredByteDayPeriodTableDecodedInFull) {
    auto tariff_of = [](int i) { return i % 4 + 1; };
    auto minute_of = [](int i) { return i % 60; };
    auto hour_of = [](int i) { return i % 24; };
    TableBlock table = MakeTable(66, tariff_of, minute_of, hour_of);
    table.bytes.push_back(0x01);
    table.bytes.push_back(0x02);
    ASSERT_EQ(table.bytes.size(), 200u);
    ASSERT_EQ(ReadReply(0xC33F, table.bytes)[9], 202);
    // Entry 65: tariff 65 % 4 + 1 = 2, minute 5, hour 65 % 24 = 17.
    ExpectBlock(0xC33F, table.bytes, Decoded().Value(2).Minute(5).Hour(17), table.texts,
                table.numbers);
}

// --- C51F, load-record start MMDDhhmm and interval -------------------------

// Start 07 01 08:30, interval 0015 minutes.
const char kC51F[] = "30 08 01 07 / 15 00";

Decoded LoadStart(int32_t month, int32_t day, int32_t hour, int32_t minute) {
    return Decoded().MonthToMinute(month, day, hour, minute);
}

const BlockCase kLoadRecord[] = {
    {"LoadRecordC51F", 0xC51F, kC51F, LoadStart(7, 1, 8, 30).Value(15),
     {"07", "01", "08", "30", "0015"}, {7, 1, 8, 30, 15}},
    {"LoadRecordC51FInterval120", 0xC51F, "30 08 01 07 / 20 01", LoadStart(7, 1, 8, 30).Value(120),
     {"07", "01", "08", "30", "0120"}, {7, 1, 8, 30, 120}},
    {"LoadRecordC51FCutAfter2", 0xC51F, FirstBytes(kC51F, 2), Decoded().Hour(8).Minute(30),
     {"-1", "-1", "08", "30", "-001"}, {kU, kU, 8, 30, kU}},
    {"LoadRecordC51FCutAfter4", 0xC51F, FirstBytes(kC51F, 4), LoadStart(7, 1, 8, 30),
     {"07", "01", "08", "30", "-001"}, {7, 1, 8, 30, kU}},
    {"LoadRecordC51FCutAfter5", 0xC51F, FirstBytes(kC51F, 5), LoadStart(7, 1, 8, 30).Value(15),
     {"07", "01", "08", "30", "0015"}, {7, 1, 8, 30, 15}},
    {"LoadRecordC51FNoDigitEndsTheScan", 0xC51F, "30 A8 01 07 / 15 00", Decoded().Minute(30),
     {"-1", "-1", "-1", "30", "-001"}, {kU, kU, kU, 30, kU}},
};
INSTANTIATE_TEST_SUITE_P(LoadRecord, ParameterBlock, testing::ValuesIn(kLoadRecord), CaseName());

// --- Blocks shorter than their layout ---------------------------------------

// One byte 12 of each fixed-layout block: every entry of the layout is still
// appended. The byte gives the first value; what no byte reaches is -1 in its
// list format ("-1", "-001", "%08.2f" of -1.0), 1 for a C31F count, the empty
// text and the value 0 for C03F.
const BlockCase kOneByte[] = {
    {"DateTimeC01F", 0xC01F, "12", Decoded().Week(12), {"-1", "-1", "-1", "12", "-1", "-1", "-1"},
     {kU, kU, kU, 12, kU, kU, kU}},
    {"ConstantsC03F", 0xC03F, "12", Decoded(), {"12", "", "", "", ""}, {0, 0}},
    {"SettingsC11F", 0xC11F, "12", Decoded(),
     {"12", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-0001.00", "-0001.00"},
     {12, kU, kU, kU, kU, kU, kU, kU, kU}},
    {"PasswordC21F", 0xC21F, "12", Decoded().Value(12), {"12", "-1", "-1"}, {12, kU, kU}},
    {"CountsC31F", 0xC31F, "12", Decoded(), {"12", "01", "01", "01", "01"}, {12, 1, 1, 1, 1}},
    {"LoadRecordC51F", 0xC51F, "12", Decoded().Minute(12), {"-1", "-1", "-1", "12", "-001"},
     {kU, kU, kU, 12, kU}},
};

TEST(ParameterBlockCutShort, OneByteStillAppendsEveryEntryOfTheLayout) {
    for (const BlockCase &c : kOneByte) ExpectBlock(c);
}

}  // namespace
}  // namespace dlt645test
