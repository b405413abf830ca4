// Writes of single data items (control code 4): the identifier mapping of
// the write family, the password, and the payload of every item.
//
// Data field: DI0, DI1, the four password bytes, the payload; every byte
// +0x33; L = payload + 6. An identifier without a payload is sent alone
// (L = 2, no password). Unless a row says otherwise the address is "1" and
// the password 12345678, whose bytes are 78 56 34 12 (AB 89 67 45 as sent).
#include <gtest/gtest.h>

#include <dlt645/dlt645.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "support/messages.h"
#include "support/record.h"

namespace {

using dlt645test::BusyErrCode;
using dlt645test::CaseName;
using dlt645test::ExpectFrame;
using dlt645test::FrameCase;
using dlt645test::GuardedRecord;
using dlt645test::kCodecRefused;
using dlt645test::RefusalCase;
using dlt645test::Request;
using dlt645test::RequestFrame;
using dlt645test::RequestRefusal;
using dlt645test::WithHex;
using dlt645test::Write;
namespace msg = dlt645test;

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// --- Identifier mapping: every write goes out in class C (its high digit
// replaced by C) except F634/F635 (→ B634/B635), the fixed-form commands and
// 0xFE00 reached through nAltDataId. wDataId keeps the host's identifier.
const FrameCase kMapping[] = {
    // C010 from nWeek 3, nDay 15, nMonth 7, nYear 9: 10+33 = 43, C0+33 = F3,
    // the password, 03 15 07 09 → 36 48 3A 3C; 22 bytes, L = 0A
    {"C010", Write(0xC010).Week(3).Date(9, 7, 15),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 0A 43 F3 AB 89 67 45 36 48 3A 3C E9 16"},
    {"Energy9010AsC010", Write(0x9010).Week(3).Date(9, 7, 15),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 0A 43 F3 AB 89 67 45 36 48 3A 3C E9 16"},
    {"DemandA010AsC010", Write(0xA010).Week(3).Date(9, 7, 15),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 0A 43 F3 AB 89 67 45 36 48 3A 3C E9 16"},
    {"ExtensionE010AsC010", Write(0xE010).Week(3).Date(9, 7, 15),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 0A 43 F3 AB 89 67 45 36 48 3A 3C E9 16"},
    {"Class1AsC010", Write(0x1010).Week(3).Date(9, 7, 15),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 0A 43 F3 AB 89 67 45 36 48 3A 3C E9 16"},
    {"ClassFAsC010", Write(0xF010).Week(3).Date(9, 7, 15),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 0A 43 F3 AB 89 67 45 36 48 3A 3C E9 16"},
    {"ThroughAlt9010", Write(0xFE00).Alt(0x9010).Week(3).Date(9, 7, 15),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 0A 43 F3 AB 89 67 45 36 48 3A 3C E9 16"},
    // F634 → B634: 34+33 = 67, B6+33 = E9; dValue 12.34 → 1234 → 34 12
    {"F634AsB634", Write(0xF634).Real(12.34),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 08 67 E9 AB 89 67 45 67 45 B9 16"},
    {"F635AsB635", Write(0xF635).Real(56.78),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 08 68 E9 AB 89 67 45 AB 89 42 16"},
    {"ThroughAltF634", Write(0xFE00).Alt(0xF634).Real(12.34),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 08 67 E9 AB 89 67 45 67 45 B9 16"},
    // E012 → C012, which has no payload: 45 F3 alone, L = 2
    {"E012AsC012", Write(0xE012), "FE FE FE FE 68 01 00 00 00 00 00 68 04 02 45 F3 0F 16"},
    // 9000 is no read-any request on the write family: C000, no payload
    {"Energy9000AsC000", Write(0x9000).Value(0x9010),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 02 33 F3 FD 16"},
    // FC0D is only special on the read family: CC0D → 40 FF alone
    {"FC0DAsCC0D", Write(0xFC0D), "FE FE FE FE 68 01 00 00 00 00 00 68 04 02 40 FF 16 16"},
    // FE00 through nAltDataId 0xFE00 stays FE00 (33 31), no payload
    {"ThroughAltFE00", Write(0xFE00).Alt(0xFE00),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 02 33 31 3B 16"},
    // 0x1234 → C234: class C2 without that DI0, no payload
    {"Class1AsC234", Write(0x1234), "FE FE FE FE 68 01 00 00 00 00 00 68 04 02 67 F5 33 16"},
};
INSTANTIATE_TEST_SUITE_P(Mapping, RequestFrame, testing::ValuesIn(kMapping), CaseName());

const RefusalCase kMappingRefusals[] = {
    // B634 itself takes the last row: C634, class C6 without DI0 0x34.
    {"B634AsC634", Write(0xB634).Real(12.34), kCodecRefused, WithHex(msg::kC6Unknown, 0x34)},
    // Only F634 and F635 keep class B6.
    {"F636AsC636", Write(0xF636).Real(12.34), kCodecRefused, WithHex(msg::kC6Unknown, 0x36)},
};
INSTANTIATE_TEST_SUITE_P(Mapping, RequestRefusal, testing::ValuesIn(kMappingRefusals), CaseName());

TEST(WriteFields, IdentifierSentDiffersFromWDataId) {
    GuardedRecord r(Write(0xF634).Real(12.34));
    r.ExpectFrame("FE FE FE FE 68 01 00 00 00 00 00 68 04 08 67 E9 AB 89 67 45 67 45 B9 16");
    EXPECT_EQ(r->wDataId, 0xF634);
    EXPECT_EQ(r->byFunction, 4);
    EXPECT_EQ(r->byDi1High, 0xB0);
    EXPECT_EQ(r->byDi1Mid, 0x04);
    EXPECT_EQ(r->byDi1Low, 0x02);
    EXPECT_EQ(r->byDi0High, 0x30);
    EXPECT_EQ(r->byDi0Low, 0x04);
}

// --- Password: the first 8 characters, "0" added at the end of a shorter
// text, most significant pair first (so its first pair is the last byte).
const FrameCase kPasswords[] = {
    // 1234567890ABCDEF fills the field; only 12345678 is sent
    {"FirstEightOfSixteen", Write(0xC710).Password("1234567890ABCDEF").Preset(BusyErrCode),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 02 43 FA 14 16"},
    {"FirstEightWithPayload",
     Write(0xC111).Password("1234567890ABCDEF").Preset(BusyErrCode).Time(0, 15, 0),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 07 44 F4 AB 89 67 45 48 3C 16"},
    // 12 → 12000000 → 00 00 00 12
    {"ShortPaddedAtEnd", Write(0xC111).Password("12").Time(0, 15, 0),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 07 44 F4 33 33 33 45 48 3A 16"},
    // abcdef → abcdef00 → 00 EF CD AB
    {"LowerCase", Write(0xC111).Password("abcdef").Time(0, 15, 0),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 07 44 F4 33 22 00 DE 48 8F 16"},
    // 0412345678 → 04123456 → 56 34 12 04: level 04 in the last byte
    {"LevelAndPassword", Write(0xC111).Password("0412345678").Time(0, 15, 0),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 07 44 F4 89 67 45 37 48 C8 16"},
    // Without a payload the password is not sent, but it must be valid.
    {"NoPayloadNoPassword", Write(0xC710).Password("FFFFFFFF"),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 02 43 FA 14 16"},
};
INSTANTIATE_TEST_SUITE_P(Password, RequestFrame, testing::ValuesIn(kPasswords), CaseName());

const RefusalCase kPasswordRefusals[] = {
    {"Empty", Write(0xC010).Password(""), kCodecRefused, msg::kWritePasswordEmpty},
    {"EmptyWithoutPayload", Write(0xC710).Password(""), kCodecRefused, msg::kWritePasswordEmpty},
    // The password comes before the payload's own checks.
    {"EmptyBeforeUnknownC6", Write(0xC614).Password(""), kCodecRefused, msg::kWritePasswordEmpty},
    {"EmptyBeforeBadValue", Write(0xC032).Password("").Message("G"), kCodecRefused,
     msg::kWritePasswordEmpty},
    {"EmptyBeforeBlockCount", Write(0xC01F).Password(""), kCodecRefused, msg::kWritePasswordEmpty},
    {"NonHex", Write(0xC010).Password("1234567G"), kCodecRefused, msg::kPasswordNotHex},
    {"NonHexAfterEighth", Write(0xC010).Password("12345678G"), kCodecRefused, msg::kPasswordNotHex},
    {"NonHexLastOfSixteen", Write(0xC010).Password("1234567890ABCDEZ"), kCodecRefused,
     msg::kPasswordNotHex},
    {"NonHexWithoutPayload", Write(0xC710).Password("G"), kCodecRefused, msg::kPasswordNotHex},
    {"Sign", Write(0xC010).Password("+1234567"), kCodecRefused, msg::kPasswordNotHex},
    {"NonHexBeforeUnknownC3", Write(0xC320).Password("G"), kCodecRefused, msg::kPasswordNotHex},
    // The address characters come first.
    {"AddressBeforeEmptyPassword", Write(0xC010).Password("").Address("G"), kCodecRefused,
     msg::kAddressNotHex},
};
INSTANTIATE_TEST_SUITE_P(Password, RequestRefusal, testing::ValuesIn(kPasswordRefusals),
                         CaseName());

// --- Class B6 (through F634/F635): dValue x 100 rounded half away from zero,
// 0 to 9999, as four BCD digits lowest pair first.
const FrameCase kClassB6[] = {
    // 12.34 x 100 is 1233.99999... in binary: rounding gives 1234 → 34 12
    {"B634Rounds1234", Write(0xF634).Real(12.34),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 08 67 E9 AB 89 67 45 67 45 B9 16"},
    // 0.29 x 100 = 28.999999999999996 → 29 → 29 00
    {"B634Rounds029", Write(0xF634).Real(0.29),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 08 67 E9 AB 89 67 45 5C 33 9C 16"},
    // 0.125 x 100 = 12.5 exactly → 13 → 13 00
    {"B634HalfAwayFromZero", Write(0xF634).Real(0.125),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 08 67 E9 AB 89 67 45 46 33 86 16"},
    {"B634Zero", Write(0xF634).Real(0.0),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 08 67 E9 AB 89 67 45 33 33 73 16"},
    // -0.004 x 100 = -0.4 → 0, inside 0 to 9999
    {"B634SmallNegativeRoundsToZero", Write(0xF634).Real(-0.004),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 08 67 E9 AB 89 67 45 33 33 73 16"},
    // 99.994 x 100 = 9999.4 → 9999 → 99 99
    {"B634Largest", Write(0xF634).Real(99.994),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 08 67 E9 AB 89 67 45 CC CC A5 16"},
    // 1.5 → 150 → 50 01
    {"B634Hundreds", Write(0xF634).Real(1.5),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 08 67 E9 AB 89 67 45 83 34 C4 16"},
    {"B635Rounds", Write(0xF635).Real(0.29),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 08 68 E9 AB 89 67 45 5C 33 9D 16"},
};
INSTANTIATE_TEST_SUITE_P(ClassB6, RequestFrame, testing::ValuesIn(kClassB6), CaseName());

const RefusalCase kClassB6Refusals[] = {
    // 99.996 x 100 = 9999.6 → 10000
    {"B634AboveRange", Write(0xF634).Real(99.996), kCodecRefused, msg::kValueOutOfRange},
    {"B634Hundred", Write(0xF634).Real(100.0), kCodecRefused, msg::kValueOutOfRange},
    // -0.005 x 100 = -0.5 → -1
    {"B634NegativeHalf", Write(0xF634).Real(-0.005), kCodecRefused, msg::kValueOutOfRange},
    {"B634Negative", Write(0xF634).Real(-0.01), kCodecRefused, msg::kValueOutOfRange},
    {"B634NaN", Write(0xF634).Real(kNaN), kCodecRefused, msg::kValueOutOfRange},
    {"B634Infinity", Write(0xF634).Real(kInf), kCodecRefused, msg::kValueOutOfRange},
    {"B634MinusInfinity", Write(0xF634).Real(-kInf), kCodecRefused, msg::kValueOutOfRange},
    // Far outside any 32-bit integer.
    {"B634Huge", Write(0xF634).Real(1e300), kCodecRefused, msg::kValueOutOfRange},
    {"B634HugeNegative", Write(0xF634).Real(-1e300), kCodecRefused, msg::kValueOutOfRange},
    {"B635AboveRange", Write(0xF635).Real(100.0), kCodecRefused, msg::kValueOutOfRange},
};
INSTANTIATE_TEST_SUITE_P(ClassB6, RequestRefusal, testing::ValuesIn(kClassB6Refusals), CaseName());

// --- Class C0.
const FrameCase kClassC0[] = {
    // nYear goes to ToBcd without % 100: 2009 is the byte D9 = -39,
    // q -3 r -9 → D0 | 07 = D7
    {"C010FourDigitYear", Write(0xC010).Week(3).Date(2009, 7, 15),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 0A 43 F3 AB 89 67 45 36 48 3A 0A B7 16"},
    // second, minute, hour
    {"C011", Write(0xC011).Time(23, 45, 30),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 09 44 F3 AB 89 67 45 63 78 56 26 16"},
    // six lowest decimal digits of nValue, lowest pair first
    {"C030", Write(0xC030).Value(123456),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 09 63 F3 AB 89 67 45 89 67 45 49 16"},
    {"C031SevenDigits", Write(0xC031).Value(1234567),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 09 64 F3 AB 89 67 45 9A 78 56 7D 16"},
    // -123: -23 → q -2 r -3 → ED; -1 → 0F; 0 → 00
    {"C030Negative", Write(0xC030).Value(-123),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 09 63 F3 AB 89 67 45 20 42 33 A9 16"},
    // The text is cMessage, not cAddress; "0" in front up to 12 digits.
    {"C032", Write(0xC032).Message("123456789012"),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 0C 65 F3 AB 89 67 45 45 C3 AB 89 67 45 01 16"},
    {"C033OneDigit", Write(0xC033).Message("1").Address("000000000099"),
     "FE FE FE FE 68 99 00 00 00 00 00 68 04 0C 66 F3 AB 89 67 45 34 33 33 33 33 33 E5 16"},
    // abcdef → 000000abcdef → EF CD AB 00 00 00
    {"C034LowerCase", Write(0xC034).Message("abcdef"),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 0C 67 F3 AB 89 67 45 22 00 DE 33 33 33 B4 16"},
    // The text ends at its NUL.
    {"C032StopsAtNul",
     Write(0xC032).Message("12").Preset([](PROTOCOL_PARAM &p) { p.cMessage[3] = 'G'; }),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 0C 65 F3 AB 89 67 45 45 33 33 33 33 33 5D 16"},
    {"C012None", Write(0xC012), "FE FE FE FE 68 01 00 00 00 00 00 68 04 02 45 F3 0F 16"},
    {"C020None", Write(0xC020), "FE FE FE FE 68 01 00 00 00 00 00 68 04 02 53 F3 1D 16"},
    {"C0FFNone", Write(0xC0FF), "FE FE FE FE 68 01 00 00 00 00 00 68 04 02 32 F3 FC 16"},
};
INSTANTIATE_TEST_SUITE_P(ClassC0, RequestFrame, testing::ValuesIn(kClassC0), CaseName());

// A 256-byte cMessage without a NUL, followed by nYear "ZZZZ".
void FullMessage(PROTOCOL_PARAM &p) {
    std::memset(p.cMessage, '1', sizeof p.cMessage);
    p.nYear = 0x5A5A5A5A;
}

const RefusalCase kClassC0Refusals[] = {
    {"C032Empty", Write(0xC032), kCodecRefused, msg::kValueNotHex},
    {"C033NonHex", Write(0xC033).Message("12G"), kCodecRefused, msg::kValueNotHex},
    {"C034Sign", Write(0xC034).Message("+12"), kCodecRefused, msg::kValueNotHex},
    {"C032Space", Write(0xC032).Message("12 34"), kCodecRefused, msg::kValueNotHex},
    {"C032Point", Write(0xC032).Message("12.34"), kCodecRefused, msg::kValueNotHex},
    // 13 digits would lose a middle digit.
    {"C032Thirteen", Write(0xC032).Message("1234567890123"), kCodecRefused, msg::kTooManyDigits},
    {"C034Thirteen", Write(0xC034).Message("0000000000001"), kCodecRefused, msg::kTooManyDigits},
    // Characters are tested before the length.
    {"C033ThirteenNonHex", Write(0xC033).Message("123456789012G"), kCodecRefused,
     msg::kValueNotHex},
    {"C032FullField", Write(0xC032).Preset(FullMessage), kCodecRefused, msg::kTooManyDigits},
};
INSTANTIATE_TEST_SUITE_P(ClassC0, RequestRefusal, testing::ValuesIn(kClassC0Refusals), CaseName());

// --- Class C1.
const FrameCase kClassC1[] = {
    {"C111Minute", Write(0xC111).Time(0, 15, 0),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 07 44 F4 AB 89 67 45 48 3C 16"},
    {"C112Minute", Write(0xC112).Time(0, 59, 0),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 07 45 F4 AB 89 67 45 8C 81 16"},
    {"C113Second", Write(0xC113).Time(0, 0, 30),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 07 46 F4 AB 89 67 45 63 59 16"},
    {"C114Second", Write(0xC114).Time(0, 0, 45),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 07 47 F4 AB 89 67 45 78 6F 16"},
    {"C115Value", Write(0xC115).Value(8),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 07 48 F4 AB 89 67 45 3B 33 16"},
    {"C116Value", Write(0xC116).Value(16),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 07 49 F4 AB 89 67 45 49 42 16"},
    {"C118Value", Write(0xC118).Value(99),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 07 4B F4 AB 89 67 45 CC C7 16"},
    // hour, then day
    {"C117HourDay", Write(0xC117).Time(12, 0, 0).Date(0, 0, 25),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 08 4A F4 AB 89 67 45 45 58 98 16"},
    // ToBcd outside 0-99: 100 → A0, 2008 (byte D8 = -40) → C0, -1 → 0F
    {"C111Minute100", Write(0xC111).Time(0, 100, 0),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 07 44 F4 AB 89 67 45 D3 C7 16"},
    {"C111Minute2008", Write(0xC111).Time(0, 2008, 0),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 07 44 F4 AB 89 67 45 F3 E7 16"},
    {"C115ValueMinusOne", Write(0xC115).Value(-1),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 07 48 F4 AB 89 67 45 42 3A 16"},
    // dValue x 100 rounded, eight digits lowest pair first
    {"C119", Write(0xC119).Real(123456.78),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 0A 4C F4 AB 89 67 45 AB 89 67 45 DF 16"},
    {"C119Rounds029", Write(0xC119).Real(0.29),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 0A 4C F4 AB 89 67 45 5C 33 33 33 F4 16"},
    {"C119Rounds1234", Write(0xC119).Real(12.34),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 0A 4C F4 AB 89 67 45 67 45 33 33 11 16"},
    {"C11AHalfAwayFromZero", Write(0xC11A).Real(0.125),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 0A 4D F4 AB 89 67 45 46 33 33 33 DF 16"},
    {"C11ALargest", Write(0xC11A).Real(999999.99),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 0A 4D F4 AB 89 67 45 CC CC CC CC 30 16"},
    {"C119Zero", Write(0xC119).Real(0.0),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 0A 4C F4 AB 89 67 45 33 33 33 33 CB 16"},
    {"C110None", Write(0xC110), "FE FE FE FE 68 01 00 00 00 00 00 68 04 02 43 F4 0E 16"},
    {"C11BNone", Write(0xC11B), "FE FE FE FE 68 01 00 00 00 00 00 68 04 02 4E F4 19 16"},
    {"C11ENone", Write(0xC11E), "FE FE FE FE 68 01 00 00 00 00 00 68 04 02 51 F4 1C 16"},
};
INSTANTIATE_TEST_SUITE_P(ClassC1, RequestFrame, testing::ValuesIn(kClassC1), CaseName());

const RefusalCase kClassC1Refusals[] = {
    // 1000000.00 x 100 = 100000000, one digit too many
    {"C119AboveRange", Write(0xC119).Real(1000000.0), kCodecRefused, msg::kValueOutOfRange},
    {"C11ANegative", Write(0xC11A).Real(-0.01), kCodecRefused, msg::kValueOutOfRange},
    {"C119NaN", Write(0xC119).Real(kNaN), kCodecRefused, msg::kValueOutOfRange},
    {"C11AInfinity", Write(0xC11A).Real(kInf), kCodecRefused, msg::kValueOutOfRange},
    // 1e12 x 100 is outside every 32-bit integer.
    {"C119Huge", Write(0xC119).Real(1e12), kCodecRefused, msg::kValueOutOfRange},
};
INSTANTIATE_TEST_SUITE_P(ClassC1, RequestRefusal, testing::ValuesIn(kClassC1Refusals), CaseName());

// --- Class C2.
const FrameCase kClassC2[] = {
    {"C211", Write(0xC211).Value(1234),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 08 44 F5 AB 89 67 45 67 45 A2 16"},
    // 123456: % 100 = 56; / 100 = 1234 → ToBcd of byte D2 = -46 → q -4 r -6 → CA
    {"C211QuotientAbove99", Write(0xC211).Value(123456),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 08 44 F5 AB 89 67 45 89 FD 7C 16"},
    {"C210None", Write(0xC210), "FE FE FE FE 68 01 00 00 00 00 00 68 04 02 43 F5 0F 16"},
    {"C213None", Write(0xC213), "FE FE FE FE 68 01 00 00 00 00 00 68 04 02 46 F5 12 16"},
};
INSTANTIATE_TEST_SUITE_P(ClassC2, RequestFrame, testing::ValuesIn(kClassC2), CaseName());

// C212 sends the eight lowest decimal digits and leaves nValue divided by 100
// four times.
struct ValueBackCase {
    const char *name;
    int32_t value;
    const char *frame;
    int32_t value_after;
};

const ValueBackCase kC212[] = {
    {"Eight", 12345678,
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 0A 45 F5 AB 89 67 45 AB 89 67 45 D9 16", 0},
    {"Two", 99, "FE FE FE FE 68 01 00 00 00 00 00 68 04 0A 45 F5 AB 89 67 45 CC 33 33 33 5E 16", 0},
    // 1234567890 → 90 78 56 34, then 12 is left
    {"Ten", 1234567890,
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 0A 45 F5 AB 89 67 45 C3 AB 89 67 57 16", 12},
    // -1234: -34 → q -3 r -4 → DC; -12 → q -1 r -2 → FE; then 0, 0
    {"Negative", -1234,
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 0A 45 F5 AB 89 67 45 0F 31 33 33 9F 16", 0},
};

TEST(WriteValueBack, C212LeavesValueDividedFourTimes) {
    for (const ValueBackCase &c : kC212) {
        SCOPED_TRACE(c.name);
        GuardedRecord r(Write(0xC212).Value(c.value).ValueMayChange());
        r.ExpectFrame(c.frame);
        EXPECT_EQ(r->nValue, c.value_after);
    }
}

TEST(WriteValueBack, C211LeavesValue) {
    GuardedRecord r(Write(0xC211).Value(1234));  // the guard wants nValue unchanged
    r.ExpectFrame("FE FE FE FE 68 01 00 00 00 00 00 68 04 08 44 F5 AB 89 67 45 67 45 A2 16");
}

// --- Classes C3 and CB.
const FrameCase kClassC3CB[] = {
    // The low byte of nValue as a signed number, % 100: 127 → 27, 100 → 00,
    // 0x105 → 05 (not 261 % 100), 0x1FF → -1 → 0F, 200 → -56 → q -5 r -6 → BA
    {"C310Value127", Write(0xC310).Value(127),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 07 43 F6 AB 89 67 45 5A 4F 16"},
    {"C310Value100", Write(0xC310).Value(100),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 07 43 F6 AB 89 67 45 33 28 16"},
    {"C311LowByteOnly", Write(0xC311).Value(0x105),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 07 44 F6 AB 89 67 45 38 2E 16"},
    {"C312LowByteMinusOne", Write(0xC312).Value(0x1FF),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 07 45 F6 AB 89 67 45 42 39 16"},
    {"C313Value200", Write(0xC313).Value(200),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 07 46 F6 AB 89 67 45 ED E5 16"},
    {"C314", Write(0xC314).Value(5),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 07 47 F6 AB 89 67 45 38 31 16"},
    {"CB10", Write(0xCB10).Value(12),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 07 43 FE AB 89 67 45 45 42 16"},
    {"CB14", Write(0xCB14).Value(99),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 07 47 FE AB 89 67 45 CC CD 16"},
    // number, day, month
    {"C321", Write(0xC321).Value(3).Date(0, 7, 15),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 09 54 F6 AB 89 67 45 36 48 3A C0 16"},
    {"C32E", Write(0xC32E).Value(14).Date(0, 12, 31),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 09 61 F6 AB 89 67 45 47 64 45 05 16"},
    {"CB21", Write(0xCB21).Value(1).Date(0, 1, 2),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 09 54 FE AB 89 67 45 34 35 34 AD 16"},
    // number, minute, hour
    {"C331", Write(0xC331).Value(2).Time(8, 30, 0),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 09 64 F6 AB 89 67 45 35 63 3B EB 16"},
    {"C341", Write(0xC341).Value(1).Time(0, 0, 0),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 09 74 F6 AB 89 67 45 34 33 33 C2 16"},
    {"C3AE", Write(0xC3AE).Value(14).Time(23, 59, 0),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 09 E1 F6 AB 89 67 45 47 8C 56 BE 16"},
    {"CB91", Write(0xCB91).Value(4).Time(6, 15, 0),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 09 C4 FE AB 89 67 45 37 48 39 38 16"},
    {"CBAE", Write(0xCBAE).Value(7).Time(18, 45, 0),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 09 E1 FE AB 89 67 45 3A 78 4B 9A 16"},
    {"C315None", Write(0xC315).Value(5), "FE FE FE FE 68 01 00 00 00 00 00 68 04 02 48 F6 15 16"},
    {"C31ENone", Write(0xC31E).Value(5), "FE FE FE FE 68 01 00 00 00 00 00 68 04 02 51 F6 1E 16"},
    {"CB15None", Write(0xCB15).Value(5), "FE FE FE FE 68 01 00 00 00 00 00 68 04 02 48 FE 1D 16"},
    // Below 0x10 and above 0xAF: no payload, 0x0F and 0xBF included.
    {"C300None", Write(0xC300), "FE FE FE FE 68 01 00 00 00 00 00 68 04 02 33 F6 00 16"},
    {"C30FNone", Write(0xC30F), "FE FE FE FE 68 01 00 00 00 00 00 68 04 02 42 F6 0F 16"},
    {"C3B0None", Write(0xC3B0), "FE FE FE FE 68 01 00 00 00 00 00 68 04 02 E3 F6 B0 16"},
    {"C3B1None", Write(0xC3B1), "FE FE FE FE 68 01 00 00 00 00 00 68 04 02 E4 F6 B1 16"},
    {"C3BFNone", Write(0xC3BF), "FE FE FE FE 68 01 00 00 00 00 00 68 04 02 F2 F6 BF 16"},
    {"CBFFNone", Write(0xCBFF), "FE FE FE FE 68 01 00 00 00 00 00 68 04 02 32 FE 07 16"},
};
INSTANTIATE_TEST_SUITE_P(ClassC3CB, RequestFrame, testing::ValuesIn(kClassC3CB), CaseName());

// DI0 0x20, 0x30, ... 0xA0 do not exist; class CB reports them as C3.
const RefusalCase kClassC3CBRefusals[] = {
    {"C320", Write(0xC320), kCodecRefused, WithHex(msg::kC3Unknown, 0x20)},
    {"C330", Write(0xC330), kCodecRefused, WithHex(msg::kC3Unknown, 0x30)},
    {"C390", Write(0xC390), kCodecRefused, WithHex(msg::kC3Unknown, 0x90)},
    {"C3A0", Write(0xC3A0), kCodecRefused, WithHex(msg::kC3Unknown, 0xA0)},
    // 该命令0XC320不存在
    {"CB20", Write(0xCB20), kCodecRefused, WithHex(msg::kC3Unknown, 0x20)},
    {"CB50", Write(0xCB50), kCodecRefused, WithHex(msg::kC3Unknown, 0x50)},
};
INSTANTIATE_TEST_SUITE_P(ClassC3CB, RequestRefusal, testing::ValuesIn(kClassC3CBRefusals),
                         CaseName());

// --- Classes C4 and C5.
const FrameCase kClassC4C5[] = {
    // number, day, month
    {"C400", Write(0xC400).Value(1).Date(0, 3, 2),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 09 33 F7 AB 89 67 45 34 35 36 87 16"},
    {"C41D", Write(0xC41D).Value(12).Date(0, 12, 31),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 09 50 F7 AB 89 67 45 45 64 45 F3 16"},
    {"C41E", Write(0xC41E).Value(5),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 07 51 F7 AB 89 67 45 38 3C 16"},
    {"C420None", Write(0xC420).Value(5), "FE FE FE FE 68 01 00 00 00 00 00 68 04 02 53 F7 21 16"},
    {"C4FFNone", Write(0xC4FF).Value(5), "FE FE FE FE 68 01 00 00 00 00 00 68 04 02 32 F7 00 16"},
    // minute, hour, day, month
    {"C510", Write(0xC510).Time(12, 30, 0).Date(0, 12, 25),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 0A 43 F8 AB 89 67 45 63 45 58 45 3F 16"},
    // nMinute % 100, nMinute / 100
    {"C511", Write(0xC511).Time(0, 1234, 0),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 08 44 F8 AB 89 67 45 67 45 A5 16"},
    {"C500None", Write(0xC500), "FE FE FE FE 68 01 00 00 00 00 00 68 04 02 33 F8 02 16"},
    {"C512None", Write(0xC512), "FE FE FE FE 68 01 00 00 00 00 00 68 04 02 45 F8 14 16"},
};
INSTANTIATE_TEST_SUITE_P(ClassC4C5, RequestFrame, testing::ValuesIn(kClassC4C5), CaseName());

// --- Class C6: two-byte items split nValue as high x 256 + low.
const FrameCase kClassC6[] = {
    // 0x0102: 258 % 256 = 2, 258 / 256 = 1 → 02 01
    {"C610", Write(0xC610).Value(0x0102),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 08 43 F9 AB 89 67 45 35 34 62 16"},
    // 0x1234: 0x34 = 52 → 52, 0x12 = 18 → 18
    {"C611DecimalDigits", Write(0xC611).Value(0x1234),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 08 44 F9 AB 89 67 45 85 4B CA 16"},
    // 12 x 256 + 34 = 3106 → 34 12
    {"C612", Write(0xC612).Value(12 * 256 + 34),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 08 45 F9 AB 89 67 45 67 45 A7 16"},
    {"C620", Write(0xC620).Value(12 * 256 + 34),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 08 53 F9 AB 89 67 45 67 45 B5 16"},
    {"C621", Write(0xC621).Value(12 * 256 + 34),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 08 54 F9 AB 89 67 45 67 45 B6 16"},
    {"C622", Write(0xC622).Value(12 * 256 + 34),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 08 55 F9 AB 89 67 45 67 45 B7 16"},
    {"C630", Write(0xC630).Value(12 * 256 + 34),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 08 63 F9 AB 89 67 45 67 45 C5 16"},
    {"C631", Write(0xC631).Value(12 * 256 + 34),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 08 64 F9 AB 89 67 45 67 45 C6 16"},
    // nValue % 100
    {"C613", Write(0xC613).Value(1234),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 07 46 F9 AB 89 67 45 67 62 16"},
    {"C623", Write(0xC623).Value(1234),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 07 56 F9 AB 89 67 45 67 72 16"},
    {"C632", Write(0xC632).Value(1234),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 07 65 F9 AB 89 67 45 67 81 16"},
    {"C633", Write(0xC633).Value(99),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 07 66 F9 AB 89 67 45 CC E7 16"},
};
INSTANTIATE_TEST_SUITE_P(ClassC6, RequestFrame, testing::ValuesIn(kClassC6), CaseName());

const RefusalCase kClassC6Refusals[] = {
    {"C614", Write(0xC614).Value(1), kCodecRefused, WithHex(msg::kC6Unknown, 0x14)},
    {"C61F", Write(0xC61F), kCodecRefused, WithHex(msg::kC6Unknown, 0x1F)},
    {"C600", Write(0xC600), kCodecRefused, WithHex(msg::kC6Unknown, 0x00)},
    {"C624", Write(0xC624), kCodecRefused, WithHex(msg::kC6Unknown, 0x24)},
    {"C6FF", Write(0xC6FF), kCodecRefused, WithHex(msg::kC6Unknown, 0xFF)},
    // An old text in cMessage is replaced.
    {"C6ABReplacesOldText", Write(0xC6AB).Message("old text"), kCodecRefused,
     WithHex(msg::kC6Unknown, 0xAB)},
};
INSTANTIATE_TEST_SUITE_P(ClassC6, RequestRefusal, testing::ValuesIn(kClassC6Refusals), CaseName());

// --- Classes without payloads: the identifier alone, result 1.
const FrameCase kOtherClasses[] = {
    // 10+33 = 43, C7+33 = FA; sum 68+01+68+04+02+43+FA = 0x214 → 14
    {"C710", Write(0xC710), "FE FE FE FE 68 01 00 00 00 00 00 68 04 02 43 FA 14 16"},
    {"C810", Write(0xC810), "FE FE FE FE 68 01 00 00 00 00 00 68 04 02 43 FB 15 16"},
    {"CA1F", Write(0xCA1F), "FE FE FE FE 68 01 00 00 00 00 00 68 04 02 52 FD 26 16"},
    {"CC10", Write(0xCC10), "FE FE FE FE 68 01 00 00 00 00 00 68 04 02 43 FF 19 16"},
    {"CF10", Write(0xCF10), "FE FE FE FE 68 01 00 00 00 00 00 68 04 02 43 02 1C 16"},
};
INSTANTIATE_TEST_SUITE_P(OtherClasses, RequestFrame, testing::ValuesIn(kOtherClasses), CaseName());

}  // namespace
