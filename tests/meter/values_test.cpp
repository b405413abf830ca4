// Item values between a profile's text and the bytes a meter sends, layout by
// layout: the bytes lowest first, so that written highest first they read as
// the value.
#include <gtest/gtest.h>

#include <dlt645/meter.h>

#include <string>

#include "meter/meter_support.h"

namespace dlt645metertest {
namespace {

using dlt645::meter::CheckValue;
using dlt645::meter::FormatValue;
using dlt645::meter::ParseValue;

TEST(MeterValues, TextToBytesAndBack) {
    struct Case {
        uint16_t id;
        const char *text;
        const char *bytes;
        const char *back;  // the text the bytes give back
    };
    const Case cases[] = {
        {0x9010, "1201.00", "00 01 12 00", "1201.00"},
        {0x9010, "1201", "00 01 12 00", "1201.00"},       // the decimals filled in
        {0x9010, "0.5", "50 00 00 00", "0.50"},
        {0xA010, "1.2345", "45 23 01", "1.2345"},
        {0xB611, "220", "20 02", "220"},
        {0xB630, "12.3456", "56 34 12", "12.3456"},
        {0xB650, "1", "00 10", "1.000"},
        {0xB010, "12-24 08:30", "30 08 24 12", "12-24 08:30"},
        {0xB730, "26-12-24 18:05", "05 18 24 12 26", "26-12-24 18:05"},
        {0xC035, "26-01-02", "02 01 26", "26-01-02"},
        // 2026-12-25 is a Friday: WW 05 first.
        {0xC010, "2026-12-25", "05 25 12 26", "2026-12-25"},
        {0xC010, "1999-01-01", "05 01 01 99", "1999-01-01"},
        {0xC011, "23:45:30", "30 45 23", "23:45:30"},
        {0xC018, "5", "05", "05"},
        {0xC032, "1", "01 00 00 00 00 00", "000000000001"},
        {0xC034, "ABCDEF012345", "45 23 01 EF CD AB", "ABCDEF012345"},
        {0xC321, "3,1,2", "02 01 03", "03,01,02"},
        {0xC117, "25,10", "10 25", "25,10"},
        {0xB370, "12.34,56.78,26-12-25 10:05", "34 12 00 00 78 56 00 00 05 10 25 12 26",
         "12.34,56.78,26-12-25 10:05"},
        {0xC222, "9600", "40", "9600"},
        {0xC212, "12345602", "02 56 34 12", "12345602"},
        {0x901F, "remaining=1.00,purchases=258,type=91",
         "00 01 00 00 00 00 00 00 00 02 01 00 00 00 00 00 00 91",
         "remaining=1.00,amount=0.00,sign=00,purchases=258,digits=00000000,device=00,run=00,type=91"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        Bytes bytes;
        ASSERT_EQ(ParseValue(c.id, c.text, bytes), "");
        EXPECT_EQ(Hex(bytes), c.bytes);
        EXPECT_EQ(FormatValue(c.id, bytes), c.back);
        EXPECT_EQ(CheckValue(c.id, bytes), "");
    }
}

// Bytes that are not in the item's layout: no text, and refused when written.
TEST(MeterValues, BytesOutOfTheLayout) {
    const std::pair<uint16_t, const char *> cases[] = {
        {0x9010, "0A 00 00 00"},   // not decimal
        {0x9010, "00 00 00"},      // one byte short
        {0xC011, "00 60 00"},      // minute 60
        {0xC010, "07 01 01 26"},   // day of week 7
        {0xC010, "00 30 02 26"},   // 30 February
        {0xC222, "30"},            // two rate bits
        {0xB010, "00 00 32 01"},   // day 32
    };
    for (const auto &[id, hex] : cases) {
        EXPECT_NE(CheckValue(id, FromHex(hex)), "") << hex;
        EXPECT_EQ(FormatValue(id, FromHex(hex)), "") << hex;
    }
}

}  // namespace
}  // namespace dlt645metertest
