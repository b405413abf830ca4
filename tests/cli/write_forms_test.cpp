// The write forms of `dlt645 write`: an identifier has one exactly where the
// library sends a value with its write, and VALUE lands in the fields that
// payload is built from.
#include "shortcut_values.h"
#include "gbk.h"
#include "value_checks.h"
#include "write_forms.h"

#include <gtest/gtest.h>

#include <dlt645/dlt645.h>

#include <cstring>

#include <set>
#include <string>
#include <vector>

namespace dlt645::tool {
namespace {

// What the library itself does with a write of id: Param2Protocol with a
// password, byReadFlag 0 and nothing else set. L = 2 (the identifier alone)
// or the refusal of an item that class C3 or C6 does not list means the
// library sends no value; a longer frame, or a refusal of the value (too few
// elements, a text that is not hexadecimal), means a payload.
bool LibraryWritesAValue(uint16_t id) {
    PROTOCOL_PARAM p{};
    p.wDataId = id;
    std::strcpy(p.cAddress, "1");
    std::strcpy(p.cPassword, "00000000");
    p.byReadFlag = 0;
    const int result = Param2Protocol(&p);
    const std::string message = GbkToUtf8(p.cMessage);
    dlt645_record_clear(&p);
    if (result == 1) {
        return p.cFrame[4 + 9] != 2;  // L, behind the four wake-up bytes
    }
    // "该命令0XC3%02X不存在", "该命令0XC6%02X不存在": no such item.
    const bool no_such_item = message.rfind("该命令0XC3", 0) == 0 ||
                              message.rfind("该命令0XC6", 0) == 0;
    return !no_such_item;
}

// The identifiers that go out unchanged on the write family: class C, and F634
// and F635 (sent as B634 and B635). Every other identifier is written as its
// class-C form, so its value form is that of the class-C identifier.
bool WrittenAsGiven(uint32_t id) {
    return (id >= 0xC000 && id <= 0xCFFF) || id == 0xF634 || id == 0xF635;
}

TEST(WriteForms, RowExactlyWhereTheLibraryWritesAValue) {
    for (uint32_t id = 0; id <= 0xFFFF; ++id) {
        const auto di = static_cast<uint16_t>(id);
        if (!WrittenAsGiven(id)) {
            EXPECT_EQ(FindWriteRow(di), nullptr) << std::hex << id;
            continue;
        }
        EXPECT_EQ(FindWriteRow(di) != nullptr, LibraryWritesAValue(di)) << std::hex << id;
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
        const catalog::Row *row = FindWriteRow(c.id);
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
        const catalog::Row *row = FindWriteRow(c.id);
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
    int32_t rate = 0;
    for (const int32_t known : {300, 600, 1200, 2400, 4800, 9600}) {
        EXPECT_EQ(ParseRate(std::to_string(known), &rate), "");
        EXPECT_EQ(rate, known);
    }
    EXPECT_NE(ParseRate("1201", &rate), "");
    EXPECT_NE(ParseRate("19200", &rate), "");
    EXPECT_NE(ParseRate("09600", &rate), "");
    CalendarTime time;
    EXPECT_EQ(ParseDateTime("2009-07-15 23:45:30", &time), "");
    EXPECT_EQ(time.year, 2009);
    EXPECT_EQ(time.second, 30);
    EXPECT_EQ(ParseDateTime("2009-07-15T23:45:30", &time), "");
    EXPECT_NE(ParseDateTime("2009-07-15  23:45:30", &time), "");
    EXPECT_EQ(ParseDateTime("2009-07-32 23:45:30", &time), "day 32 is not in month 7");
}

// The level and the password as the codec's text: the level byte goes out
// first, then the password lowest byte first, the order in which a C21F
// reply carries the level (one byte) and the password (three bytes, the
// lowest first). A C21F reply with the same four bytes reads back as level 2
// and password 123456.
TEST(ShortcutValues, PasswordWireOrderMatchesTheC21FReply) {
    std::string text;
    ASSERT_EQ(PasswordText("02", "123456", &text), "");
    EXPECT_EQ(text, "12345602");

    PROTOCOL_PARAM write{};
    write.wDataId = 0xC011;
    std::strcpy(write.cAddress, "1");
    std::memcpy(write.cPassword, text.data(), text.size());
    ASSERT_EQ(Param2Protocol(&write), 1);
    // FE x4, 68, six address bytes, 68, 04, L, DI0, DI1, then the password.
    const uint8_t *password = write.cFrame + 4 + 12;
    EXPECT_EQ(password[0] - 0x33, 0x02);
    EXPECT_EQ(password[1] - 0x33, 0x56);
    EXPECT_EQ(password[2] - 0x33, 0x34);
    EXPECT_EQ(password[3] - 0x33, 0x12);

    // C21F: pulse width 80 00 (0080), then 02 56 34 12, +33 each; sum F1.
    const uint8_t reply[] = {0x68, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x68, 0x81, 0x08,
                             0x52, 0xF5, 0xB3, 0x33, 0x35, 0x89, 0x67, 0x45, 0xF1, 0x16};
    PROTOCOL_PARAM read{};
    std::memcpy(read.cFrame, reply, sizeof reply);
    read.nFrameLen = static_cast<int32_t>(sizeof reply);
    ASSERT_EQ(Protocol2Param(&read), 1);
    ASSERT_EQ(read.aDWord.GetSize(), 3);
    EXPECT_EQ(read.aDWord.GetAt(0), 80u);      // the pulse width
    EXPECT_EQ(read.aDWord.GetAt(1), 2u);       // the level
    EXPECT_EQ(read.aDWord.GetAt(2), 123456u);  // the password
}

TEST(ShortcutValues, NewAddressDigits) {
    std::string digits;
    EXPECT_EQ(NewAddressDigits("1234", &digits), "");
    EXPECT_EQ(digits, "000000001234");
    EXPECT_EQ(NewAddressDigits("abcdef012345", &digits), "");
    EXPECT_EQ(digits, "ABCDEF012345");
    EXPECT_NE(NewAddressDigits("", &digits), "");
    EXPECT_NE(NewAddressDigits("999999999999", &digits), "");
    EXPECT_NE(NewAddressDigits("aa0000000001", &digits), "");
    EXPECT_EQ(NewAddressDigits("0A0A00000001", &digits), "");  // A0 and 0A are no AA byte
}

}  // namespace
}  // namespace dlt645::tool
