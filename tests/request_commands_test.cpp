// The fixed-form commands of the write family: broadcast time (control code
// 8), write meter address (0x0A), change communication rate (0x0C), change
// password (0x0F), clear maximum demand (0x10) and the extension commands
// 0x15 and 0x16.
#include <gtest/gtest.h>

#include <dlt645/dlt645.h>

#include <cstdint>
#include <string>

#include "support/messages.h"
#include "support/record.h"

namespace {

using dlt645test::BusyErrCode;
using dlt645test::CaseName;
using dlt645test::ExpectRefusal;
using dlt645test::FrameCase;
using dlt645test::GuardedRecord;
using dlt645test::kCodecRefused;
using dlt645test::kEntryRefused;
using dlt645test::RefusalCase;
using dlt645test::Request;
using dlt645test::RequestFrame;
using dlt645test::RequestRefusal;
namespace msg = dlt645test;

// --- Broadcast time: 68 99 99 99 99 99 99 68 08 06, then second, minute,
// hour, day, month, year through ToBcd after % 60, 60, 24, 32, 13, 100.
Request Broadcast(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                  int32_t second) {
    return Request(0xFC08).Address("1").Date(year, month, day).Time(hour, minute, second);
}

const FrameCase kBroadcastTimes[] = {
    // 30 45 23 15 07 09, +0x33 → 63 78 56 48 3A 3C; sum 0x663 → 63
    {"Example20090715", Broadcast(2009, 7, 15, 23, 45, 30),
     "FE FE FE FE 68 99 99 99 99 99 99 68 08 06 63 78 56 48 3A 3C 63 16"},
    {"TwoDigitYear", Broadcast(9, 7, 15, 23, 45, 30),
     "FE FE FE FE 68 99 99 99 99 99 99 68 08 06 63 78 56 48 3A 3C 63 16"},
    // nSecond 75 → 75 % 60 = 15 → 0x15 + 0x33 = 48
    {"Second75", Broadcast(2009, 7, 15, 23, 45, 75),
     "FE FE FE FE 68 99 99 99 99 99 99 68 08 06 48 78 56 48 3A 3C 48 16"},
    // 60 % 60, 24 % 24, 32 % 32, 13 % 13, 2100 % 100 are all 0 → 33 each
    {"EveryFieldWraps", Broadcast(2100, 13, 32, 24, 60, 60),
     "FE FE FE FE 68 99 99 99 99 99 99 68 08 06 33 33 33 33 33 33 A6 16"},
    {"LargestValues", Broadcast(1999, 12, 31, 23, 59, 59),
     "FE FE FE FE 68 99 99 99 99 99 99 68 08 06 8C 8C 56 64 45 CC 57 16"},
    // Negative fields keep a negative remainder, which ToBcd maps by its rule
    // (q = v / 10 toward zero, r = v - 10q, (16q & FF) | (r & 0F)):
    // second -5 → 0B, minute -40 → C0, hour -1 → 0F, day -31 → q -3 r -1 → DF,
    // month -12 → q -1 r -2 → FE, year -2009 % 100 = -9 → 07
    {"NegativeFields", Broadcast(-2009, -12, -31, -1, -40, -5),
     "FE FE FE FE 68 99 99 99 99 99 99 68 08 06 3E F3 42 12 31 3A 64 16"},
    // The address field is the broadcast address whatever cAddress holds, and
    // no password is sent.
    {"AddressNotUsed", Broadcast(2009, 7, 15, 23, 45, 30).Address("123456789012"),
     "FE FE FE FE 68 99 99 99 99 99 99 68 08 06 63 78 56 48 3A 3C 63 16"},
    {"PasswordNotUsed", Broadcast(2009, 7, 15, 23, 45, 30).Password("ZZ"),
     "FE FE FE FE 68 99 99 99 99 99 99 68 08 06 63 78 56 48 3A 3C 63 16"},
};
INSTANTIATE_TEST_SUITE_P(BroadcastTime, RequestFrame, testing::ValuesIn(kBroadcastTimes),
                         CaseName());

const RefusalCase kBroadcastRefusals[] = {
    // The address characters are tested for every control code.
    {"AddressNotHex", Broadcast(2009, 7, 15, 23, 45, 30).Address("12G"), kCodecRefused,
     msg::kAddressNotHex},
};
INSTANTIATE_TEST_SUITE_P(BroadcastTime, RequestRefusal, testing::ValuesIn(kBroadcastRefusals),
                         CaseName());

// --- Write meter address: to the broadcast address; the new address is
// cAddress with "A" put in front up to 12 characters, lowest pair first.
Request WriteAddress(std::string address) { return Request(0xFC0A).Address(std::move(address)); }

const FrameCase kWriteAddresses[] = {
    // AAAAAAAA1234 → 34 12 AA AA AA AA, +0x33 → 67 45 DD DD DD DD; sum 0x896 → 96
    {"New1234", WriteAddress("1234"),
     "FE FE FE FE 68 99 99 99 99 99 99 68 0A 06 67 45 DD DD DD DD 96 16"},
    // 123456789012 → 12 90 78 56 34 12
    {"TwelveDigits", WriteAddress("123456789012"),
     "FE FE FE FE 68 99 99 99 99 99 99 68 0A 06 45 C3 AB 89 67 45 5E 16"},
    // AAAAAAAAAAA7 → A7 AA AA AA AA AA: the odd digit count pairs "A" with 7
    {"OneDigit", WriteAddress("7"),
     "FE FE FE FE 68 99 99 99 99 99 99 68 0A 06 DA DD DD DD DD DD A1 16"},
    // AAAAAAAAAabc → BC AA AA AA AA AA
    {"LowerCase", WriteAddress("abc"),
     "FE FE FE FE 68 99 99 99 99 99 99 68 0A 06 EF DD DD DD DD DD B6 16"},
    {"AllA", WriteAddress("AAAAAAAAAAAA"),
     "FE FE FE FE 68 99 99 99 99 99 99 68 0A 06 DD DD DD DD DD DD A4 16"},
    // Through 0xFE00 with the low 16 bits of nAltDataId 0xFC0A.
    {"ThroughAlt", Request(0xFE00).Alt(0xFC0A).Address("1234"),
     "FE FE FE FE 68 99 99 99 99 99 99 68 0A 06 67 45 DD DD DD DD 96 16"},
    {"ThroughAltHighBits", Request(0xFE00).Alt(0x1FC0A).Address("1234"),
     "FE FE FE FE 68 99 99 99 99 99 99 68 0A 06 67 45 DD DD DD DD 96 16"},
    {"PasswordNotUsed", WriteAddress("1234").Password("ZZ"),
     "FE FE FE FE 68 99 99 99 99 99 99 68 0A 06 67 45 DD DD DD DD 96 16"},
};
INSTANTIATE_TEST_SUITE_P(WriteAddress, RequestFrame, testing::ValuesIn(kWriteAddresses),
                         CaseName());

// An empty or over-long new address would give every meter on the line the
// address AAAAAAAAAAAA: the entry refuses it before anything else.
const RefusalCase kWriteAddressRefusals[] = {
    {"Empty", WriteAddress(""), kEntryRefused, msg::kNewAddressInvalid},
    {"Thirteen", WriteAddress("1234567890123"), kEntryRefused, msg::kNewAddressInvalid},
    {"ThirtyTwoWithoutNul", WriteAddress(std::string(32, '1')), kEntryRefused,
     msg::kNewAddressInvalid},
    {"ThirteenNonHex", WriteAddress("123456789012G"), kEntryRefused, msg::kNewAddressInvalid},
    {"ThroughAltEmpty", Request(0xFE00).Alt(0xFC0A), kEntryRefused, msg::kNewAddressInvalid},
    {"ThroughAltHighBitsThirteen", Request(0xFE00).Alt(0x7FFFFC0A).Address("1234567890123"),
     kEntryRefused, msg::kNewAddressInvalid},
    // Twelve characters pass the entry; the frame builder then tests them.
    {"TwelveNonHex", WriteAddress("12345678901G"), kCodecRefused, msg::kAddressNotHex},
    {"ShortNonHex", WriteAddress("+1"), kCodecRefused, msg::kAddressNotHex},
};
INSTANTIATE_TEST_SUITE_P(WriteAddress, RequestRefusal, testing::ValuesIn(kWriteAddressRefusals),
                         CaseName());

void PresetControlFields(PROTOCOL_PARAM &p) {
    p.byDirection = 0x80;
    p.byFunction = 0x1F;
    p.byDi1High = 0xFF;
    p.byDi1Mid = 0xFF;
    p.byDi1Low = 0xFF;
    p.byDi0High = 0xFF;
    p.byDi0Low = 0xFF;
}

TEST(WriteAddressRefusal, RunsBeforeEveryOtherStep) {
    // Only nErrCode, cMessage and nFrameLen change: no default address, no
    // substitution of 0xFE00, no control or DI fields.
    GuardedRecord r(Request(0xFE00).Alt(0xFC0A).Preset(PresetControlFields));
    r.ExpectRefusal(kEntryRefused, msg::kNewAddressInvalid);
    EXPECT_EQ(r->wDataId, 0xFE00);
    EXPECT_EQ(r->cAddress[0], '\0');
    EXPECT_EQ(r->byDirection, 0x80);
    EXPECT_EQ(r->byFunction, 0x1F);
    EXPECT_EQ(r->byDi1High, 0xFF);
    EXPECT_EQ(r->byDi1Mid, 0xFF);
    EXPECT_EQ(r->byDi1Low, 0xFF);
    EXPECT_EQ(r->byDi0High, 0xFF);
    EXPECT_EQ(r->byDi0Low, 0xFF);
}

TEST(WriteAddressRefusal, KeepsTheHostsOverlongText) {
    GuardedRecord r(WriteAddress("1234567890123"));
    r.ExpectRefusal(kEntryRefused, msg::kNewAddressInvalid);
    EXPECT_STREQ(r->cAddress, "1234567890123");
}

// --- Change communication rate: L = 1, the rate code + 0x33.
Request Rate(int32_t bits_per_second) {
    return Request(0xFC0C).Address("000000000001").Value(bits_per_second);
}

const FrameCase kRates[] = {
    {"Rate300", Rate(300), "FE FE FE FE 68 01 00 00 00 00 00 68 0C 01 35 13 16"},
    {"Rate600", Rate(600), "FE FE FE FE 68 01 00 00 00 00 00 68 0C 01 37 15 16"},
    // 1200 has its own code 0x08 → 3B
    {"Rate1200", Rate(1200), "FE FE FE FE 68 01 00 00 00 00 00 68 0C 01 3B 19 16"},
    {"Rate2400", Rate(2400), "FE FE FE FE 68 01 00 00 00 00 00 68 0C 01 43 21 16"},
    {"Rate4800", Rate(4800), "FE FE FE FE 68 01 00 00 00 00 00 68 0C 01 53 31 16"},
    // 0x40 + 0x33 = 73; sum 68+01+68+0C+01+73 = 0x151 → 51
    {"Rate9600", Rate(9600), "FE FE FE FE 68 01 00 00 00 00 00 68 0C 01 73 51 16"},
    {"PasswordNotUsed", Rate(9600).Password("ZZ"),
     "FE FE FE FE 68 01 00 00 00 00 00 68 0C 01 73 51 16"},
};
INSTANTIATE_TEST_SUITE_P(Rate, RequestFrame, testing::ValuesIn(kRates), CaseName());

const RefusalCase kRateRefusals[] = {
    {"Zero", Rate(0), kCodecRefused, msg::kUnknownRate},
    {"One", Rate(1), kCodecRefused, msg::kUnknownRate},
    {"Rate1201", Rate(1201), kCodecRefused, msg::kUnknownRate},
    {"Rate19200", Rate(19200), kCodecRefused, msg::kUnknownRate},
    {"Negative9600", Rate(-9600), kCodecRefused, msg::kUnknownRate},
    {"MinusOne", Rate(-1), kCodecRefused, msg::kUnknownRate},
    // 0x1012C: its low 16 bits are 300.
    {"Rate300PlusHighBits", Rate(0x10000 + 300), kCodecRefused, msg::kUnknownRate},
    // The address characters come before the command's own checks.
    {"AddressFirst", Rate(1).Address("G"), kCodecRefused, msg::kAddressNotHex},
};
INSTANTIATE_TEST_SUITE_P(Rate, RequestRefusal, testing::ValuesIn(kRateRefusals), CaseName());

// --- Change password: L = 8; characters 1-8 and 9-16 of cPassword, each
// group lowest pair first.
Request ChangePassword(std::string password) {
    return Request(0xFC0F).Address("000000000001").Password(std::move(password));
}

const FrameCase kChangePasswords[] = {
    // 00123456 → 56 34 12 00; 00ABCDEF → EF CD AB 00; +0x33 → 89 67 45 33 22 00 DE 33
    {"Sixteen", ChangePassword("0012345600ABCDEF"),
     "FE FE FE FE 68 01 00 00 00 00 00 68 0F 08 89 67 45 33 22 00 DE 33 83 16"},
    {"SixteenLowerCase", ChangePassword("0012345600abcdef"),
     "FE FE FE FE 68 01 00 00 00 00 00 68 0F 08 89 67 45 33 22 00 DE 33 83 16"},
    // 16 characters fill the field without a NUL; the field after it holds
    // "ZZZZ", which must not be read.
    {"SixteenBeforeBusyField", ChangePassword("0212345678ABCDEF").Preset(BusyErrCode),
     "FE FE FE FE 68 01 00 00 00 00 00 68 0F 08 89 67 45 35 22 00 DE AB FD 16"},
};
INSTANTIATE_TEST_SUITE_P(ChangePassword, RequestFrame, testing::ValuesIn(kChangePasswords),
                         CaseName());

const RefusalCase kChangePasswordRefusals[] = {
    {"Fifteen", ChangePassword("001234560ABCDEF"), kCodecRefused, msg::kPasswordTooShort},
    {"Empty", ChangePassword(""), kCodecRefused, msg::kPasswordTooShort},
    // The length is tested before the characters.
    {"FifteenNonHex", ChangePassword("00123456GABCDEF"), kCodecRefused, msg::kPasswordTooShort},
    {"SixteenNonHex", ChangePassword("0012345600ABCDEG"), kCodecRefused, msg::kPasswordNotHex},
    {"SixteenWithSpace", ChangePassword("00123456 0ABCDEF"), kCodecRefused, msg::kPasswordNotHex},
    {"SixteenWithSign", ChangePassword("+012345600ABCDEF"), kCodecRefused, msg::kPasswordNotHex},
    {"AddressFirst", ChangePassword("001234560ABCDEF").Address("G"), kCodecRefused,
     msg::kAddressNotHex},
};
INSTANTIATE_TEST_SUITE_P(ChangePassword, RequestRefusal, testing::ValuesIn(kChangePasswordRefusals),
                         CaseName());

// --- Clear maximum demand (0x10) and the extension commands 0x15 and 0x16:
// L = 4, the first 8 characters of cPassword with "0" added at the end.
Request PasswordCommand(uint16_t data_id, std::string password) {
    return Request(data_id).Address("000000000001").Password(std::move(password));
}

const FrameCase kPasswordCommands[] = {
    // Empty password → 00000000 → 33 33 33 33; 16 bytes
    {"ClearDemandEmpty", PasswordCommand(0xFC10, ""),
     "FE FE FE FE 68 01 00 00 00 00 00 68 10 04 33 33 33 33 B1 16"},
    {"Extension15Empty", PasswordCommand(0xFE15, ""),
     "FE FE FE FE 68 01 00 00 00 00 00 68 15 04 33 33 33 33 B6 16"},
    {"Extension16Empty", PasswordCommand(0xFE16, ""),
     "FE FE FE FE 68 01 00 00 00 00 00 68 16 04 33 33 33 33 B7 16"},
    // 1234 → 12340000 → 00 00 34 12
    {"ClearDemandShort", PasswordCommand(0xFC10, "1234"),
     "FE FE FE FE 68 01 00 00 00 00 00 68 10 04 33 33 67 45 F7 16"},
    {"Extension15Short", PasswordCommand(0xFE15, "1234"),
     "FE FE FE FE 68 01 00 00 00 00 00 68 15 04 33 33 67 45 FC 16"},
    {"Extension16Short", PasswordCommand(0xFE16, "1234"),
     "FE FE FE FE 68 01 00 00 00 00 00 68 16 04 33 33 67 45 FD 16"},
    // 0212345678 → first 8: 02123456 → 56 34 12 02
    {"ClearDemandLong", PasswordCommand(0xFC10, "0212345678"),
     "FE FE FE FE 68 01 00 00 00 00 00 68 10 04 89 67 45 35 4F 16"},
    {"Extension15Long", PasswordCommand(0xFE15, "0212345678"),
     "FE FE FE FE 68 01 00 00 00 00 00 68 15 04 89 67 45 35 54 16"},
    {"Extension16Long", PasswordCommand(0xFE16, "0212345678"),
     "FE FE FE FE 68 01 00 00 00 00 00 68 16 04 89 67 45 35 55 16"},
    // abcd → abcd0000 → 00 00 CD AB
    {"ClearDemandLowerCase", PasswordCommand(0xFC10, "abcd"),
     "FE FE FE FE 68 01 00 00 00 00 00 68 10 04 33 33 00 DE 29 16"},
    {"ClearDemandSixteenBeforeBusyField",
     PasswordCommand(0xFC10, "1234567890ABCDEF").Preset(BusyErrCode),
     "FE FE FE FE 68 01 00 00 00 00 00 68 10 04 AB 89 67 45 C5 16"},
    {"Extension16SixteenBeforeBusyField",
     PasswordCommand(0xFE16, "1234567890ABCDEF").Preset(BusyErrCode),
     "FE FE FE FE 68 01 00 00 00 00 00 68 16 04 AB 89 67 45 CB 16"},
};
INSTANTIATE_TEST_SUITE_P(PasswordCommand, RequestFrame, testing::ValuesIn(kPasswordCommands),
                         CaseName());

// The whole text up to its NUL is tested, characters after the eighth too.
const RefusalCase kPasswordCommandRefusals[] = {
    {"ClearDemandNonHex", PasswordCommand(0xFC10, "12G4"), kCodecRefused, msg::kPasswordNotHex},
    {"Extension15NonHex", PasswordCommand(0xFE15, "12G4"), kCodecRefused, msg::kPasswordNotHex},
    {"Extension16NonHex", PasswordCommand(0xFE16, "12G4"), kCodecRefused, msg::kPasswordNotHex},
    {"ClearDemandNonHexAfterEighth", PasswordCommand(0xFC10, "02123456G8"), kCodecRefused,
     msg::kPasswordNotHex},
    {"Extension15NonHexAfterEighth", PasswordCommand(0xFE15, "02123456G8"), kCodecRefused,
     msg::kPasswordNotHex},
    {"Extension16SixteenLastNonHex", PasswordCommand(0xFE16, "1234567890ABCDEZ"), kCodecRefused,
     msg::kPasswordNotHex},
    {"ClearDemandSpace", PasswordCommand(0xFC10, " 1234567"), kCodecRefused, msg::kPasswordNotHex},
    {"AddressFirst", PasswordCommand(0xFC10, "G").Address("G"), kCodecRefused, msg::kAddressNotHex},
};
INSTANTIATE_TEST_SUITE_P(PasswordCommand, RequestRefusal,
                         testing::ValuesIn(kPasswordCommandRefusals), CaseName());

}  // namespace
