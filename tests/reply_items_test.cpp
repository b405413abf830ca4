// Single items: the data bytes after DI0 DI1 become a digit text (last byte
// first, two hexadecimal digits each, a byte 0xBB as 00), its leading decimal
// digits the value v, and the identifier picks the fields that receive v.
// One table per family of identifiers; every row runs with the exact count
// and behind FE wake-up bytes with bytes after it.
//
// Data in the rows is written in frame order (lowest byte first) as the
// values before +0x33, so "30 12 08 05" reads as the digit text 05081230.
#include <gtest/gtest.h>

#include <dlt645/dlt645.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/hex.h"
#include "support/record.h"
#include "support/reply.h"

namespace dlt645test {
namespace {

struct ItemCase {
    std::string name;
    uint16_t di;       // DI1 DI0 as they travel in the reply
    std::string data;  // the item's bytes less 0x33, lowest first
    Decoded want;      // every field not named holds its preset
};
void PrintTo(const ItemCase &c, std::ostream *os) { *os << c.name; }

class ReplyItem : public testing::TestWithParam<ItemCase> {};

TEST_P(ReplyItem, Decodes) {
    const ItemCase &c = GetParam();
    ForEachLayout(ItemReply(c.di, c.data), nullptr, [&](ReplyRecord &record, int result) {
        EXPECT_EQ(result, 1);
        EXPECT_EQ(record->wDataId, EntryDataId(c.di));
        ExpectAddress(*record, "000000000001");
        c.want.ExpectIn(*record, c.di);
    });
}

Decoded Value(int32_t v) { return Decoded().Value(v); }
Decoded Real(double v) { return Decoded().Real(v); }
Decoded Scaled(int32_t v, double real) { return Decoded().Value(v).Real(real); }
Decoded Minute(int32_t v) { return Decoded().Minute(v); }
Decoded Second(int32_t v) { return Decoded().Second(v); }
// MMDDhhmm: nValue is v div 1 000 000, the month and any digits above it.
Decoded MonthToMinute(int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t value) {
    return Decoded().MonthToMinute(month, day, hour, minute).Value(value);
}
// YYMMDDhhmm: nValue v div 100 000 000, nYear its two-digit year.
Decoded YearToMinute(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute) {
    return Decoded().MonthToMinute(month, day, hour, minute).Value(year).Year(year);
}
// MMDDNN and hhmmNN: nValue the table or tariff number, nExtra v div 10 000.
Decoded Zone(int32_t month, int32_t day, int32_t number, int32_t extra) {
    return Decoded().Month(month).Day(day).Value(number).Extra(extra);
}
Decoded Segment(int32_t hour, int32_t minute, int32_t number, int32_t extra) {
    return Decoded().Hour(hour).Minute(minute).Value(number).Extra(extra);
}

// --- How the digit text and v are formed ------------------------------------

const ItemCase kDigits[] = {
    // 9010: 00 01 12 00 → 00120100, v = 120100, dValue 1201.00.
    {"Energy9010", 0x9010, "00 01 12 00", Real(1201.00)},
    // A byte 0xBB (EE on the wire) gives 00; 0xBA does not.
    {"BbReadsAsZeros", 0xB611, "BB 02", Value(200)},           // 02 00
    {"BbInsideTheText", 0x9010, "BB 34 12 00", Real(1234.00)},  // 00 12 34 00
    {"AllBb", 0xB611, "BB BB", Value(0)},
    {"BaIsNoZero", 0xB611, "BA 02", Value(2)},                  // 02 BA
    // The first letter ends v: 00 12 AD 00 gives 12.
    {"LetterEndsV", 0x9010, "00 AD 12 00", Real(0.12)},
    {"LowLetterEndsV", 0xB611, "05 1C", Value(1)},               // 1C 05
    {"LetterFirstGivesZero", 0xB611, "00 A0", Value(0)},         // A0 00
    {"NotBcdAtAll", 0x9010, "FF FF FF FF", Real(0.0)},
    // A ten-digit v above 2 147 483 647 is exact; nValue takes its low 32
    // bits: 3 000 000 000 - 2^32 = -1 294 967 296.
    {"TenDigitsLow32Bits", 0xB311, "00 00 00 00 30", Value(-1294967296)},
    // C212 0211111122222222: v = 211 111 122 222 222, low 32 bits 594 721 934
    // (python3: 211111122222222 & 0xFFFFFFFF).
    {"SixteenDigitsLow32Bits", 0xC212, "22 22 22 22 11 11 11 02", Value(594721934)},
    // Twenty digits 12345678901234567890: v takes the first 19,
    // 1234567890123456789, low 32 bits 2 112 454 933 (python3).
    {"NineteenDigitsAtMost", 0xB710, "90 78 56 34 12 90 78 56 34 12", Value(2112454933)},
    // Twenty-four nines: v is 19 nines, 1e19 as a double, times 0.01.
    {"TwentyFourNines", 0x9010, "99 99 99 99 99 99 99 99 99 99 99 99", Real(1e17)},
};
INSTANTIATE_TEST_SUITE_P(ItemDigits, ReplyItem, testing::ValuesIn(kDigits), CaseName());

// --- Energy and maximum demand ----------------------------------------------

const ItemCase kEnergy[] = {
    {"Energy9123", 0x9123, "56 34 12 00", Real(1234.56)},
    {"Energy9A40", 0x9A40, "99 99 99 99", Real(999999.99)},
    {"EnergyZero", 0x9010, "00 00 00 00", Real(0.0)},
    {"EnergyOneByte", 0x9E00, "07", Real(0.07)},
};
INSTANTIATE_TEST_SUITE_P(ItemEnergy, ReplyItem, testing::ValuesIn(kEnergy), CaseName());

const ItemCase kDemand[] = {
    {"DemandA010", 0xA010, "56 34 12", Real(12.3456)},
    {"DemandA1E2", 0xA1E2, "01 00 00", Real(0.0001)},
    {"DemandAA00", 0xAA00, "99 99 99", Real(99.9999)},
};
INSTANTIATE_TEST_SUITE_P(ItemDemand, ReplyItem, testing::ValuesIn(kDemand), CaseName());

// --- MMDDhhmm: times of maximum demand, programming, phase failure, C510 -----

const ItemCase kMonthToMinute[] = {
    {"DemandTimeB010", 0xB010, "30 12 08 05", MonthToMinute(5, 8, 12, 30, 5)},
    {"DemandTimeB11A", 0xB11A, "00 00 01 01", MonthToMinute(1, 1, 0, 0, 1)},
    {"DemandTimeB425", 0xB425, "59 23 31 12", MonthToMinute(12, 31, 23, 59, 12)},
    {"DemandTimeB5C0", 0xB5C0, "15 10 20 06", MonthToMinute(6, 20, 10, 15, 6)},
    {"DemandTimeB811", 0xB811, "45 06 28 02", MonthToMinute(2, 28, 6, 45, 2)},
    {"DemandTimeB9E3", 0xB9E3, "01 02 03 04", MonthToMinute(4, 3, 2, 1, 4)},
    // 0105081230: nMonth is (v div 10^6) mod 100, nValue v div 10^6 = 105.
    {"FiveBytes", 0xB010, "30 12 08 05 01", MonthToMinute(5, 8, 12, 30, 105)},
    // 05081A30: v = 5081, no range check on the fields.
    {"LetterCutsTheTime", 0xB010, "30 1A 08 05", MonthToMinute(0, 0, 50, 81, 0)},
    {"LastProgrammingB210", 0xB210, "30 12 08 05", MonthToMinute(5, 8, 12, 30, 5)},
    {"LastDemandResetB211", 0xB211, "59 23 31 12", MonthToMinute(12, 31, 23, 59, 12)},
    {"PhaseFailureStartB331", 0xB331, "30 12 08 05", MonthToMinute(5, 8, 12, 30, 5)},
    {"PhaseFailureEndB34F", 0xB34F, "45 23 15 11", MonthToMinute(11, 15, 23, 45, 11)},
    {"PhaseFailureB33F", 0xB33F, "00 08 01 03", MonthToMinute(3, 1, 8, 0, 3)},
    // C510 05090815: the same fields and nExtra = v.
    {"LoadRecordingStartC510", 0xC510, "15 08 09 05",
     MonthToMinute(5, 9, 8, 15, 5).Extra(5090815)},
};
INSTANTIATE_TEST_SUITE_P(ItemMonthToMinute, ReplyItem, testing::ValuesIn(kMonthToMinute),
                         CaseName());

// --- Counts and durations: nValue = v, nMinute = v ---------------------------

const ItemCase kCounts[] = {
    {"ProgrammingsB212", 0xB212, "34 12", Value(1234)},
    {"DemandResetsB213", 0xB213, "01 00", Value(1)},
    {"BatteryTimeB214", 0xB214, "56 34 12", Minute(123456)},
    {"PhaseFailuresB310", 0xB310, "34 12", Value(1234)},
    {"PhaseFailuresB31E", 0xB31E, "07 00", Value(7)},
    {"PhaseFailureTimeB321", 0xB321, "56 34 12", Minute(123456)},
    {"PhaseFailureTimeB32A", 0xB32A, "00 10", Minute(1000)},
    {"CountB350", 0xB350, "99 00", Value(99)},
    {"CountB36A", 0xB36A, "01 02", Value(201)},
    {"CountB710", 0xB710, "34 12", Value(1234)},
    {"CountB72A", 0xB72A, "05", Value(5)},
};
INSTANTIATE_TEST_SUITE_P(ItemCounts, ReplyItem, testing::ValuesIn(kCounts), CaseName());

// --- B37x, B38x: two amounts (bytes 0-3, 4-7) and mm hh DD MM YY (8-12) ------

const ItemCase kAmounts[] = {
    // 123456.78 and 0.05; date-time 0805091230.
    {"WholeB370", 0xB370, "78 56 34 12 05 00 00 00 30 12 09 05 08",
     YearToMinute(8, 5, 9, 12, 30).Strings({"123456.78", "0.05"})},
    // Byte 13 and after are not read.
    {"ByteAfterTheDateB375", 0xB375, "78 56 34 12 05 00 00 00 30 12 09 05 08 99",
     YearToMinute(8, 5, 9, 12, 30).Strings({"123456.78", "0.05"})},
    {"LargestAmountB385", 0xB385, "99 99 99 99 01 00 00 00 00 00 01 01 00",
     YearToMinute(0, 1, 1, 0, 0).Strings({"999999.99", "0.01"})},
    // Six bytes: the second amount from its two bytes present (00 05), no
    // date-time; nValue keeps v of 000512345678.
    {"SecondAmountCutB381", 0xB381, "78 56 34 12 05 00",
     Value(512345678).Strings({"123456.78", "0.05"})},
    // Two bytes: one amount.
    {"FirstAmountOnlyB38F", 0xB38F, "34 12", Value(1234).Strings({"12.34"})},
    // One date-time byte: 45 is v of the date-time, nMinute 45, the rest 0.
    {"OneDateByteB372", 0xB372, "00 00 00 00 00 00 00 00 45",
     YearToMinute(0, 0, 0, 0, 45).Strings({"0.00", "0.00"})},
    // Three date-time bytes: 091230.
    {"DateCutB378", 0xB378, "00 00 00 00 00 00 00 00 30 12 09",
     YearToMinute(0, 0, 9, 12, 30).Strings({"0.00", "0.00"})},
    // 00 12 BB 00 → 00120000 = 1200.00; 01 0A 00 00 → 10 = 0.10; nValue is
    // v of 010A000000120000, 10.
    {"BbAndLetterInAmountsB380", 0xB380, "00 BB 12 00 00 00 0A 01",
     Value(10).Strings({"1200.00", "0.10"})},
};
INSTANTIATE_TEST_SUITE_P(ItemAmounts, ReplyItem, testing::ValuesIn(kAmounts), CaseName());

// --- Instantaneous variables B6xx -------------------------------------------

const ItemCase kVariables[] = {
    {"VoltageB611", 0xB611, "20 02", Value(220)},
    {"VoltageB613", 0xB613, "31 02", Value(231)},
    {"CurrentB621", 0xB621, "34 12", Scaled(1234, 12.34)},
    {"CurrentB623", 0xB623, "00 05", Scaled(500, 5.00)},
    {"ActivePowerB630", 0xB630, "56 34 12", Scaled(123456, 123.456)},
    {"ActivePowerB633", 0xB633, "00 10 00", Scaled(1000, 1.0)},
    {"PowerLimitB634", 0xB634, "00 05", Scaled(500, 5.00)},
    {"PowerLimitB635", 0xB635, "34 12", Scaled(1234, 12.34)},
    {"ReactivePowerB640", 0xB640, "56 34 12", Scaled(123456, 1234.56)},
    {"ReactivePowerB643", 0xB643, "01 00 00", Scaled(1, 0.01)},
    {"PowerFactorB650", 0xB650, "99 09", Scaled(999, 0.999)},
    {"PowerFactorB653", 0xB653, "00 10", Scaled(1000, 1.0)},
};
INSTANTIATE_TEST_SUITE_P(ItemVariables, ReplyItem, testing::ValuesIn(kVariables), CaseName());

// --- YYMMDDhhmm: B73x, B74x, B7Ax to B7Dx, and CA13 ---------------------------

const ItemCase kYearToMinute[] = {
    {"DateTimeB730", 0xB730, "30 12 09 05 08", YearToMinute(8, 5, 9, 12, 30)},
    // 9912312359 and 2205091230 are above 2^31: exact all the same.
    {"Year99B741", 0xB741, "59 23 31 12 99", YearToMinute(99, 12, 31, 23, 59)},
    {"Year22B7B5", 0xB7B5, "30 12 09 05 22", YearToMinute(22, 5, 9, 12, 30)},
    {"Year21B7A0", 0xB7A0, "15 08 20 06 21", YearToMinute(21, 6, 20, 8, 15)},
    {"YearZeroB74F", 0xB74F, "00 00 01 01 00", YearToMinute(0, 1, 1, 0, 0)},
    {"DateTimeB7C2", 0xB7C2, "30 12 09 05 08", YearToMinute(8, 5, 9, 12, 30)},
    {"DateTimeB7D9", 0xB7D9, "30 12 09 05 08", YearToMinute(8, 5, 9, 12, 30)},
    // CA13 puts v div 10^8 into nExtra and leaves nValue -1.
    {"DateTimeCA13", 0xCA13, "30 12 09 05 08",
     Decoded().MonthToMinute(5, 9, 12, 30).Extra(8).Year(8)},
    {"Year99CA13", 0xCA13, "59 23 31 12 99",
     Decoded().MonthToMinute(12, 31, 23, 59).Extra(99).Year(99)},
};
INSTANTIATE_TEST_SUITE_P(ItemYearToMinute, ReplyItem, testing::ValuesIn(kYearToMinute),
                         CaseName());

// --- B75x to B77x: four two-digit values into the DI fields, then a date -----

// v = 080509123044332211 (18 digits): 11 into byDi0Low, 22 byDi1Mid, 33
// byDi0High, 44 byDi1High, as numbers; byDi1Low keeps B7 & 03 = 03; the
// date-time is v div 10^8 = 0805091230.
const ItemCase kFourValues[] = {
    {"DateB750", 0xB750, "11 22 33 44 30 12 09 05 08",
     YearToMinute(8, 5, 9, 12, 30).DiFields(44, 22, 0x03, 33, 11)},
    // 991231235944332211 uses all but one digit of a 64-bit v.
    {"Year99B77F", 0xB77F, "11 22 33 44 59 23 31 12 99",
     YearToMinute(99, 12, 31, 23, 59).DiFields(44, 22, 0x03, 33, 11)},
    {"DateB765", 0xB765, "01 02 03 04 15 08 20 06 21",
     YearToMinute(21, 6, 20, 8, 15).DiFields(4, 2, 0x03, 3, 1)},
    // Without the date-time bytes: v = 44332211, the date-time fields 0.
    {"NoDateB750", 0xB750, "11 22 33 44",
     YearToMinute(0, 0, 0, 0, 0).DiFields(44, 22, 0x03, 33, 11)},
    // All zero overwrites the identifier's B0 04 50 0F.
    {"ZerosB75F", 0xB75F, "00 00 00 00 00 00 00 00 00",
     YearToMinute(0, 0, 0, 0, 0).DiFields(0, 0, 0x03, 0, 0)},
};
INSTANTIATE_TEST_SUITE_P(ItemFourValues, ReplyItem, testing::ValuesIn(kFourValues), CaseName());

// --- Date C010, time C011, date C035 ------------------------------------------

// C010 YYMMDDWW widens its year: above 80 to 19yy, else 20yy. No other item
// does: C035 here, B741 and CA13 above keep 99.
const ItemCase kDates[] = {
    // 08050903: v = 8050903.
    {"DateC010", 0xC010, "03 09 05 08", Decoded().Week(3).Day(9).Month(5).Value(8).Year(2008)},
    {"Year99C010", 0xC010, "06 31 12 99",
     Decoded().Week(6).Day(31).Month(12).Value(99).Year(1999)},
    {"Year81C010", 0xC010, "05 01 01 81", Decoded().Week(5).Day(1).Month(1).Value(81).Year(1981)},
    {"Year80C010", 0xC010, "00 01 01 80", Decoded().Week(0).Day(1).Month(1).Value(80).Year(2080)},
    {"Year00C010", 0xC010, "01 01 01 00", Decoded().Week(1).Day(1).Month(1).Value(0).Year(2000)},
    // 0108050903: nValue v div 10^6 = 108, the year from 108 mod 100 = 8.
    {"FiveBytesC010", 0xC010, "03 09 05 08 01",
     Decoded().Week(3).Day(9).Month(5).Value(108).Year(2008)},
    // hhmmss 123045.
    {"TimeC011", 0xC011, "45 30 12", Decoded().Second(45).Minute(30).Value(12).Hour(12)},
    {"TimeC011Late", 0xC011, "59 59 23", Decoded().Second(59).Minute(59).Value(23).Hour(23)},
    // YYMMDD 080509.
    {"DateC035", 0xC035, "09 05 08", Decoded().Day(9).Month(5).Value(8).Year(8)},
    {"Year99C035", 0xC035, "31 12 99", Decoded().Day(31).Month(12).Value(99).Year(99)},
    {"Year81C035", 0xC035, "01 01 81", Decoded().Day(1).Month(1).Value(81).Year(81)},
};
INSTANTIATE_TEST_SUITE_P(ItemDates, ReplyItem, testing::ValuesIn(kDates), CaseName());

// --- Meter number, user number, device code: the digit text itself ----------

Decoded Text(const std::string &digits) { return Decoded().Strings({digits}).Message(digits); }

const ItemCase kIdentities[] = {
    {"MeterNumberC032", 0xC032, "01 00 00 00 00 00", Text("000000000001")},
    {"UserNumberC033", 0xC033, "EF CD AB 89 67 45", Text("456789ABCDEF")},
    {"DeviceCodeC034", 0xC034, "BB 12", Text("1200")},
};
INSTANTIATE_TEST_SUITE_P(ItemIdentities, ReplyItem, testing::ValuesIn(kIdentities), CaseName());

// 127 bytes make 254 characters, which fit cMessage; from 128 bytes on
// cMessage takes the first 255 characters and aString the whole text, up to
// the 506 characters of 253 bytes (L = 255).
TEST(ReplyItemText, LongDigitTextIsCutOnlyInTheMessage) {
    for (uint16_t di : {0xC032, 0xC033, 0xC034}) {
        for (size_t size : {127u, 128u, 200u, 253u}) {
            SCOPED_TRACE(testing::Message() << std::hex << di << std::dec << ", " << size
                                            << " bytes");
            // Byte k is k mod 100 in BCD; the text starts with the last byte.
            std::string data, digits;
            for (size_t k = 0; k < size; ++k) {
                const std::string pair = {static_cast<char>('0' + (k % 100) / 10),
                                          static_cast<char>('0' + k % 10)};
                data += pair + " ";
                digits = pair + digits;
            }
            ForEachLayout(ItemReply(di, data), nullptr, [&](ReplyRecord &record, int result) {
                EXPECT_EQ(result, 1);
                Decoded().Strings({digits}).Message(digits.substr(0, 255)).ExpectIn(*record, di);
            });
        }
    }
}

// --- C117: eight numbers, most significant first ------------------------------

Decoded Eight(std::vector<uint32_t> numbers, int32_t tens) {
    return Decoded().Dwords(std::move(numbers)).Value(tens);
}

const ItemCase kC117[] = {
    {"V1512", 0xC117, "12 15", Eight({0, 0, 0, 0, 1, 5, 1, 2}, 1)},
    {"V12345678", 0xC117, "78 56 34 12", Eight({1, 2, 3, 4, 5, 6, 7, 8}, 7)},
    {"V99999999", 0xC117, "99 99 99 99", Eight({9, 9, 9, 9, 9, 9, 9, 9}, 9)},
    {"V5", 0xC117, "05", Eight({0, 0, 0, 0, 0, 0, 0, 5}, 0)},
    {"V0", 0xC117, "00", Eight({0, 0, 0, 0, 0, 0, 0, 0}, 0)},
    // Nine digits 123456789: the first number is v div 10^7 = 12.
    {"NineDigits", 0xC117, "89 67 45 23 01", Eight({12, 3, 4, 5, 6, 7, 8, 9}, 8)},
};
INSTANTIATE_TEST_SUITE_P(ItemC117, ReplyItem, testing::ValuesIn(kC117), CaseName());

// --- C222: the first byte is a rate code -------------------------------------

const ItemCase kC222[] = {
    {"Code02", 0xC222, "02", Value(300)},   {"Code04", 0xC222, "04", Value(600)},
    {"Code08", 0xC222, "08", Value(1200)},  {"Code10", 0xC222, "10", Value(2400)},
    {"Code20", 0xC222, "20", Value(4800)},  {"Code40", 0xC222, "40", Value(9600)},
    // No rate code: nValue = v, odd or not.
    {"Code01", 0xC222, "01", Value(1)},     {"Code03", 0xC222, "03", Value(3)},
    {"Code05", 0xC222, "05", Value(5)},     {"Code80", 0xC222, "80", Value(80)},
    {"CodeFF", 0xC222, "FF", Value(0)},
    // The first byte decides, not v: 08 01 reads 0108 but is code 08.
    {"CodeThenMore", 0xC222, "08 01", Value(1200)},
    {"NoCodeThenCode", 0xC222, "01 08", Value(801)},
};
INSTANTIATE_TEST_SUITE_P(ItemC222, ReplyItem, testing::ValuesIn(kC222), CaseName());

// --- Parameters of class C read as one number ----------------------------------

const ItemCase kParameters[] = {
    {"ConstantC030", 0xC030, "00 32 00", Value(3200)},
    {"ConstantC031", 0xC031, "00 64 00", Value(6400)},
    {"DemandPeriodC111", 0xC111, "15", Minute(15)},
    {"SlidingTimeC112", 0xC112, "01", Minute(1)},
    {"DisplayTimeC113", 0xC113, "05", Second(5)},
    {"DisplayTimeC114", 0xC114, "10", Second(10)},
    {"DecimalsC115", 0xC115, "02", Value(2)},
    {"DecimalsC116", 0xC116, "03", Value(3)},
    {"LoadDayC118", 0xC118, "28", Value(28)},
    {"InitialEnergyC119", 0xC119, "56 34 12 00", Scaled(123456, 1234.56)},
    {"InitialEnergyC11A", 0xC11A, "00 00 01 00", Scaled(10000, 100.0)},
    {"PulseWidthC211", 0xC211, "80 00", Decoded().Second(80).Value(80)},
    {"PasswordC212", 0xC212, "78 56 34 12", Value(12345678)},
    {"ZonesC310", 0xC310, "02", Value(2)},
    {"TablesC311", 0xC311, "08", Value(8)},
    {"HolidaysC314", 0xC314, "12", Value(12)},
    {"RestDayTableC41E", 0xC41E, "01", Value(1)},
    {"IntervalC511", 0xC511, "15 00", Minute(15)},
    // 011230 mod 10 000 = 1230.
    {"IntervalC511Wide", 0xC511, "30 12 01", Minute(1230)},
    {"C610", 0xC610, "34 12", Value(1234)},
    {"C613", 0xC613, "00 01", Value(100)},
    {"C620", 0xC620, "05", Value(5)},
    {"C623", 0xC623, "99", Value(99)},
    {"C630", 0xC630, "56 34 12", Value(123456)},
    {"C633", 0xC633, "01 00", Value(1)},
    {"CB10", 0xCB10, "05", Value(5)},
    {"CB14", 0xCB14, "12", Value(12)},
};
INSTANTIATE_TEST_SUITE_P(ItemParameters, ReplyItem, testing::ValuesIn(kParameters), CaseName());

// --- Tariff tables: MMDDNN zones and holidays, hhmmNN segments ------------------

const ItemCase kTables[] = {
    // 031501: month 03, day 15, table 01.
    {"ZoneC321", 0xC321, "01 15 03", Zone(3, 15, 1, 3)},
    {"ZoneC32E", 0xC32E, "02 01 10", Zone(10, 1, 2, 10)},
    // 01031501: nExtra v div 10^4 = 103, nMonth 103 mod 100.
    {"ZoneFourBytes", 0xC321, "01 15 03 01", Zone(3, 15, 1, 103)},
    {"HolidayC411", 0xC411, "01 01 01", Zone(1, 1, 1, 1)},
    {"HolidayC41D", 0xC41D, "05 25 12", Zone(12, 25, 5, 12)},
    {"ZoneCB21", 0xCB21, "01 15 03", Zone(3, 15, 1, 3)},
    {"ZoneCB2E", 0xCB2E, "03 31 12", Zone(12, 31, 3, 12)},
    // 083001: 08:30, tariff 01.
    {"SegmentC331", 0xC331, "01 30 08", Segment(8, 30, 1, 8)},
    {"SegmentC315", 0xC315, "03 00 22", Segment(22, 0, 3, 22)},
    {"SegmentC320", 0xC320, "02 45 23", Segment(23, 45, 2, 23)},
    {"SegmentC300", 0xC300, "04 15 07", Segment(7, 15, 4, 7)},
    {"SegmentC3A8", 0xC3A8, "01 00 00", Segment(0, 0, 1, 0)},
    {"SegmentFourBytes", 0xC331, "01 30 08 01", Segment(8, 30, 1, 108)},
    {"SegmentCB15", 0xCB15, "04 15 07", Segment(7, 15, 4, 7)},
    {"SegmentCB20", 0xCB20, "01 30 08", Segment(8, 30, 1, 8)},
    {"SegmentCB31", 0xCB31, "01 30 08", Segment(8, 30, 1, 8)},
    // CA14: v mod 100 and (v div 100) mod 100 into aDWord, the second also
    // into nExtra.
    {"TwoValuesCA14", 0xCA14, "34 12", Decoded().Dwords({34, 12}).Extra(12)},
    {"TwoValuesCA14Wide", 0xCA14, "78 56 34 12", Decoded().Dwords({78, 56}).Extra(56)},
    {"TwoValuesCA14OneByte", 0xCA14, "05", Decoded().Dwords({5, 0}).Extra(0)},
};
INSTANTIATE_TEST_SUITE_P(ItemTables, ReplyItem, testing::ValuesIn(kTables), CaseName());

// --- Identifiers without a row: accepted with every preset ------------------------

const ItemCase kNone[] = {
    {"B200", 0xB200, "34 12", Decoded()}, {"B215", 0xB215, "34 12", Decoded()},
    {"B2E0", 0xB2E0, "34 12", Decoded()}, {"B301", 0xB301, "34 12", Decoded()},
    {"B390", 0xB390, "34 12", Decoded()}, {"B3A1", 0xB3A1, "34 12", Decoded()},
    {"B3E1", 0xB3E1, "34 12", Decoded()}, {"B610", 0xB610, "34 12", Decoded()},
    {"B614", 0xB614, "34 12", Decoded()}, {"B620", 0xB620, "34 12", Decoded()},
    {"B624", 0xB624, "34 12", Decoded()}, {"B636", 0xB636, "34 12", Decoded()},
    {"B644", 0xB644, "34 12", Decoded()}, {"B654", 0xB654, "34 12", Decoded()},
    {"B660", 0xB660, "34 12", Decoded()}, {"B701", 0xB701, "34 12", Decoded()},
    {"B780", 0xB780, "34 12", Decoded()}, {"B79A", 0xB79A, "34 12", Decoded()},
    {"B7E0", 0xB7E0, "34 12", Decoded()}, {"BA10", 0xBA10, "34 12", Decoded()},
    {"BF21", 0xBF21, "34 12", Decoded()}, {"C012", 0xC012, "34 12", Decoded()},
    {"C019", 0xC019, "34 12", Decoded()}, {"C024", 0xC024, "34 12", Decoded()},
    {"C036", 0xC036, "34 12", Decoded()}, {"C110", 0xC110, "34 12", Decoded()},
    {"C11B", 0xC11B, "34 12", Decoded()}, {"C120", 0xC120, "34 12", Decoded()},
    {"C210", 0xC210, "34 12", Decoded()}, {"C213", 0xC213, "34 12", Decoded()},
    {"C221", 0xC221, "34 12", Decoded()}, {"C223", 0xC223, "34 12", Decoded()},
    {"C410", 0xC410, "34 12", Decoded()}, {"C420", 0xC420, "34 12", Decoded()},
    {"C512", 0xC512, "34 12", Decoded()}, {"C520", 0xC520, "34 12", Decoded()},
    {"C600", 0xC600, "34 12", Decoded()}, {"C614", 0xC614, "34 12", Decoded()},
    {"C634", 0xC634, "34 12", Decoded()}, {"C710", 0xC710, "34 12", Decoded()},
    {"C811", 0xC811, "34 12", Decoded()}, {"C9A0", 0xC9A0, "34 12", Decoded()},
    {"CA10", 0xCA10, "34 12", Decoded()}, {"CA15", 0xCA15, "34 12", Decoded()},
    {"CC10", 0xCC10, "34 12", Decoded()}, {"CF11", 0xCF11, "34 12", Decoded()},
    {"Class0", 0x0010, "34 12", Decoded()}, {"Class8", 0x8010, "34 12", Decoded()},
    {"ClassD", 0xD000, "34 12", Decoded()}, {"ClassE", 0xE011, "34 12", Decoded()},
    // Reaches the host as C010, but class F has no row.
    {"ClassF", 0xF010, "03 09 05 08", Decoded()},
};
INSTANTIATE_TEST_SUITE_P(ItemNone, ReplyItem, testing::ValuesIn(kNone), CaseName());

// --- Nothing after DI0 DI1 ------------------------------------------------------

struct EmptyItemCase {
    std::string name;
    uint8_t control;
    std::vector<uint8_t> data;  // values before +0x33
};
void PrintTo(const EmptyItemCase &c, std::ostream *os) { *os << c.name; }

const EmptyItemCase kEmptyItems[] = {
    {"IdentifierOnly", 0x81, {0x10, 0x90}},
    {"BlockIdentifierOnly", 0x81, {0x1F, 0x90}},
    // With bit 0x40 but two bytes: no error reply.
    {"AbnormalWithTwoBytes", 0xC1, {0x10, 0x90}},
    {"WriteReplyWithIdentifier", 0x84, {0x10, 0xC0}},
    // One byte without bit 0x40: DI1 is read from the checksum.
    {"OneByte", 0x81, {0x10}},
    {"OneBlockByte", 0x81, {0x1F}},
};

class ReplyEmptyItem : public testing::TestWithParam<EmptyItemCase> {};

// Refused after the presets: they stay, with the refusal text in cMessage;
// the DI fields hold what positions 10 and 11 carry, less 0x33.
TEST_P(ReplyEmptyItem, RefusedWithThePresets) {
    const EmptyItemCase &c = GetParam();
    const std::vector<uint8_t> frame = ReplyFrame(c.control, c.data);
    const auto frame_di = static_cast<uint16_t>(Minus33(frame[11]) << 8 | Minus33(frame[10]));
    ForEachLayout(frame, nullptr, [&](ReplyRecord &record, int result) {
        ExpectRefused(*record, result, kNoItemData);
        ExpectAddress(*record, "000000000001");
        Decoded().Message(kNoItemData).ExpectIn(*record, frame_di);
    });
}

INSTANTIATE_TEST_SUITE_P(ReplyNoItemData, ReplyEmptyItem, testing::ValuesIn(kEmptyItems),
                         CaseName());

}  // namespace
}  // namespace dlt645test
