// The write table of `dlt645 write`: every identifier whose write carries a
// payload has a row, the identifiers without one have none, and VALUE lands in
// the fields that payload is built from.
#include "shortcut_values.h"
#include "write_forms.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace dlt645::tool {
namespace {

void AddRange(std::vector<uint16_t> *ids, unsigned first, unsigned last) {
    for (unsigned id = first; id <= last; ++id) {
        ids->push_back(static_cast<uint16_t>(id));
    }
}

// The identifiers with a payload of their own, as a write request gives them:
// single items and blocks of classes C0 to C6 and CB, and F634, F635 (sent
// as B634, B635).
std::vector<uint16_t> WritableIdentifiers() {
    std::vector<uint16_t> ids;
    AddRange(&ids, 0xF634, 0xF635);
    for (const unsigned id : {0xC010u, 0xC011u, 0xC01Fu, 0xC030u, 0xC031u, 0xC032u, 0xC033u,
                              0xC034u, 0xC03Fu}) {
        ids.push_back(static_cast<uint16_t>(id));
    }
    AddRange(&ids, 0xC111, 0xC11A);
    ids.push_back(0xC11F);
    for (const unsigned id : {0xC211u, 0xC212u, 0xC21Fu}) {
        ids.push_back(static_cast<uint16_t>(id));
    }
    for (const unsigned klass : {0xC300u, 0xCB00u}) {  // one table for both
        AddRange(&ids, klass + 0x10, klass + 0x14);
        ids.push_back(static_cast<uint16_t>(klass + 0x1F));
        for (unsigned high = 0x20; high <= 0xA0; high += 0x10) {
            AddRange(&ids, klass + high + 0x1, klass + high + 0xE);
            ids.push_back(static_cast<uint16_t>(klass + high + 0xF));
        }
    }
    AddRange(&ids, 0xC400, 0xC41F);
    AddRange(&ids, 0xC510, 0xC511);
    for (const unsigned id : {0xC610u, 0xC611u, 0xC612u, 0xC613u, 0xC620u, 0xC621u, 0xC622u,
                              0xC623u, 0xC630u, 0xC631u, 0xC632u, 0xC633u}) {
        ids.push_back(static_cast<uint16_t>(id));
    }
    return ids;
}

TEST(WriteForms, EveryWritableIdentifierHasARow) {
    for (const uint16_t id : WritableIdentifiers()) {
        EXPECT_NE(FindWriteRow(id), nullptr) << std::hex << id;
    }
}

TEST(WriteForms, NoRowWithoutAPayload) {
    // The rows cover the writable identifiers and nothing else: no payload
    // (C012, C035, C11B, C213, C315, C512, C710, ...), a refused C320 / CBA0, a
    // C6 item outside its table, and identifiers outside class C.
    const std::vector<uint16_t> writable = WritableIdentifiers();
    const std::set<uint16_t> expected(writable.begin(), writable.end());
    std::set<uint16_t> covered;
    for (const WriteRow &row : WriteRows()) {
        EXPECT_LE(row.first, row.last);
        for (unsigned id = row.first; id <= row.last; ++id) {
            EXPECT_TRUE(covered.insert(static_cast<uint16_t>(id)).second)
                << std::hex << id << " in two rows";
        }
    }
    EXPECT_EQ(covered, expected);
    for (const unsigned id : {0x9010u, 0xB634u, 0xC320u, 0xCBA0u, 0xC614u, 0xC710u, 0xFC08u}) {
        EXPECT_EQ(FindWriteRow(static_cast<uint16_t>(id)), nullptr) << std::hex << id;
    }
}

TEST(WriteForms, ValueLandsInThePayloadFields) {
    struct Case {
        uint16_t id;
        const char *value;
        bool (*holds)(const PROTOCOL_PARAM &record);
    };
    const Case cases[] = {
        // 2009-07-15 was a Wednesday: week digit 3; the item takes the year as 09.
        {0xC010, "2009-07-15",
         [](const PROTOCOL_PARAM &p) {
             return p.nYear == 9 && p.nMonth == 7 && p.nDay == 15 && p.nWeek == 3;
         }},
        {0xC011, "23:45:30",
         [](const PROTOCOL_PARAM &p) { return p.nHour == 23 && p.nMinute == 45 && p.nSecond == 30; }},
        {0xF634, "12.34", [](const PROTOCOL_PARAM &p) { return p.dValue == 12.34; }},
        {0xC111, "15", [](const PROTOCOL_PARAM &p) { return p.nMinute == 15 && p.nValue == 0; }},
        {0xC113, "5", [](const PROTOCOL_PARAM &p) { return p.nSecond == 5; }},
        {0xC117, "25,8", [](const PROTOCOL_PARAM &p) { return p.nDay == 25 && p.nHour == 8; }},
        {0xC321, "3,15,1",
         [](const PROTOCOL_PARAM &p) { return p.nMonth == 3 && p.nDay == 15 && p.nValue == 1; }},
        {0xCB35, "8,30,2",
         [](const PROTOCOL_PARAM &p) { return p.nHour == 8 && p.nMinute == 30 && p.nValue == 2; }},
        {0xC510, "5,9,8,15",
         [](const PROTOCOL_PARAM &p) {
             return p.nMonth == 5 && p.nDay == 9 && p.nHour == 8 && p.nMinute == 15;
         }},
        {0xC511, "60", [](const PROTOCOL_PARAM &p) { return p.nMinute == 60; }},
        {0xC212, "12345678", [](const PROTOCOL_PARAM &p) { return p.nValue == 12345678; }},
        {0xC032, "123456789012",
         [](const PROTOCOL_PARAM &p) { return std::string(p.cMessage) == "123456789012"; }},
        {0xC01F, "9,7,15,3,23,45,30",
         [](const PROTOCOL_PARAM &p) {
             return p.aDWord.GetSize() == 7 && p.aDWord.GetAt(0) == 9 && p.aDWord.GetAt(6) == 30;
         }},
        {0xC03F, "1,2,3,4,5",
         [](const PROTOCOL_PARAM &p) {
             return p.aString.GetSize() == 5 && std::string(p.aString.GetAt(4)) == "5";
         }},
    };
    for (const Case &c : cases) {
        PROTOCOL_PARAM record{};
        const WriteRow *row = FindWriteRow(c.id);
        ASSERT_NE(row, nullptr) << std::hex << c.id;
        EXPECT_EQ(StoreWriteValue(*row, c.value, record), "") << std::hex << c.id;
        EXPECT_TRUE(c.holds(record)) << std::hex << c.id << " " << c.value;
    }
}

TEST(WriteForms, RefusedValuesChangeNothing) {
    struct Case {
        uint16_t id;
        std::string value;
        const char *reason;
    };
    const Case cases[] = {
        {0xC010, "2009-02-29", "day 29 is not in month 2"},
        {0xC010, "2009-13-01", "month 13 is not 01..12"},
        {0xC010, "09-07-15", "not a date YYYY-MM-DD"},
        {0xC011, "24:00:00", "not a time of day 00:00:00..23:59:59"},
        {0xC011, "23:45", "not a time hh:mm:ss"},
        {0xC321, "3,15", "2 numbers, expected 3: MM,DD,NN (month, day, table)"},
        {0xC321, "3,x,1", "nDay: not an integer (decimal, or hexadecimal after 0x)"},
        {0xC111, "2147483648", "nMinute: out of range -2147483648..2147483647"},
        {0xF634, "12,34", "dValue: not a decimal number (digits, optional fraction and exponent)"},
        {0xC032, std::string(257, '1'),
         "cMessage: 257 bytes in GBK, longer than the 256 bytes of cMessage"},
    };
    for (const Case &c : cases) {
        PROTOCOL_PARAM record{};
        const WriteRow *row = FindWriteRow(c.id);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(StoreWriteValue(*row, c.value, record), c.reason) << c.value;
        EXPECT_EQ(record.nDay, 0);
        EXPECT_EQ(record.nMonth, 0);
        EXPECT_EQ(record.nValue, 0);
    }
}

TEST(ShortcutValues, DayOfWeek) {
    // 1970-01-01 Thursday, 2000-02-29 Tuesday, 2009-07-15 Wednesday,
    // 2024-03-03 Sunday, 1999-12-31 Friday.
    EXPECT_EQ(DayOfWeek(1970, 1, 1), 4);
    EXPECT_EQ(DayOfWeek(2000, 2, 29), 2);
    EXPECT_EQ(DayOfWeek(2009, 7, 15), 3);
    EXPECT_EQ(DayOfWeek(2024, 3, 3), 0);
    EXPECT_EQ(DayOfWeek(1999, 12, 31), 5);
}

TEST(ShortcutValues, Words) {
    uint16_t id = 0;
    EXPECT_EQ(ParseIdentifier("9010", &id), "");
    EXPECT_EQ(id, 0x9010);
    EXPECT_EQ(ParseIdentifier("0xc10", &id), "");
    EXPECT_EQ(id, 0x0C10);
    EXPECT_NE(ParseIdentifier("90100", &id), "");
    EXPECT_NE(ParseIdentifier("0x", &id), "");
    EXPECT_NE(ParseIdentifier("90G0", &id), "");
    EXPECT_EQ(CheckAddress("1"), "");
    EXPECT_EQ(CheckAddress("AAAAAAAAAAAA"), "");
    EXPECT_EQ(CheckAddress("1234567890123"), "13 digits, more than the 12 of a meter address");
    EXPECT_NE(CheckAddress(""), "");
    EXPECT_NE(CheckAddress("12 34"), "");
    EXPECT_EQ(CheckPassword("0123abCD"), "");
    EXPECT_NE(CheckPassword("0123456"), "");
    EXPECT_NE(CheckPassword("012345678"), "");
    int32_t rate = 0;
    for (const int32_t known : {300, 600, 2400, 4800, 9600}) {
        EXPECT_EQ(ParseRate(std::to_string(known), &rate), "");
        EXPECT_EQ(rate, known);
    }
    EXPECT_NE(ParseRate("1200", &rate), "");
    EXPECT_NE(ParseRate("09600", &rate), "");
    CalendarTime time;
    EXPECT_EQ(ParseDateTime("2009-07-15 23:45:30", &time), "");
    EXPECT_EQ(time.year, 2009);
    EXPECT_EQ(time.second, 30);
    EXPECT_EQ(ParseDateTime("2009-07-15T23:45:30", &time), "");
    EXPECT_NE(ParseDateTime("2009-07-15  23:45:30", &time), "");
    EXPECT_EQ(ParseDateTime("2009-07-32 23:45:30", &time), "day 32 is not in month 7");
}

}  // namespace
}  // namespace dlt645::tool
