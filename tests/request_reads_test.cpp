// Requests of the read family: control code 1 (9 for the identifier classes
// 0xE0 to 0xE2), data field DI0 then DI1, each plus 0x33. Also what the
// request entry does before the frame builder runs: the default address, the
// whole-block energy guard, 0xFE00 and nAltDataId, the read-any identifiers
// 0x9000/0xA000/0xB000 with nValue, 0xFC0D, and the control and DI fields it
// leaves in the record.
#include <gtest/gtest.h>

#include <dlt645/dlt645.h>

#include <cstring>
#include <memory>
#include <string>

#include "support/hex.h"
#include "support/messages.h"
#include "support/record.h"

namespace {

using dlt645test::CaseName;
using dlt645test::ExpectFrame;
using dlt645test::ExpectRefusal;
using dlt645test::FrameCase;
using dlt645test::GuardedRecord;
using dlt645test::kCodecRefused;
using dlt645test::kEntryRefused;
using dlt645test::Read;
using dlt645test::RefusalCase;
using dlt645test::Request;
using dlt645test::RequestFrame;
using dlt645test::RequestRefusal;
using dlt645test::WithHex;
using dlt645test::Write;
namespace msg = dlt645test;

// 68, address lowest byte first, 68, control, L = 2, DI0 + 0x33, DI1 + 0x33,
// the sum from the first 0x68 to the last data byte, 16; four FE in front.
const FrameCase kPlainReads[] = {
    // 0x9010 → DI0 10 DI1 90, +0x33 → 43 C3; sum 68+01+68+01+02+43+C3 = 0x1DA → DA
    {"Energy9010", Read(0x9010), "FE FE FE FE 68 01 00 00 00 00 00 68 01 02 43 C3 DA 16"},
    // 0x9E5B: every DI field non-zero; 5B+33 = 8E, 9E+33 = D1; sum 0x233
    {"AllDiFieldsSet9E5B", Read(0x9E5B), "FE FE FE FE 68 01 00 00 00 00 00 68 01 02 8E D1 33 16"},
    // FF + 0x33 wraps modulo 256: C3FF → 32 F6
    {"DataBytesWrapC3FF", Read(0xC3FF), "FE FE FE FE 68 01 00 00 00 00 00 68 01 02 32 F6 FC 16"},
    {"ZeroIdentifier", Read(0x0000), "FE FE FE FE 68 01 00 00 00 00 00 68 01 02 33 33 3A 16"},
    // Any non-zero byReadFlag selects the read family.
    {"ReadFlag80", Request(0x9010).ReadFlag(0x80).Address("1"),
     "FE FE FE FE 68 01 00 00 00 00 00 68 01 02 43 C3 DA 16"},
    // A successful request leaves an earlier error code and text alone.
    {"KeepsOldErrorAndMessage",
     Read(0x9010).Message("old text").Preset([](PROTOCOL_PARAM &p) { p.nErrCode = -77; }),
     "FE FE FE FE 68 01 00 00 00 00 00 68 01 02 43 C3 DA 16"},
    // 0x9010 is no whole-block identifier: nAltDataId plays no part.
    {"AltIgnoredFor9010", Read(0x9010).Alt(0x1234),
     "FE FE FE FE 68 01 00 00 00 00 00 68 01 02 43 C3 DA 16"},
};
INSTANTIATE_TEST_SUITE_P(Plain, RequestFrame, testing::ValuesIn(kPlainReads), CaseName());

// The address text is brought to 12 digits with "0" in front and read most
// significant pair first: the frame carries it lowest pair first.
const FrameCase kAddresses[] = {
    {"OneDigit", Read(0x9010, "1"), "FE FE FE FE 68 01 00 00 00 00 00 68 01 02 43 C3 DA 16"},
    {"OneDigit7", Read(0x9010, "7"), "FE FE FE FE 68 07 00 00 00 00 00 68 01 02 43 C3 E0 16"},
    // 123456789012 → 12 90 78 56 34 12
    {"TwelveDigits", Read(0x9010, "123456789012"),
     "FE FE FE FE 68 12 90 78 56 34 12 68 01 02 43 C3 8F 16"},
    // Empty, 13 characters or 32 bytes without a NUL: the default AAAAAAAAAAAA.
    {"EmptyTakesDefault", Read(0x9010, ""),
     "FE FE FE FE 68 AA AA AA AA AA AA 68 01 02 43 C3 D5 16"},
    {"ThirteenTakeDefault", Read(0x9010, "1234567890123"),
     "FE FE FE FE 68 AA AA AA AA AA AA 68 01 02 43 C3 D5 16"},
    {"ThirtyTwoWithoutNulTakeDefault", Read(0x9010, std::string(32, '1')),
     "FE FE FE FE 68 AA AA AA AA AA AA 68 01 02 43 C3 D5 16"},
    // The default comes before the character test, so an over-long text with
    // a non-hexadecimal character still reads the default address.
    {"ThirteenNonHexTakeDefault", Read(0x9010, "12345678901G3"),
     "FE FE FE FE 68 AA AA AA AA AA AA 68 01 02 43 C3 D5 16"},
    {"DefaultGivenByHost", Read(0x9010, "AAAAAAAAAAAA"),
     "FE FE FE FE 68 AA AA AA AA AA AA 68 01 02 43 C3 D5 16"},
    // abcdef012345 → 45 23 01 EF CD AB
    {"LowerCase", Read(0x9010, "abcdef012345"),
     "FE FE FE FE 68 45 23 01 EF CD AB 68 01 02 43 C3 A9 16"},
    // aBcD → 00000000aBcD → CD AB 00 00 00 00
    {"MixedCaseShort", Read(0x9010, "aBcD"),
     "FE FE FE FE 68 CD AB 00 00 00 00 68 01 02 43 C3 51 16"},
    // The text ends at its NUL: a "G" after it is not part of the address.
    {"StopsAtNul", Read(0x9010, "12").Preset([](PROTOCOL_PARAM &p) { p.cAddress[3] = 'G'; }),
     "FE FE FE FE 68 12 00 00 00 00 00 68 01 02 43 C3 EB 16"},
};
INSTANTIATE_TEST_SUITE_P(Address, RequestFrame, testing::ValuesIn(kAddresses), CaseName());

// Anything but a hexadecimal digit up to the NUL: a sign, a space or "0x"
// that a scanf conversion would accept, too.
const RefusalCase kAddressRefusals[] = {
    {"LetterG", Read(0x9010, "00000000000G"), kCodecRefused, msg::kAddressNotHex},
    {"LowerG", Read(0x9010, "FFFFFFFFFFFg"), kCodecRefused, msg::kAddressNotHex},
    {"InnerSpace", Read(0x9010, "12 4"), kCodecRefused, msg::kAddressNotHex},
    {"LeadingSpace", Read(0x9010, " 1"), kCodecRefused, msg::kAddressNotHex},
    {"TrailingSpace", Read(0x9010, "1 "), kCodecRefused, msg::kAddressNotHex},
    {"Plus", Read(0x9010, "+1"), kCodecRefused, msg::kAddressNotHex},
    {"Minus", Read(0x9010, "-1"), kCodecRefused, msg::kAddressNotHex},
    {"HexPrefix", Read(0x9010, "0x12"), kCodecRefused, msg::kAddressNotHex},
    {"Point", Read(0x9010, "1.5"), kCodecRefused, msg::kAddressNotHex},
    {"GbkBytes", Read(0x9010, "\xB1\xED"), kCodecRefused, msg::kAddressNotHex},
    // The character test runs in the frame builder for every control code.
    {"ExtensionClass", Read(0xE012, "G"), kCodecRefused, msg::kAddressNotHex},
};
INSTANTIATE_TEST_SUITE_P(Address, RequestRefusal, testing::ValuesIn(kAddressRefusals), CaseName());

// 0x9000, 0xA000, 0xB000: the identifier read is the low 16 bits of nValue.
const FrameCase kReadAny[] = {
    {"Energy9010", Read(0x9000).Value(0x9010),
     "FE FE FE FE 68 01 00 00 00 00 00 68 01 02 43 C3 DA 16"},
    {"EnergyHighBitsIgnored", Read(0x9000).Value(static_cast<int32_t>(0xABCD9010u)),
     "FE FE FE FE 68 01 00 00 00 00 00 68 01 02 43 C3 DA 16"},
    {"EnergyClassItself", Read(0x9000).Value(0x9000),
     "FE FE FE FE 68 01 00 00 00 00 00 68 01 02 33 C3 CA 16"},
    // 9FFF → FF+33 = 32, 9F+33 = D2
    {"Energy9FFF", Read(0x9000).Value(0x9FFF),
     "FE FE FE FE 68 01 00 00 00 00 00 68 01 02 32 D2 D8 16"},
    // A010 → 43 D3
    {"DemandA010", Read(0xA000).Value(0xA010),
     "FE FE FE FE 68 01 00 00 00 00 00 68 01 02 43 D3 EA 16"},
    // B010 → 43 E3
    {"DemandTimeB010", Read(0xB000).Value(0xB010),
     "FE FE FE FE 68 01 00 00 00 00 00 68 01 02 43 E3 FA 16"},
    // 0xFE00 first becomes 0x9000, which then reads nValue's identifier.
    {"ThroughAlt", Read(0xFE00).Alt(0x9000).Value(0x9410),
     "FE FE FE FE 68 01 00 00 00 00 00 68 01 02 43 C7 DE 16"},
};
INSTANTIATE_TEST_SUITE_P(ReadAny, RequestFrame, testing::ValuesIn(kReadAny), CaseName());

// The mismatch texts print the low 16 bits of nValue with %X: upper case, no
// leading zeros.
const RefusalCase kReadAnyRefusals[] = {
    {"DemandWith9010", Read(0xA000).Value(0x9010), kEntryRefused,
     WithHex(msg::kReadAnyDemand, 0x9010)},
    {"DemandWith0123", Read(0xA000).Value(0x0123), kEntryRefused,
     WithHex(msg::kReadAnyDemand, 0x123)},
    {"EnergyWithA010", Read(0x9000).Value(0xA010), kEntryRefused,
     WithHex(msg::kReadAnyEnergy, 0xA010)},
    {"EnergyWithZero", Read(0x9000).Value(0), kEntryRefused, WithHex(msg::kReadAnyEnergy, 0)},
    {"EnergyWithLowerClass", Read(0x9000).Value(0x8FFF), kEntryRefused,
     WithHex(msg::kReadAnyEnergy, 0x8FFF)},
    {"DemandTimeWithA010", Read(0xB000).Value(0xA010), kEntryRefused,
     WithHex(msg::kReadAnyDemandTime, 0xA010)},
    // Only the low 16 bits are tested and printed: 0x90100123 is 0x0123.
    {"HighBitsNotPrinted", Read(0x9000).Value(static_cast<int32_t>(0x90100123u)), kEntryRefused,
     WithHex(msg::kReadAnyEnergy, 0x123)},
    // nValue -1: R = 0xFFFF, printed as FFFF, not FFFFFFFF.
    {"NegativeValue", Read(0xA000).Value(-1), kEntryRefused, WithHex(msg::kReadAnyDemand, 0xFFFF)},
    // The entry refuses before the frame builder looks at the address.
    {"BeforeAddressCheck", Read(0xA000, "G").Value(0x9010), kEntryRefused,
     WithHex(msg::kReadAnyDemand, 0x9010)},
};
INSTANTIATE_TEST_SUITE_P(ReadAny, RequestRefusal, testing::ValuesIn(kReadAnyRefusals), CaseName());

// Whole-block energy identifiers go out only when nAltDataId holds the same
// value, on both families.
const FrameCase kBlockEnergy[] = {
    // 901F → 1F+33 = 52, 90+33 = C3
    {"Read901F", Read(0x901F).Alt(0x901F), "FE FE FE FE 68 01 00 00 00 00 00 68 01 02 52 C3 E9 16"},
    {"Read911F", Read(0x911F).Alt(0x911F), "FE FE FE FE 68 01 00 00 00 00 00 68 01 02 52 C4 EA 16"},
    {"Read921F", Read(0x921F).Alt(0x921F), "FE FE FE FE 68 01 00 00 00 00 00 68 01 02 52 C5 EB 16"},
    {"Read941F", Read(0x941F).Alt(0x941F), "FE FE FE FE 68 01 00 00 00 00 00 68 01 02 52 C7 ED 16"},
    {"Read961F", Read(0x961F).Alt(0x961F), "FE FE FE FE 68 01 00 00 00 00 00 68 01 02 52 C9 EF 16"},
    {"Read981F", Read(0x981F).Alt(0x981F), "FE FE FE FE 68 01 00 00 00 00 00 68 01 02 52 CB F1 16"},
    {"Read9A1F", Read(0x9A1F).Alt(0x9A1F), "FE FE FE FE 68 01 00 00 00 00 00 68 01 02 52 CD F3 16"},
    // Other block identifiers of class 0x9 are not guarded.
    {"Read931FUnguarded", Read(0x931F), "FE FE FE FE 68 01 00 00 00 00 00 68 01 02 52 C6 EC 16"},
    {"Read902FUnguarded", Read(0x902F), "FE FE FE FE 68 01 00 00 00 00 00 68 01 02 62 C3 F9 16"},
    // Through 0xFE00 the identifier is not guarded: the guard looked at 0xFE00.
    {"ThroughAltUnguarded", Read(0xFE00).Alt(0x901F),
     "FE FE FE FE 68 01 00 00 00 00 00 68 01 02 52 C3 E9 16"},
    {"ThroughAltHighBits", Read(0xFE00).Alt(0x1901F),
     "FE FE FE FE 68 01 00 00 00 00 00 68 01 02 52 C3 E9 16"},
    // Write family: 901F goes out as the C01F block (seven aDWord elements:
    // year, month, day, week, hour, minute, second → 03 15 07 09 30 45 23).
    {"Write901FAsC01F", Write(0x901F).Alt(0x901F).Dwords({9, 7, 15, 3, 23, 45, 30}),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 0D 52 F3 AB 89 67 45 36 48 3A 3C 63 78 56 2C 16"},
    // 941F → C41F with no element: identifier and password, L = 6.
    {"Write941FAsC41F", Write(0x941F).Alt(0x941F),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 06 52 F7 AB 89 67 45 04 16"},
    // 981F → C81F: class 0xC8 has no payload, the frame is the identifier alone.
    {"Write981FAsC81F", Write(0x981F).Alt(0x981F),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 02 52 FB 24 16"},
};
INSTANTIATE_TEST_SUITE_P(BlockEnergy, RequestFrame, testing::ValuesIn(kBlockEnergy), CaseName());

const RefusalCase kBlockEnergyRefusals[] = {
    {"Read901FAltZero", Read(0x901F), kEntryRefused, msg::kBlockEnergyUnconfirmed},
    {"Read911FAltZero", Read(0x911F), kEntryRefused, msg::kBlockEnergyUnconfirmed},
    {"Read921FAltZero", Read(0x921F), kEntryRefused, msg::kBlockEnergyUnconfirmed},
    {"Read941FAltZero", Read(0x941F), kEntryRefused, msg::kBlockEnergyUnconfirmed},
    {"Read961FAltZero", Read(0x961F), kEntryRefused, msg::kBlockEnergyUnconfirmed},
    {"Read981FAltZero", Read(0x981F), kEntryRefused, msg::kBlockEnergyUnconfirmed},
    {"Read9A1FAltZero", Read(0x9A1F), kEntryRefused, msg::kBlockEnergyUnconfirmed},
    {"Write901FAltZero", Write(0x901F).Dwords({9, 7, 15, 3, 23, 45, 30}), kEntryRefused,
     msg::kBlockEnergyUnconfirmed},
    {"Write9A1FAltZero", Write(0x9A1F), kEntryRefused, msg::kBlockEnergyUnconfirmed},
    // The whole 32-bit value is compared.
    {"AltWithHighBits", Read(0x901F).Alt(0x1901F), kEntryRefused, msg::kBlockEnergyUnconfirmed},
    {"AltNegative", Read(0x901F).Alt(static_cast<int32_t>(0xFFFF901Fu)), kEntryRefused,
     msg::kBlockEnergyUnconfirmed},
    {"AltOfAnotherBlock", Read(0x911F).Alt(0x901F), kEntryRefused, msg::kBlockEnergyUnconfirmed},
    // The entry's guard comes before the frame builder's address test.
    {"BeforeAddressCheck", Read(0x901F, "G"), kEntryRefused, msg::kBlockEnergyUnconfirmed},
};
INSTANTIATE_TEST_SUITE_P(BlockEnergy, RequestRefusal, testing::ValuesIn(kBlockEnergyRefusals),
                         CaseName());

// 0xFE00 takes the low 16 bits of nAltDataId; 0xFC0D reads 0xC011 from the
// default address; DI1 0xE0 to 0xE2 read with control code 9.
const FrameCase kSubstitutions[] = {
    {"AltReads9010", Read(0xFE00).Alt(0x9010),
     "FE FE FE FE 68 01 00 00 00 00 00 68 01 02 43 C3 DA 16"},
    {"AltHighBitsIgnored", Read(0xFE00).Alt(0x12349010),
     "FE FE FE FE 68 01 00 00 00 00 00 68 01 02 43 C3 DA 16"},
    // FE00 → 00+33 = 33, FE+33 = 31
    {"AltFE00ReadsFE00", Read(0xFE00).Alt(0xFE00),
     "FE FE FE FE 68 01 00 00 00 00 00 68 01 02 33 31 38 16"},
    {"AltFC0DReadsC011", Read(0xFE00).Alt(0xFC0D),
     "FE FE FE FE 68 AA AA AA AA AA AA 68 01 02 44 F3 06 16"},
    {"AltE012ReadsWithCode9", Read(0xFE00).Alt(0xE012),
     "FE FE FE FE 68 01 00 00 00 00 00 68 09 02 45 13 34 16"},
    // C011 → 44 F3 to AA AA AA AA AA AA, whatever the host's address was.
    {"FC0DReadsC011", Read(0xFC0D), "FE FE FE FE 68 AA AA AA AA AA AA 68 01 02 44 F3 06 16"},
    // cAddress becomes the default before the frame builder tests characters.
    {"FC0DReplacesBadAddress", Read(0xFC0D, "XYZ"),
     "FE FE FE FE 68 AA AA AA AA AA AA 68 01 02 44 F3 06 16"},
    // E012 → 45 13, control code 9
    {"E012Code9", Read(0xE012), "FE FE FE FE 68 01 00 00 00 00 00 68 09 02 45 13 34 16"},
    {"E000Code9", Read(0xE000), "FE FE FE FE 68 01 00 00 00 00 00 68 09 02 33 13 22 16"},
    {"E1FFCode9", Read(0xE1FF), "FE FE FE FE 68 01 00 00 00 00 00 68 09 02 32 14 22 16"},
    {"E2A5Code9", Read(0xE2A5), "FE FE FE FE 68 01 00 00 00 00 00 68 09 02 D8 15 C9 16"},
    {"E301Code1", Read(0xE301), "FE FE FE FE 68 01 00 00 00 00 00 68 01 02 34 16 1E 16"},
    {"DFFFCode1", Read(0xDFFF), "FE FE FE FE 68 01 00 00 00 00 00 68 01 02 32 12 18 16"},
    {"ReadFlag2E012Code9", Request(0xE012).ReadFlag(2).Address("1"),
     "FE FE FE FE 68 01 00 00 00 00 00 68 09 02 45 13 34 16"},
    // Read family: fixed-form identifiers are plain reads. FC0A → 3D 2F to
    // the default address, not refused for its empty address.
    {"FC0AIsPlainRead", Read(0xFC0A, ""), "FE FE FE FE 68 AA AA AA AA AA AA 68 01 02 3D 2F 3B 16"},
    // Write meter address exists on the write family only, through 0xFE00 too.
    {"AltFC0AIsPlainRead", Read(0xFE00, "").Alt(0xFC0A),
     "FE FE FE FE 68 AA AA AA AA AA AA 68 01 02 3D 2F 3B 16"},
    {"FC08IsPlainRead", Read(0xFC08), "FE FE FE FE 68 01 00 00 00 00 00 68 01 02 3B 2F 3E 16"},
    {"FE15IsPlainRead", Read(0xFE15), "FE FE FE FE 68 01 00 00 00 00 00 68 01 02 48 31 4D 16"},
};
INSTANTIATE_TEST_SUITE_P(Substitution, RequestFrame, testing::ValuesIn(kSubstitutions), CaseName());

void PresetControlFields(PROTOCOL_PARAM &p) {
    p.byDirection = 0x80;
    p.byFunction = 0x1F;
    p.byDi1High = 0xFF;
    p.byDi1Mid = 0xFF;
    p.byDi1Low = 0xFF;
    p.byDi0High = 0xFF;
    p.byDi0Low = 0xFF;
}

void ExpectDiFields(const PROTOCOL_PARAM &p, uint8_t di1_high, uint8_t di1_mid, uint8_t di1_low,
                    uint8_t di0_high, uint8_t di0_low) {
    EXPECT_EQ(p.byDi1High, di1_high);
    EXPECT_EQ(p.byDi1Mid, di1_mid);
    EXPECT_EQ(p.byDi1Low, di1_low);
    EXPECT_EQ(p.byDi0High, di0_high);
    EXPECT_EQ(p.byDi0Low, di0_low);
}

TEST(ReadFields, ReadAnyKeepsClassIdentifierAndSplitsTheOneSent) {
    GuardedRecord r(Read(0x9000).Value(0x9010).Preset(PresetControlFields));
    r.ExpectFrame("FE FE FE FE 68 01 00 00 00 00 00 68 01 02 43 C3 DA 16");
    EXPECT_EQ(r->wDataId, 0x9000);
    EXPECT_EQ(r->byDirection, 0);
    EXPECT_EQ(r->byFunction, 1);
    ExpectDiFields(*r, 0x90, 0x00, 0x00, 0x10, 0x00);
}

TEST(ReadFields, SplitsEveryDigit) {
    // DI1 0x9E: F0 part 0x90, 0C part 0x0C, 03 part 0x02; DI0 0x5B: 0x50, 0x0B.
    GuardedRecord r(Read(0x9E5B).Preset(PresetControlFields));
    r.ExpectFrame("FE FE FE FE 68 01 00 00 00 00 00 68 01 02 8E D1 33 16");
    ExpectDiFields(*r, 0x90, 0x0C, 0x02, 0x50, 0x0B);
}

TEST(ReadFields, FC0DWritesDefaultAddressAndC011) {
    GuardedRecord r(Read(0xFC0D, "000000000001"));
    r.ExpectFrame("FE FE FE FE 68 AA AA AA AA AA AA 68 01 02 44 F3 06 16");
    EXPECT_EQ(r->wDataId, 0xC011);
    EXPECT_STREQ(r->cAddress, "AAAAAAAAAAAA");
}

TEST(ReadFields, DefaultAddressLeavesBytesAfterItsNul) {
    // 32 bytes without a NUL: the first 13 become AAAAAAAAAAAA and its NUL,
    // the remaining 19 keep the host's "1" characters.
    GuardedRecord r(Read(0x9010, std::string(32, '1')));
    r.ExpectFrame("FE FE FE FE 68 AA AA AA AA AA AA 68 01 02 43 C3 D5 16");
    EXPECT_EQ(std::string(r->cAddress, 32),
              std::string("AAAAAAAAAAAA") + '\0' + std::string(19, '1'));
}

TEST(ReadFields, AltIdentifierReplacesFE00) {
    GuardedRecord r(Read(0xFE00).Alt(0x9010));
    r.ExpectFrame("FE FE FE FE 68 01 00 00 00 00 00 68 01 02 43 C3 DA 16");
    EXPECT_EQ(r->wDataId, 0x9010);
}

TEST(ReadFields, ReadAnyRefusalHasSetDirectionAndFunctionOnly) {
    GuardedRecord r(Read(0xA000, "").Value(0x9010).Preset(PresetControlFields));
    r.ExpectRefusal(kEntryRefused, WithHex(msg::kReadAnyDemand, 0x9010));
    EXPECT_EQ(r->wDataId, 0xA000);
    EXPECT_EQ(r->byDirection, 0);
    EXPECT_EQ(r->byFunction, 1);
    EXPECT_STREQ(r->cAddress, "AAAAAAAAAAAA");  // the default came first
    ExpectDiFields(*r, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF);
}

TEST(ReadFields, BlockGuardRefusesBeforeControlFields) {
    GuardedRecord r(Read(0x901F, "").Preset(PresetControlFields));
    r.ExpectRefusal(kEntryRefused, msg::kBlockEnergyUnconfirmed);
    EXPECT_EQ(r->wDataId, 0x901F);
    EXPECT_STREQ(r->cAddress, "AAAAAAAAAAAA");
    EXPECT_EQ(r->byDirection, 0x80);
    EXPECT_EQ(r->byFunction, 0x1F);
    ExpectDiFields(*r, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF);
}

TEST(ReadFields, BuilderRefusalComesAfterEveryEntryStep) {
    GuardedRecord r(Read(0xFE00, "12G").Alt(0x9010).Preset(PresetControlFields));
    r.ExpectRefusal(kCodecRefused, msg::kAddressNotHex);
    EXPECT_EQ(r->wDataId, 0x9010);
    EXPECT_EQ(r->byDirection, 0);
    EXPECT_EQ(r->byFunction, 1);
    ExpectDiFields(*r, 0x90, 0x00, 0x00, 0x10, 0x00);
}

TEST(ReadCalls, NullRecordGivesZero) { EXPECT_EQ(Param2Protocol(nullptr), 0); }

TEST(ReadCalls, SecondCallOnTheSameRecordGivesTheSameFrame) {
    // The wake-up bytes are put in front of the new frame, not of the old one.
    auto record = std::make_unique<PROTOCOL_PARAM>();
    Read(0x9010).FillInto(*record);
    ASSERT_EQ(Param2Protocol(record.get()), 1);
    ASSERT_EQ(Param2Protocol(record.get()), 1);
    ASSERT_EQ(record->nFrameLen, 18);
    EXPECT_EQ(dlt645test::BytesToHex(record->cFrame, 18),
              "FE FE FE FE 68 01 00 00 00 00 00 68 01 02 43 C3 DA 16");
}

}  // namespace
