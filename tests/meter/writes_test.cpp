// Writes through the bus: every payload row and every block write of the
// codec is taken (the password checked) and reads back as the codec renders
// it. The expectations follow the payload rules, not the fields written: C030
// sends three bytes of nValue, C11A's reading loses its point, C21F moves the
// C212 digits to the high end, C31F clamps its counts, C01F sends a two-digit
// year that reads back as four, class C6 takes high x 256 + low.
#include <gtest/gtest.h>

#include <dlt645/meter.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "encode/payload_rows.h"
#include "meter/meter_support.h"
#include "support/gbk.h"

namespace dlt645metertest {
namespace {

struct WriteCase {
    const char *name;
    uint16_t id;
    std::function<void(PROTOCOL_PARAM &)> fill;
    uint16_t read;
    std::vector<std::string> fields;
};

void Dwords(PROTOCOL_PARAM &p, std::initializer_list<uint32_t> values) {
    for (const uint32_t v : values) p.aDWord.Add(v);
}
void Strings(PROTOCOL_PARAM &p, std::initializer_list<const char *> texts) {
    for (const char *t : texts) p.aString.Add(t);
}

// Twelve zones of the catalogue's initial "01,01,01" after the ones written.
std::string DefaultZones(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += ",1,1,1";
    return text;
}

const WriteCase kWrites[] = {
    // dValue x 100 rounded half away from zero: 1234.5 -> 1235, two bytes.
    {"PowerLimitF634", 0xF634, [](PROTOCOL_PARAM &p) { p.dValue = 12.345; }, 0xB634,
     {"nValue=1235", "dValue=12.35"}},
    // Week, day, month, year: 2026-12-31 is a Thursday.
    {"DateC010", 0xC010,
     [](PROTOCOL_PARAM &p) { p.nYear = 26; p.nMonth = 12; p.nDay = 31; p.nWeek = 4; }, 0xC010,
     {"nYear=2026", "nMonth=12", "nDay=31", "nWeek=4"}},
    {"TimeC011", 0xC011,
     [](PROTOCOL_PARAM &p) { p.nHour = 23; p.nMinute = 45; p.nSecond = 30; }, 0xC011,
     {"nHour=23", "nMinute=45", "nSecond=30"}},
    // The two-digit year 26 reads back as 2026; 2026-01-02 is a Friday.
    {"DateTimeC01F", 0xC01F, [](PROTOCOL_PARAM &p) { Dwords(p, {26, 1, 2, 5, 13, 14, 15}); },
     0xC01F, {"aDWord=2026,1,2,5,13,14,15"}},
    // Three decimal pairs of nValue, lowest first: 1234567 sends 67 45 23.
    {"ConstantC030", 0xC030, [](PROTOCOL_PARAM &p) { p.nValue = 1234567; }, 0xC030,
     {"nValue=234567"}},
    {"ConstantC031", 0xC031, [](PROTOCOL_PARAM &p) { p.nValue = 1600; }, 0xC031,
     {"nValue=1600"}},
    // cMessage with "0" in front up to twelve digits.
    {"MeterNumberC032", 0xC032, [](PROTOCOL_PARAM &p) { std::strcpy(p.cMessage, "12345"); },
     0xC032, {"aString=000000012345"}},
    {"DeviceCodeC034", 0xC034, [](PROTOCOL_PARAM &p) { std::strcpy(p.cMessage, "ABCDEF"); },
     0xC034, {"aString=000000ABCDEF"}},
    {"ConstantsC03F", 0xC03F,
     [](PROTOCOL_PARAM &p) { Strings(p, {"1200", "3600", "1", "2", "ABC"}); }, 0xC03F,
     {"aString=001200|003600|000000000001|000000000002|000000000ABC", "aDWord=1200,3600"}},
    {"DemandPeriodC111", 0xC111, [](PROTOCOL_PARAM &p) { p.nMinute = 30; }, 0xC111,
     {"nMinute=30"}},
    {"HoldTimeC114", 0xC114, [](PROTOCOL_PARAM &p) { p.nSecond = 7; }, 0xC114, {"nSecond=7"}},
    {"DecimalsC116", 0xC116, [](PROTOCOL_PARAM &p) { p.nValue = 3; }, 0xC116, {"nValue=3"}},
    // The hour, then the day: 23 28; read back as the digits of 2823.
    {"ReadingDateC117", 0xC117, [](PROTOCOL_PARAM &p) { p.nDay = 28; p.nHour = 23; }, 0xC117,
     {"aDWord=0,0,0,0,2,8,2,3"}},
    {"LoadDayC118", 0xC118, [](PROTOCOL_PARAM &p) { p.nValue = 5; }, 0xC118, {"nValue=5"}},
    // 12345.6 rounds to 12346.
    {"StartReadingC119", 0xC119, [](PROTOCOL_PARAM &p) { p.dValue = 123.456; }, 0xC119,
     {"nValue=12346", "dValue=123.46"}},
    // Elements read as hexadecimal bytes; C117 as 28 (day), 23 (hour), sent
    // hour first; the readings lose their point: "0.5" is 05, 0.05.
    {"SettingsC11F", 0xC11F,
     [](PROTOCOL_PARAM &p) {
         Strings(p, {"15", "01", "05", "10", "02", "04", "28", "23", "05", "123456.78", "0.5"});
     },
     0xC11F,
     {"aDWord=15,1,5,10,2,4,28,23,5", "aString=15|01|05|10|02|04|28|23|05|123456.78|00000.05"}},
    // nValue % 100, nValue / 100: 34 12.
    {"PulseWidthC211", 0xC211, [](PROTOCOL_PARAM &p) { p.nValue = 1234; }, 0xC211,
     {"nValue=1234", "nSecond=1234"}},
    // Four decimal pairs, lowest first: the password becomes 11223344.
    {"PasswordC212", 0xC212, [](PROTOCOL_PARAM &p) { p.nValue = 11223344; }, 0xC212,
     {"nValue=11223344"}},
    // The width with "0" in front, 0075; the number with "0" after it,
    // 12340000: the password, read as C212.
    {"PulsePasswordC21F", 0xC21F, [](PROTOCOL_PARAM &p) { Dwords(p, {75, 1234}); }, 0xC212,
     {"nValue=12340000"}},
    // The low byte as a signed byte % 100: 300 is 0x12C, 0x2C = 44.
    {"ZonesCountC310", 0xC310, [](PROTOCOL_PARAM &p) { p.nValue = 300; }, 0xC310,
     {"nValue=44"}},
    // Tariffs above 10 and zones above 14 are clamped before they are sent.
    {"CountsC31F", 0xC31F, [](PROTOCOL_PARAM &p) { Dwords(p, {3, 2, 12, 20, 5}); }, 0xC31F,
     {"aDWord=3,2,10,14,5"}},
    // Groups (month, day, table) sent table, day, month: C321 and C322; the
    // other twelve zones keep their initial values.
    {"ZonesC32F", 0xC32F, [](PROTOCOL_PARAM &p) { Dwords(p, {3, 1, 1, 6, 15, 2}); }, 0xC32F,
     {"aDWord=3,1,1,6,15,2" + DefaultZones(12)}},
    {"SegmentsC33F", 0xC33F, [](PROTOCOL_PARAM &p) { Dwords(p, {6, 30, 1, 22, 0, 2}); }, 0xC332,
     {"nHour=22", "nMinute=0", "nValue=2"}},
    {"SegmentsC3AF", 0xC3AF, [](PROTOCOL_PARAM &p) { Dwords(p, {7, 15, 3}); }, 0xC3A1,
     {"nHour=7", "nMinute=15", "nValue=3"}},
    {"ZoneC321", 0xC321, [](PROTOCOL_PARAM &p) { p.nMonth = 3; p.nDay = 1; p.nValue = 2; }, 0xC321,
     {"nMonth=3", "nDay=1", "nValue=2"}},
    {"SegmentC331", 0xC331, [](PROTOCOL_PARAM &p) { p.nHour = 6; p.nMinute = 30; p.nValue = 1; },
     0xC331, {"nHour=6", "nMinute=30", "nValue=1"}},
    {"HolidayC411", 0xC411, [](PROTOCOL_PARAM &p) { p.nMonth = 10; p.nDay = 1; p.nValue = 2; },
     0xC411, {"nMonth=10", "nDay=1", "nValue=2"}},
    {"RestDayTableC41E", 0xC41E, [](PROTOCOL_PARAM &p) { p.nValue = 3; }, 0xC41E, {"nValue=3"}},
    // Two holidays and the single last element, C41E.
    {"HolidaysC41F", 0xC41F, [](PROTOCOL_PARAM &p) { Dwords(p, {10, 1, 2, 5, 1, 1, 4}); }, 0xC41E,
     {"nValue=4"}},
    {"HolidaysC41FGroups", 0xC41F, [](PROTOCOL_PARAM &p) { Dwords(p, {10, 1, 2, 5, 1, 1, 4}); },
     0xC412, {"nMonth=5", "nDay=1", "nValue=1"}},
    {"LoadStartC510", 0xC510,
     [](PROTOCOL_PARAM &p) { p.nMonth = 12; p.nDay = 25; p.nHour = 10; p.nMinute = 30; }, 0xC510,
     {"nMonth=12", "nDay=25", "nHour=10", "nMinute=30"}},
    // nMinute % 100, nMinute / 100: 34 12.
    {"LoadIntervalC511", 0xC511, [](PROTOCOL_PARAM &p) { p.nMinute = 1234; }, 0xC511,
     {"nMinute=1234"}},
    // nValue % 256, nValue / 256: 5 x 256 + 7 sends 07 05, read as 0507.
    {"ClassC6C610", 0xC610, [](PROTOCOL_PARAM &p) { p.nValue = 5 * 256 + 7; }, 0xC610,
     {"nValue=507"}},
    {"ClassC6C621", 0xC621, [](PROTOCOL_PARAM &p) { p.nValue = 2 * 256 + 3; }, 0xC621,
     {"nValue=203"}},
    {"ClassC6C631", 0xC631, [](PROTOCOL_PARAM &p) { p.nValue = 9 * 256 + 9; }, 0xC631,
     {"nValue=909"}},
    // nValue % 100.
    {"ClassC6C613", 0xC613, [](PROTOCOL_PARAM &p) { p.nValue = 199; }, 0xC613, {"nValue=99"}},
    {"ClassC6C623", 0xC623, [](PROTOCOL_PARAM &p) { p.nValue = 42; }, 0xC623, {"nValue=42"}},
    {"ClassC6C633", 0xC633, [](PROTOCOL_PARAM &p) { p.nValue = 7; }, 0xC633, {"nValue=7"}},
    // Class CB takes the rows of class C3.
    {"CountCB12", 0xCB12, [](PROTOCOL_PARAM &p) { p.nValue = 6; }, 0xCB12, {"nValue=6"}},
    {"CountsCB1F", 0xCB1F, [](PROTOCOL_PARAM &p) { Dwords(p, {1, 2, 30, 4, 5}); }, 0xCB12,
     {"nValue=10"}},
    {"ZoneCB21", 0xCB21, [](PROTOCOL_PARAM &p) { p.nMonth = 4; p.nDay = 5; p.nValue = 1; }, 0xCB21,
     {"nMonth=4", "nDay=5", "nValue=1"}},
    {"ZonesCB2F", 0xCB2F, [](PROTOCOL_PARAM &p) { Dwords(p, {8, 9, 2}); }, 0xCB21,
     {"nMonth=8", "nDay=9", "nValue=2"}},
    {"SegmentCBA1", 0xCBA1, [](PROTOCOL_PARAM &p) { p.nHour = 1; p.nMinute = 2; p.nValue = 3; },
     0xCBA1, {"nHour=1", "nMinute=2", "nValue=3"}},
    {"SegmentsCB3F", 0xCB3F, [](PROTOCOL_PARAM &p) { Dwords(p, {9, 45, 4}); }, 0xCB31,
     {"nHour=9", "nMinute=45", "nValue=4"}},
};

// The meter's password is 12345602: the writes send it, and after the C212 or
// C21F write the new one.
TEST(MeterWrites, EveryPayloadRowReadsBackByItsRule) {
    for (const WriteCase &c : kWrites) {
        SCOPED_TRACE(c.name);
        Bus bus = OneMeter("");
        auto write = WriteRecord(c.id);
        c.fill(*write);
        const Exchange taken = Send(bus, *write);
        ASSERT_EQ(taken.outcome, Outcome::kReply) << taken.view;
        // 84, L 0: a write taken.
        EXPECT_EQ(taken.reply[8], 0x84);
        EXPECT_EQ(taken.reply[9], 0x00);
        EXPECT_EQ(Decode(taken.reply).result, 1);
        auto read = ReadRecord(c.read);
        const Exchange back = Send(bus, *read);
        ASSERT_EQ(back.outcome, Outcome::kReply) << back.view;
        const Decoded decoded = Decode(back.reply);
        EXPECT_EQ(decoded.result, 1);
        ExpectFields(*decoded, c.fields);
    }
}

// Every payload row of the codec that writes a value has a case: a written
// identifier of the row's class and DI0 range.
TEST(MeterWrites, EveryPayloadRowHasACase) {
    for (const dlt645::PayloadRow &row : dlt645::kPayloadRows) {
        if (row.layout == dlt645::PayloadLayout::kNoSuchC3Item ||
            row.layout == dlt645::PayloadLayout::kNoSuchC6Item) {
            continue;
        }
        bool covered = false;
        for (const WriteCase &c : kWrites) {
            const uint16_t sent = c.id == 0xF634 ? 0xB634 : c.id;
            const auto di1 = static_cast<uint8_t>(sent >> 8);
            const auto di0 = static_cast<uint8_t>(sent & 0xFF);
            covered = covered || (dlt645::TableClass(di1) == row.di1 &&
                                  dlt645::CoversDi0(di0, row.first, row.last, row.step));
        }
        EXPECT_TRUE(covered) << std::hex << int{row.di1} << " " << int{row.first} << ".."
                             << int{row.last};
    }
}

// After a write of C212 the old password is refused and the new one taken.
TEST(MeterWrites, PasswordWrittenAsC212IsTheNewPassword) {
    Bus bus = OneMeter("");
    auto write = WriteRecord(0xC212);
    write->nValue = 11223344;
    ASSERT_EQ(Send(bus, *write).outcome, Outcome::kReply);
    auto old_password = WriteRecord(0xC111);
    old_password->nMinute = 5;
    EXPECT_EQ(Send(bus, *old_password).error, dlt645::meter::kErrorPassword);
    auto new_password = WriteRecord(0xC111, "11223344");
    new_password->nMinute = 5;
    EXPECT_EQ(Send(bus, *new_password).outcome, Outcome::kReply);
}

// Writes refused, in the order the meter checks them: the identifier (known
// and writable), the password, the data; each reply decoded by the codec to
// its refusal text. Frames that the codec does not build are written here.
TEST(MeterWrites, RefusalsInTheirOrder) {
    struct Case {
        const char *name;
        std::function<Bytes()> frame;
        uint8_t error;
        const char *text;
    };
    const auto built = [](uint16_t id, const char *password, std::function<void(PROTOCOL_PARAM &)> fill) {
        return [=]() {
            auto p = WriteRecord(id, password);
            fill(*p);
            return RequestFrame(*p);
        };
    };
    const auto none = [](PROTOCOL_PARAM &) {};
    // A write of C020 (a status word, read only) with the password and one
    // byte: 68 01 00 00 00 00 00 68 04 07, DI0 20+33 = 53, DI1 C0+33 = F3,
    // 02 56 34 12 + 33 = 35 89 67 45, 00 + 33 = 33; sum D1 + 04 + 07 + 53 +
    // F3 + 35 + 89 + 67 + 45 + 33 = 3BF.
    const auto read_only = [] { return FromHex("68 01 00 00 00 00 00 68 04 07 53 F3 35 89 67 45 33 BF 16"); };
    // The same for D000, an identifier the meter does not have: 33 33 for
    // DI0 DI1; sum D1 + 04 + 07 + 33 + 33 + 35 + 89 + 67 + 45 + 33 = 2DF.
    const auto unknown = [] { return FromHex("68 01 00 00 00 00 00 68 04 07 33 33 35 89 67 45 33 DF 16"); };
    const Case cases[] = {
        {"ReadOnlyStatusWord", read_only, 0x02, kIdentifierText},
        {"UnknownIdentifier", unknown, 0x02, kIdentifierText},
        // C035 has no payload row: the codec sends the identifier alone.
        {"WithoutPassword", built(0xC035, "12345602", none), 0x02, kIdentifierText},
        {"WrongPassword", built(0xC111, "12345603", [](PROTOCOL_PARAM &p) { p.nMinute = 5; }),
         0x04, kPasswordText},
        // The wrong password is found before the bad data.
        {"WrongPasswordBeforeBadData",
         built(0xC011, "00000000", [](PROTOCOL_PARAM &p) { p.nHour = 24; }), 0x04, kPasswordText},
        {"HourOutOfRange", built(0xC011, "12345602", [](PROTOCOL_PARAM &p) { p.nHour = 24; }), 0x01,
         kIllegalDataText},
        {"MonthOutOfRange",
         built(0xC010, "12345602", [](PROTOCOL_PARAM &p) { p.nYear = 26; p.nMonth = 13; p.nDay = 1; }),
         0x01, kIllegalDataText},
        {"NoSuchDay",
         built(0xC010, "12345602", [](PROTOCOL_PARAM &p) { p.nYear = 26; p.nMonth = 2; p.nDay = 29; }),
         0x01, kIllegalDataText},
        // 12AB is sent as it is: no decimal digits for a meter constant.
        {"NotDecimal",
         built(0xC03F, "12345602", [](PROTOCOL_PARAM &p) { Strings(p, {"12AB", "1", "1", "1", "1"}); }),
         0x01, kIllegalDataText},
        // nMinute 12345: 45, then ToBcd(123) = C3, not a decimal pair.
        {"IntervalNotDecimal", built(0xC511, "12345602", [](PROTOCOL_PARAM &p) { p.nMinute = 12345; }),
         0x01, kIllegalDataText},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Bus bus = OneMeter("");
        const Bytes frame = c.frame();
        const Exchange e = bus.Handle(frame.data(), frame.size(), true);
        ASSERT_EQ(e.outcome, Outcome::kErrorReply) << e.view;
        EXPECT_EQ(e.error, c.error);
        // C4, L 1, the error byte + 33.
        EXPECT_EQ(e.reply[8], 0xC4);
        EXPECT_EQ(e.reply[9], 0x01);
        EXPECT_EQ(e.reply[10], c.error + 0x33);
        ExpectRefused(Decode(e.reply), c.text);
    }
    // A block write whose bytes end inside an item: C32F, the password, a
    // zone 01 01 03 and one byte 01 (the frame put together by ReplyFrame,
    // which writes any control byte).
    Bus bus = OneMeter("");
    Bytes data = {0x2F, 0xC3, 0x02, 0x56, 0x34, 0x12, 0x01, 0x01, 0x03, 0x01};
    const Bytes frame = dlt645::meter::ReplyFrame({0x01, 0, 0, 0, 0, 0}, 0x04, data);
    const Exchange e = bus.Handle(frame.data(), frame.size());
    EXPECT_EQ(e.error, dlt645::meter::kErrorIllegalData);
    // The refused writes changed nothing.
    auto read = ReadRecord(0xC321);
    ExpectFields(*Decode(Send(bus, *read).reply), {"nMonth=1", "nDay=1", "nValue=1"});
}

}  // namespace
}  // namespace dlt645metertest
