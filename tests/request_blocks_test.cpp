// Block writes (control code 4, DI0 ending in F): the payloads of a block's
// items in identifier order, numbers from aDWord and texts from aString.
// Address "1" and password 12345678 (78 56 34 12) unless a row says otherwise.
#include <gtest/gtest.h>

#include <dlt645/dlt645.h>

#include <cstdint>
#include <string>
#include <vector>

#include "frames/frame.h"
#include "support/hex.h"
#include "support/messages.h"
#include "support/record.h"

namespace {

using dlt645test::BytesToHex;
using dlt645test::CaseName;
using dlt645test::DwordsOf;
using dlt645test::ExpectFrame;
using dlt645test::ExpectRefusal;
using dlt645test::FrameCase;
using dlt645test::GuardedRecord;
using dlt645test::kCodecRefused;
using dlt645test::kMeterOne;
using dlt645test::RefusalCase;
using dlt645test::Request;
using dlt645test::RequestFrame;
using dlt645test::RequestRefusal;
using dlt645test::RequestWithWakeUp;
using dlt645test::WithIdentifier;
using dlt645test::Write;
namespace msg = dlt645test;

// --- C01F: elements year, month, day, week, hour, minute, second; sent as
// week, day, month, year (C010) then second, minute, hour (C011).
const FrameCase kC01F[] = {
    // 03 15 07 09 30 45 23; L = 6 + 7 = 0D
    {"SevenElements", Write(0xC01F).Dwords({9, 7, 15, 3, 23, 45, 30}),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 0D 52 F3 AB 89 67 45 36 48 3A 3C 63 78 56 2C 16"},
    {"EighthIgnored", Write(0xC01F).Dwords({9, 7, 15, 3, 23, 45, 30, 99}),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 0D 52 F3 AB 89 67 45 36 48 3A 3C 63 78 56 2C 16"},
    // ToBcd of the low byte: 2008 is D8 = -40 → C0
    {"FourDigitYear", Write(0xC01F).Dwords({2008, 7, 15, 3, 23, 45, 30}),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 0D 52 F3 AB 89 67 45 36 48 3A F3 63 78 56 E3 16"},
};
INSTANTIATE_TEST_SUITE_P(C01F, RequestFrame, testing::ValuesIn(kC01F), CaseName());

const RefusalCase kC01FRefusals[] = {
    {"SixElements", Write(0xC01F).Dwords({9, 7, 15, 3, 23, 45}), kCodecRefused, msg::kC01FTooFew},
    {"Empty", Write(0xC01F), kCodecRefused, msg::kC01FTooFew},
};
INSTANTIATE_TEST_SUITE_P(C01F, RequestRefusal, testing::ValuesIn(kC01FRefusals), CaseName());

// --- C03F: elements 0 and 1 three bytes each ("0" in front up to 6 digits),
// elements 2 to 4 six bytes each (up to 12 digits), lowest pair first.
std::vector<std::string> C03FTexts() { return {"123456", "12", "123456789012", "1", "abcdef"}; }

std::vector<std::string> C03FWith(size_t index, std::string text) {
    std::vector<std::string> texts = C03FTexts();
    texts[index] = std::move(text);
    return texts;
}

const FrameCase kC03F[] = {
    // 56 34 12 | 12 00 00 (000012) | 12 90 78 56 34 12 | 01 00 00 00 00 00 |
    // EF CD AB 00 00 00 (000000abcdef); L = 6 + 24 = 1E
    {"FiveElements", Write(0xC03F).Strings(C03FTexts()),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 1E 72 F3 AB 89 67 45 89 67 45 45 33 33 45 C3 AB 89 67 "
     "45 34 33 33 33 33 33 22 00 DE 33 33 33 CC 16"},
    {"SixthIgnored",
     Write(0xC03F).Strings({"123456", "12", "123456789012", "1", "abcdef", "not read"}),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 1E 72 F3 AB 89 67 45 89 67 45 45 33 33 45 C3 AB 89 67 "
     "45 34 33 33 33 33 33 22 00 DE 33 33 33 CC 16"},
};
INSTANTIATE_TEST_SUITE_P(C03F, RequestFrame, testing::ValuesIn(kC03F), CaseName());

// The count first; then each element in order, its characters before its
// length; the first that fails decides.
const RefusalCase kC03FRefusals[] = {
    {"FourElements", Write(0xC03F).Strings({"G", "1", "1", "1"}), kCodecRefused, msg::kC03FTooFew},
    {"Empty", Write(0xC03F), kCodecRefused, msg::kC03FTooFew},
    {"Element0Empty", Write(0xC03F).Strings(C03FWith(0, "")), kCodecRefused, msg::kValueNotHex},
    {"Element4Empty", Write(0xC03F).Strings(C03FWith(4, "")), kCodecRefused, msg::kValueNotHex},
    {"Element3NonHex", Write(0xC03F).Strings(C03FWith(3, "12G")), kCodecRefused, msg::kValueNotHex},
    {"Element2Sign", Write(0xC03F).Strings(C03FWith(2, "+12")), kCodecRefused, msg::kValueNotHex},
    {"Element0Point", Write(0xC03F).Strings(C03FWith(0, "12.5")), kCodecRefused, msg::kValueNotHex},
    {"Element0Seven", Write(0xC03F).Strings(C03FWith(0, "1234567")), kCodecRefused,
     msg::kTooManyDigits},
    {"Element1Seven", Write(0xC03F).Strings(C03FWith(1, "0000001")), kCodecRefused,
     msg::kTooManyDigits},
    {"Element2Thirteen", Write(0xC03F).Strings(C03FWith(2, "1234567890123")), kCodecRefused,
     msg::kTooManyDigits},
    {"Element4Thirteen", Write(0xC03F).Strings(C03FWith(4, "0000000000001")), kCodecRefused,
     msg::kTooManyDigits},
    {"Element0NonHexAndLong", Write(0xC03F).Strings(C03FWith(0, "123456G")), kCodecRefused,
     msg::kValueNotHex},
    {"Element0LongBeforeElement1NonHex",
     Write(0xC03F).Strings({"1234567", "G", "123456789012", "1", "abcdef"}), kCodecRefused,
     msg::kTooManyDigits},
    {"Element1NonHexBeforeElement2Long",
     Write(0xC03F).Strings({"123456", "G", "1234567890123", "1", "abcdef"}), kCodecRefused,
     msg::kValueNotHex},
    {"PasswordBeforeCount", Write(0xC03F).Password(""), kCodecRefused, msg::kWritePasswordEmpty},
};
INSTANTIATE_TEST_SUITE_P(C03F, RequestRefusal, testing::ValuesIn(kC03FRefusals), CaseName());

// --- C11F: elements 0-5 and 8 one byte each (the text read as hexadecimal,
// its last two digits), bytes 6 and 7 from elements 7 and 6, elements 9 and
// 10 four bytes each: the last 9 characters, "." removed, "0" in front up to
// 8 digits.
std::vector<std::string> C11FTexts() {
    return {"15", "16", "17", "18", "05", "06", "25", "12", "03", "123456.78", "12.50"};
}

std::vector<std::string> C11FWith(size_t index, std::string text) {
    std::vector<std::string> texts = C11FTexts();
    texts[index] = std::move(text);
    return texts;
}

// Bytes 0-8 of C11FTexts(): 15 16 17 18 05 06, then hour 12 before day 25, 03.
const FrameCase kC11F[] = {
    // ... 123456.78 → 12345678 → 78 56 34 12; 12.50 → 00001250 → 50 12 00 00;
    // L = 6 + 17 = 17
    {"ElevenElements", Write(0xC11F).Strings(C11FTexts()),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 17 52 F4 AB 89 67 45 48 49 4A 4B 38 39 45 58 36 AB 89 "
     "67 45 83 45 33 33 8A 16"},
    {"TwelfthIgnored",
     Write(0xC11F).Strings(
         {"15", "16", "17", "18", "05", "06", "25", "12", "03", "123456.78", "12.50", "G"}),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 17 52 F4 AB 89 67 45 48 49 4A 4B 38 39 45 58 36 AB 89 "
     "67 45 83 45 33 33 8A 16"},
    // 1234567.89 is cut to 234567.89 → 89 67 45 23
    {"ReadingCutToNine", Write(0xC11F).Strings(C11FWith(9, "1234567.89")),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 17 52 F4 AB 89 67 45 48 49 4A 4B 38 39 45 58 36 BC 9A "
     "78 56 83 45 33 33 CE 16"},
    // 12.5 → 125 → 00000125 → 25 01 00 00
    {"ReadingOneDecimal", Write(0xC11F).Strings(C11FWith(10, "12.5")),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 17 52 F4 AB 89 67 45 48 49 4A 4B 38 39 45 58 36 AB 89 "
     "67 45 58 34 33 33 4E 16"},
    // Eight digits without a point are sent whole.
    {"ReadingEightDigits", Write(0xC11F).Strings(C11FWith(9, "87654321")),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 17 52 F4 AB 89 67 45 48 49 4A 4B 38 39 45 58 36 54 76 "
     "98 BA 83 45 33 33 C6 16"},
    // 123456789.0 → 3456789.0 → 34567890 → 90 78 56 34
    {"LongReadingCut", Write(0xC11F).Strings(C11FWith(10, "123456789.0")),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 17 52 F4 AB 89 67 45 48 49 4A 4B 38 39 45 58 36 AB 89 "
     "67 45 C3 AB 89 67 BA 16"},
    // Every "." goes: 1.2.3 → 00000123 → 23 01 00 00
    {"ReadingSeveralPoints", Write(0xC11F).Strings(C11FWith(9, "1.2.3")),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 17 52 F4 AB 89 67 45 48 49 4A 4B 38 39 45 58 36 56 34 "
     "33 33 83 45 33 33 9A 16"},
    // A one-byte element keeps its last two digits: 123 → 23, even 20 digits.
    {"OneByteLastTwoDigits", Write(0xC11F).Strings(C11FWith(0, "123")),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 17 52 F4 AB 89 67 45 56 49 4A 4B 38 39 45 58 36 AB 89 "
     "67 45 83 45 33 33 98 16"},
    {"OneByteTwentyDigits", Write(0xC11F).Strings(C11FWith(8, "12345678901234567890")),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 17 52 F4 AB 89 67 45 48 49 4A 4B 38 39 45 58 C3 AB 89 "
     "67 45 83 45 33 33 17 16"},
    {"OneByteSingleDigit", Write(0xC11F).Strings(C11FWith(3, "5")),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 17 52 F4 AB 89 67 45 48 49 4A 38 38 39 45 58 36 AB 89 "
     "67 45 83 45 33 33 77 16"},
    {"OneByteLowerCase", Write(0xC11F).Strings(C11FWith(2, "ab")),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 17 52 F4 AB 89 67 45 48 49 DE 4B 38 39 45 58 36 AB 89 "
     "67 45 83 45 33 33 1E 16"},
};
INSTANTIATE_TEST_SUITE_P(C11F, RequestFrame, testing::ValuesIn(kC11F), CaseName());

const RefusalCase kC11FRefusals[] = {
    // Element 10 is read, so ten elements are too few.
    {"TenElements",
     Write(0xC11F).Strings({"G", "16", "17", "18", "05", "06", "25", "12", "03", "1"}),
     kCodecRefused, msg::kC11FTooFew},
    {"Empty", Write(0xC11F), kCodecRefused, msg::kC11FTooFew},
    // Nine digits left after the cut and the point removal: 123456789 would
    // send 89 67 45 23 and lose the 1.
    {"ReadingNineDigits", Write(0xC11F).Strings(C11FWith(9, "123456789")), kCodecRefused,
     msg::kTooManyDigits},
    // 0123456789 → cut to 123456789, still nine digits
    {"ReadingTenDigits", Write(0xC11F).Strings(C11FWith(10, "0123456789")), kCodecRefused,
     msg::kTooManyDigits},
    // The whole text is tested, the characters the cut drops too.
    {"ReadingNonHexInCutPart", Write(0xC11F).Strings(C11FWith(9, "X1234567.89")), kCodecRefused,
     msg::kValueNotHex},
    {"ReadingComma", Write(0xC11F).Strings(C11FWith(10, "12,50")), kCodecRefused,
     msg::kValueNotHex},
    {"ReadingEmpty", Write(0xC11F).Strings(C11FWith(10, "")), kCodecRefused, msg::kValueNotHex},
    // "." belongs to the two readings only.
    {"PointInOneByteElement", Write(0xC11F).Strings(C11FWith(0, "1.5")), kCodecRefused,
     msg::kValueNotHex},
    {"PointInElement8", Write(0xC11F).Strings(C11FWith(8, "0.3")), kCodecRefused,
     msg::kValueNotHex},
    {"OneByteEmpty", Write(0xC11F).Strings(C11FWith(4, "")), kCodecRefused, msg::kValueNotHex},
    {"OneByteSign", Write(0xC11F).Strings(C11FWith(6, "-1")), kCodecRefused, msg::kValueNotHex},
    // In element order: element 5 before element 9, element 9 before 10.
    {"Element5BeforeReading",
     Write(0xC11F).Strings(
         {"15", "16", "17", "18", "05", "G", "25", "12", "03", "123456789", "12.50"}),
     kCodecRefused, msg::kValueNotHex},
    {"Element9BeforeElement10",
     Write(0xC11F).Strings(
         {"15", "16", "17", "18", "05", "06", "25", "12", "03", "123456789", "G"}),
     kCodecRefused, msg::kTooManyDigits},
};
INSTANTIATE_TEST_SUITE_P(C11F, RequestRefusal, testing::ValuesIn(kC11FRefusals), CaseName());

// --- C21F: element 0 as four decimal digits ("0" in front), element 1 as
// eight ("0" added at the end), each lowest pair first.
const FrameCase kC21F[] = {
    // 1234 → 34 12; 5678 → 56780000 → 00 00 78 56; L = 6 + 6 = 0C
    {"TwoElements", Write(0xC21F).Dwords({1234, 5678}),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 0C 52 F5 AB 89 67 45 67 45 33 33 AB 89 4E 16"},
    // 7 → 0007 → 07 00; 12345678 → 78 56 34 12
    {"ShortPulseFullPassword", Write(0xC21F).Dwords({7, 12345678}),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 0C 52 F5 AB 89 67 45 3A 33 AB 89 67 45 55 16"},
    // 1 → 10000000 → 00 00 00 10
    {"OneDigitMovesUp", Write(0xC21F).Dwords({1, 1}),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 0C 52 F5 AB 89 67 45 34 33 33 33 33 43 4B 16"},
    {"Zeros", Write(0xC21F).Dwords({0, 0}),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 0C 52 F5 AB 89 67 45 33 33 33 33 33 33 3A 16"},
    {"Largest", Write(0xC21F).Dwords({9999, 99999999}),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 0C 52 F5 AB 89 67 45 CC CC CC CC CC CC D0 16"},
    {"ThirdIgnored", Write(0xC21F).Dwords({1234, 5678, 1}),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 0C 52 F5 AB 89 67 45 67 45 33 33 AB 89 4E 16"},
};
INSTANTIATE_TEST_SUITE_P(C21F, RequestFrame, testing::ValuesIn(kC21F), CaseName());

const RefusalCase kC21FRefusals[] = {
    {"OneElement", Write(0xC21F).Dwords({1234}), kCodecRefused, msg::kC21FTooFew},
    {"Empty", Write(0xC21F), kCodecRefused, msg::kC21FTooFew},
    {"PulseFiveDigits", Write(0xC21F).Dwords({10000, 0}), kCodecRefused, msg::kValueOutOfRange},
    {"PulseNegative", Write(0xC21F).Dwords({0xFFFFFFFFu, 0}), kCodecRefused, msg::kValueOutOfRange},
    {"PulseMostNegative", Write(0xC21F).Dwords({0x80000000u, 0}), kCodecRefused,
     msg::kValueOutOfRange},
    {"PasswordNineDigits", Write(0xC21F).Dwords({0, 100000000}), kCodecRefused,
     msg::kValueOutOfRange},
    {"PasswordNegative", Write(0xC21F).Dwords({0, 0xFFFFFFFFu}), kCodecRefused,
     msg::kValueOutOfRange},
};
INSTANTIATE_TEST_SUITE_P(C21F, RequestRefusal, testing::ValuesIn(kC21FRefusals), CaseName());

// --- C31F and CB1F: ToBcd of elements 0-4; element 2 limited to 10 and
// element 3 to 14 (signed comparisons), the limits written into aDWord.
struct LimitCase {
    const char *name;
    uint16_t data_id;
    std::vector<uint32_t> in;
    const char *frame;
    std::vector<uint32_t> after;
};

const LimitCase kLimits[] = {
    // 12 → 10, 15 → 14: 05 06 10 14 09
    {"C31FBothLimited",
     0xC31F,
     {5, 6, 12, 15, 9},
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 0B 52 F6 AB 89 67 45 38 39 43 47 3C 3F 16",
     {5, 6, 10, 14, 9}},
    {"CB1FBothLimited",
     0xCB1F,
     {5, 6, 12, 15, 9},
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 0B 52 FE AB 89 67 45 38 39 43 47 3C 47 16",
     {5, 6, 10, 14, 9}},
    {"C31FAtLimits",
     0xC31F,
     {1, 2, 10, 14, 3},
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 0B 52 F6 AB 89 67 45 34 35 43 47 36 31 16",
     {1, 2, 10, 14, 3}},
    // 0xFFFFFFFF is -1 and 0x80000000 the most negative number: neither is
    // above its limit; ToBcd(-1) = 0F, ToBcd of the low byte 00 = 00.
    {"C31FNegativeNotLimited",
     0xC31F,
     {1, 2, 0xFFFFFFFFu, 0x80000000u, 3},
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 0B 52 F6 AB 89 67 45 34 35 42 33 36 1C 16",
     {1, 2, 0xFFFFFFFFu, 0x80000000u, 3}},
    // Elements after the fifth are neither sent nor changed.
    {"CB1FSixthUntouched",
     0xCB1F,
     {1, 2, 11, 15, 3, 77},
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 0B 52 FE AB 89 67 45 34 35 43 47 36 39 16",
     {1, 2, 10, 14, 3, 77}},
    // Elements 0, 1 and 4 go through ToBcd as they are: 127 → C7, 100 → A0,
    // 200 (byte C8 = -56) → BA
    {"C31FToBcdRule",
     0xC31F,
     {127, 100, 0, 0, 200},
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 0B 52 F6 AB 89 67 45 FA D3 33 33 ED 28 16",
     {127, 100, 0, 0, 200}},
};

TEST(BlockLimits, C31FAndCB1FLimitElementsTwoAndThree) {
    for (const LimitCase &c : kLimits) {
        SCOPED_TRACE(c.name);
        GuardedRecord r(Write(c.data_id).Dwords(c.in).DwordsMayChange());
        r.ExpectFrame(c.frame);
        EXPECT_EQ(DwordsOf(*r), c.after);
    }
}

const RefusalCase kLimitRefusals[] = {
    // Refused before any element is read or limited: the guard checks that
    // aDWord is unchanged.
    {"C31FFourElements", Write(0xC31F).Dwords({5, 6, 12, 15}), kCodecRefused, msg::kC31FTooFew},
    {"CB1FFourElements", Write(0xCB1F).Dwords({5, 6, 12, 15}), kCodecRefused, msg::kCB1FTooFew},
    {"CB1FEmpty", Write(0xCB1F), kCodecRefused, msg::kCB1FTooFew},
};
INSTANTIATE_TEST_SUITE_P(C31F, RequestRefusal, testing::ValuesIn(kLimitRefusals), CaseName());

// --- Groups of three: C32F to C3AF, CB2F to CBAF and C41F. Each group goes
// out third element first; C32F to CBAF drop what does not fill a group,
// C41F sends the last element after its groups.
const FrameCase kGroups[] = {
    // (month, day, number) → number, day, month: 03 15 07
    {"C32FOneGroup", Write(0xC32F).Dwords({7, 15, 3}),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 09 62 F6 AB 89 67 45 36 48 3A CE 16"},
    // 7 elements: two groups, the seventh dropped: 01 30 08 02 00 12
    {"C33FSevenElements", Write(0xC33F).Dwords({8, 30, 1, 12, 0, 2, 99}),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 0C 72 F6 AB 89 67 45 34 63 3B 35 33 45 A8 16"},
    {"CBAFOneGroup", Write(0xCBAF).Dwords({23, 59, 14}),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 09 E2 FE AB 89 67 45 47 8C 56 C7 16"},
    // No full group: identifier and password only, L = 6.
    {"C32FEmpty", Write(0xC32F),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 06 62 F6 AB 89 67 45 13 16"},
    {"C3AFTwoElements", Write(0xC3AF).Dwords({1, 2}),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 06 E2 F6 AB 89 67 45 93 16"},
    // ToBcd rule in a group: 2008 → C0, 100 → A0, -1 → 0F
    {"CB2FToBcdRule", Write(0xCB2F).Dwords({2008, 100, 0xFFFFFFFFu}),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 09 62 FE AB 89 67 45 42 D3 F3 26 16"},
    // C41F: 7 elements → 03 02 01 06 05 04, then element 6 (07)
    {"C41FSevenElements", Write(0xC41F).Dwords({1, 2, 3, 4, 5, 6, 7}),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 0D 52 F7 AB 89 67 45 36 35 34 39 38 37 3A 8C 16"},
    // 8 elements → the same groups, then element 7 (08); element 6 not sent
    {"C41FEightElements", Write(0xC41F).Dwords({1, 2, 3, 4, 5, 6, 7, 8}),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 0D 52 F7 AB 89 67 45 36 35 34 39 38 37 3B 8D 16"},
    {"C41FSixElements", Write(0xC41F).Dwords({1, 2, 3, 4, 5, 6}),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 0C 52 F7 AB 89 67 45 36 35 34 39 38 37 51 16"},
    {"C41FOneElement", Write(0xC41F).Dwords({5}),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 07 52 F7 AB 89 67 45 38 3D 16"},
    {"C41FTwoElements", Write(0xC41F).Dwords({5, 6}),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 07 52 F7 AB 89 67 45 39 3E 16"},
    {"C41FEmpty", Write(0xC41F),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 06 52 F7 AB 89 67 45 04 16"},
};
INSTANTIATE_TEST_SUITE_P(Groups, RequestFrame, testing::ValuesIn(kGroups), CaseName());

// A DI0 ending in F is a block only where a class lists it; elsewhere the
// identifier goes out alone (L = 2), whatever the arrays hold.
const FrameCase kNotBlocks[] = {
    {"C02F", Write(0xC02F).Dwords({1, 2, 3}),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 02 62 F3 2C 16"},
    {"C12F", Write(0xC12F).Strings({"1"}), "FE FE FE FE 68 01 00 00 00 00 00 68 04 02 62 F4 2D 16"},
    {"C22F", Write(0xC22F).Dwords({1, 2}), "FE FE FE FE 68 01 00 00 00 00 00 68 04 02 62 F5 2E 16"},
    {"C42F", Write(0xC42F).Dwords({1, 2, 3}),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 02 62 F7 30 16"},
    {"C51F", Write(0xC51F).Dwords({1, 2, 3}),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 02 52 F8 21 16"},
    {"C71F", Write(0xC71F).Dwords({1, 2, 3}),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 02 52 FA 23 16"},
    {"CC1F", Write(0xCC1F).Dwords({1, 2, 3}),
     "FE FE FE FE 68 01 00 00 00 00 00 68 04 02 52 FF 28 16"},
};
INSTANTIATE_TEST_SUITE_P(NotBlocks, RequestFrame, testing::ValuesIn(kNotBlocks), CaseName());

uint8_t Bcd(uint32_t value) { return static_cast<uint8_t>((value / 10) << 4 | value % 10); }

// Elements 0, 1, ... 98, 0, 1, ...: their packed BCD is their decimal digits.
std::vector<uint32_t> Elements(size_t count) {
    std::vector<uint32_t> values;
    for (size_t i = 0; i < count; ++i) values.push_back(static_cast<uint32_t>(i % 99));
    return values;
}

// DI0, DI1, password 78 56 34 12, then the groups (and C41F's last element).
std::string GroupFrame(uint16_t data_id, const std::vector<uint32_t> &values) {
    std::vector<uint8_t> data = WithIdentifier(data_id, {0x78, 0x56, 0x34, 0x12});
    const size_t groups = values.size() / 3;
    for (size_t k = 0; k < groups; ++k) {
        data.push_back(Bcd(values[3 * k + 2]));
        data.push_back(Bcd(values[3 * k + 1]));
        data.push_back(Bcd(values[3 * k]));
    }
    if (data_id == 0xC41F && values.size() % 3 != 0) data.push_back(Bcd(values.back()));
    return BytesToHex(RequestWithWakeUp(kMeterOne, 0x04, data));
}

std::vector<uint16_t> GroupIdentifiers() {
    std::vector<uint16_t> ids;
    for (unsigned class_byte : {0xC3u, 0xCBu}) {
        for (unsigned di0 = 0x2F; di0 <= 0xAF; di0 += 0x10) {
            ids.push_back(static_cast<uint16_t>(class_byte << 8 | di0));
        }
    }
    ids.push_back(0xC41F);
    return ids;
}

TEST(BlockGroups, EveryGroupIdentifierWithFewElements) {
    for (uint16_t data_id : GroupIdentifiers()) {
        for (size_t count = 0; count <= 10; ++count) {
            SCOPED_TRACE(testing::Message()
                         << std::hex << data_id << std::dec << " with " << count);
            const std::vector<uint32_t> values = Elements(count);
            ExpectFrame(Write(data_id).Dwords(values), GroupFrame(data_id, values));
        }
    }
}

// L + 12 at most 255: L = 6 + P, so P at most 237, 79 groups of three; C41F
// with its last single element at most 78 groups and one byte.
struct LengthCase {
    const char *name;
    uint16_t data_id;
    size_t count;
    bool fits;
};

const LengthCase kLengths[] = {
    {"C32F79Groups", 0xC32F, 237, true},            // P 237, L 243, 255 bytes
    {"C32F79GroupsTwoDropped", 0xC32F, 239, true},  // the two extra are not sent
    {"C32F80Groups", 0xC32F, 240, false},           // P 240, 258 bytes
    {"CBAF79Groups", 0xCBAF, 237, true},           {"CBAF80Groups", 0xCBAF, 240, false},
    {"C41F78GroupsAndOne", 0xC41F, 235, true},   // P 235, 253 bytes
    {"C41F78GroupsAndLast", 0xC41F, 236, true},  // P 235
    {"C41F79Groups", 0xC41F, 237, true},         // P 237, 255 bytes
    {"C41F79GroupsAndOne", 0xC41F, 238, false},  // P 238, 256 bytes
    {"C41F79GroupsAndLast", 0xC41F, 239, false},   {"C3AFManyElements", 0xC3AF, 3000, false},
    {"C41FManyElements", 0xC41F, 10000, false},
};

TEST(BlockLength, FrameAtMost255Bytes) {
    for (const LengthCase &c : kLengths) {
        SCOPED_TRACE(c.name);
        const std::vector<uint32_t> values = Elements(c.count);
        if (c.fits) {
            ExpectFrame(Write(c.data_id).Dwords(values), GroupFrame(c.data_id, values));
        } else {
            ExpectRefusal(Write(c.data_id).Dwords(values), kCodecRefused, msg::kFrameTooLong);
        }
    }
}

TEST(BlockLength, LongestFrameCountsNoWakeUpBytes) {
    GuardedRecord r(Write(0xC32F).Dwords(Elements(237)));
    r.ExpectFrame(GroupFrame(0xC32F, Elements(237)));
    EXPECT_EQ(r->nFrameLen, 255 + 4);
    EXPECT_EQ(r->cFrame[4 + 9], 243);  // L
}

const RefusalCase kLengthRefusalOrder[] = {
    // The frame length is the last check.
    {"PasswordBeforeLength", Write(0xC32F).Dwords(Elements(240)).Password(""), kCodecRefused,
     msg::kWritePasswordEmpty},
    {"AddressBeforeLength", Write(0xC41F).Dwords(Elements(240)).Address("G"), kCodecRefused,
     msg::kAddressNotHex},
};
INSTANTIATE_TEST_SUITE_P(Length, RequestRefusal, testing::ValuesIn(kLengthRefusalOrder),
                         CaseName());

}  // namespace
