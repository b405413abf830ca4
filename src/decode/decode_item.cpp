// Single-item replies: the data bytes read as a digit text, most significant
// byte first; its leading decimal digits give the value v, worked out from the
// BCD bytes themselves. The identifier in the reply chooses which record
// fields receive v, scaled or split into two-digit groups. An identifier
// without a row keeps the presets. The plain replies the entry recognises
// come to DecodePlainItem with their checks done; the others to DecodeItem.
#include <cstdio>
#include <cstring>
#include <iterator>

#include "decode/decode.h"
#include "decode/front_part.h"
#include "decode/item_rows.h"
#include "meter_protocol.h"
#include "record_arrays.h"
#include "rate_codes.h"

namespace dlt645 {
namespace {

// The two decimal digits of v just above divisor: Pair(v, 100) is the hundreds pair.
constexpr uint64_t Pair(uint64_t v, uint64_t divisor) noexcept { return (v / divisor) % 100; }

void MonthDayHourMinute(PROTOCOL_PARAM &p, uint64_t v) noexcept {
    p.nMinute = Low32(v % 100);
    p.nHour = Low32(Pair(v, 100));
    p.nDay = Low32(Pair(v, 10000));
    p.nMonth = Low32(Pair(v, 1000000));
}

void YearMonthDayHourMinute(PROTOCOL_PARAM &p, uint64_t v) noexcept {
    MonthDayHourMinute(p, v);
    p.nValue = Low32(v / 100000000);
    p.nYear = Low32(Pair(v, 100000000));
}

// The fields that receive the last three pairs of v (...AA BB CC) and what
// lies above the last two (v / 10^4).
struct ThreePairs {
    int32_t PROTOCOL_PARAM::*low;   // CC
    int32_t PROTOCOL_PARAM::*mid;   // BB
    int32_t PROTOCOL_PARAM::*high;  // AA
    int32_t PROTOCOL_PARAM::*rest;  // v / 10^4
};

void SplitThreePairs(PROTOCOL_PARAM &p, uint64_t v, const ThreePairs &to) noexcept {
    p.*to.low = Low32(v % 100);
    p.*to.mid = Low32(Pair(v, 100));
    p.*to.high = Low32(Pair(v, 10000));
    p.*to.rest = Low32(v / 10000);
}

// The item data: the bytes after DI0 DI1.
constexpr size_t kItemPosition = kDataPosition + 2;
size_t ItemBytes(const PROTOCOL_PARAM &p) noexcept {
    return static_cast<size_t>(p.cFrame[kLengthPosition]) - 2;
}

// The value of the digit text of `count` data bytes from data byte `first`.
uint64_t ValueOf(const PROTOCOL_PARAM &p, size_t first, size_t count) noexcept {
    return DigitTextValue(p, kItemPosition + first, count);
}

// The layouts that append to the lists are out of line: the switch calls
// them last, so that the layouts that only set fields keep no registers.

// B37x, B38x: amounts in data bytes 0-3 and 4-7 (two decimals), a date-time
// mm hh DD MM YY in bytes 8-12; each part counts only the bytes present.
DLT645_NOINLINE void Amounts(PROTOCOL_PARAM &p, uint64_t v) noexcept {
    const size_t data_bytes = ItemBytes(p);
    p.nValue = Low32(v);
    for (size_t first = 0; first < 8; first += 4) {
        if (data_bytes <= first) break;
        const size_t count = data_bytes - first < 4 ? data_bytes - first : 4;
        char text[32];
        std::snprintf(text, sizeof text, "%.2f",
                      static_cast<double>(ValueOf(p, first, count)) * 0.01);
        dlt645_strings_add(&p.aString, text);
    }
    if (data_bytes > 8) {
        const size_t count = data_bytes - 8 < 5 ? data_bytes - 8 : 5;
        YearMonthDayHourMinute(p, ValueOf(p, 8, count));
    }
}

// C117: the eight decimal digits of v, most significant first (the first may
// exceed 9 for a longer v); nValue keeps the last quotient, the tens digit.
DLT645_NOINLINE void Digits(PROTOCOL_PARAM &p, uint64_t v) noexcept {
    EmptyDWords(p.aDWord);
    uint64_t rest = v;
    for (uint64_t divisor = 10000000; divisor >= 10; divisor /= 10) {
        const uint64_t quotient = rest / divisor;
        rest %= divisor;
        dlt645_dwords_add(&p.aDWord, static_cast<uint32_t>(quotient & 0xFFFFFFFFu));
        p.nValue = Low32(quotient);
    }
    dlt645_dwords_add(&p.aDWord, static_cast<uint32_t>(rest));
}

// C222: the first data byte is a rate code; a byte that is none leaves v.
void Rate(PROTOCOL_PARAM &p, uint64_t v) noexcept {
    p.nValue = Low32(v);
    const uint8_t code = DataByte(p, kItemPosition);
    for (const RateCode &rate : kRateCodes) {
        if (rate.code == code) p.nValue = rate.bits_per_second;
    }
}

// CA14: the last two pairs of v into aDWord, the tens pair into nExtra too.
DLT645_NOINLINE void TwoPairs(PROTOCOL_PARAM &p, uint64_t v) noexcept {
    EmptyDWords(p.aDWord);
    dlt645_dwords_add(&p.aDWord, static_cast<uint32_t>(v % 100));
    dlt645_dwords_add(&p.aDWord, static_cast<uint32_t>(Pair(v, 100)));
    p.nExtra = Low32(Pair(v, 100));
}

// The only switch over item layouts: v, the value of the item data, into the
// fields of the row's layout.
void ApplyItemLayout(PROTOCOL_PARAM &p, const ItemRow &row, uint64_t v) noexcept {
    switch (row.layout) {
        case ItemLayout::kReal:
            p.dValue = static_cast<double>(v) * row.scale;
            break;
        case ItemLayout::kValue:
            p.nValue = Low32(v);
            break;
        case ItemLayout::kValueReal:
            p.nValue = Low32(v);
            p.dValue = static_cast<double>(v) * row.scale;
            break;
        case ItemLayout::kMinute:
            p.nMinute = Low32(v);
            break;
        case ItemLayout::kSecond:
            p.nSecond = Low32(v);
            break;
        case ItemLayout::kSecondValue:
            p.nSecond = Low32(v);
            p.nValue = Low32(v);
            break;
        case ItemLayout::kMMDDhhmm:
            MonthDayHourMinute(p, v);
            p.nValue = Low32(v / 1000000);
            break;
        case ItemLayout::kMMDDhhmmExtra:
            MonthDayHourMinute(p, v);
            p.nValue = Low32(v / 1000000);
            p.nExtra = Low32(v);
            break;
        case ItemLayout::kYYMMDDhhmm:
            YearMonthDayHourMinute(p, v);
            break;
        case ItemLayout::kFourPairs:
            // These items overwrite the DI fields with four two-digit values.
            p.byDi0Low = static_cast<uint8_t>(v % 100);
            p.byDi1Mid = static_cast<uint8_t>(Pair(v, 100));
            p.byDi0High = static_cast<uint8_t>(Pair(v, 10000));
            p.byDi1High = static_cast<uint8_t>(Pair(v, 1000000));
            YearMonthDayHourMinute(p, v / 100000000);
            break;
        case ItemLayout::kAmounts:
            Amounts(p, v);
            break;
        case ItemLayout::kMMDDNN:
            SplitThreePairs(p, v, {&PROTOCOL_PARAM::nValue, &PROTOCOL_PARAM::nDay,
                                   &PROTOCOL_PARAM::nMonth, &PROTOCOL_PARAM::nExtra});
            break;
        case ItemLayout::kHhmmNN:
            SplitThreePairs(p, v, {&PROTOCOL_PARAM::nValue, &PROTOCOL_PARAM::nMinute,
                                   &PROTOCOL_PARAM::nHour, &PROTOCOL_PARAM::nExtra});
            break;
        case ItemLayout::kDateWeek: {
            p.nWeek = Low32(v % 100);
            p.nDay = Low32(Pair(v, 100));
            p.nMonth = Low32(Pair(v, 10000));
            p.nValue = Low32(v / 1000000);
            const int32_t yy = Low32(Pair(v, 1000000));
            p.nYear = yy > 80 ? 1900 + yy : 2000 + yy;
            break;
        }
        case ItemLayout::kTime:
            SplitThreePairs(p, v, {&PROTOCOL_PARAM::nSecond, &PROTOCOL_PARAM::nMinute,
                                   &PROTOCOL_PARAM::nHour, &PROTOCOL_PARAM::nValue});
            break;
        case ItemLayout::kDate:
            SplitThreePairs(p, v, {&PROTOCOL_PARAM::nDay, &PROTOCOL_PARAM::nMonth,
                                   &PROTOCOL_PARAM::nYear, &PROTOCOL_PARAM::nValue});
            break;
        case ItemLayout::kStatus:
            p.nValue = Low32(v);
            DescribeStatus(p, DataByte(p, kDi0Position), DataByte(p, kItemPosition));
            break;
        case ItemLayout::kDigitText:
            StoreDigitText(p, kItemPosition, ItemBytes(p));
            break;
        case ItemLayout::kDigits:
            Digits(p, v);
            break;
        case ItemLayout::kRate:
            Rate(p, v);
            break;
        case ItemLayout::kMinuteMod10000:
            p.nMinute = Low32(v % 10000);
            break;
        case ItemLayout::kDateTimeExtra:
            MonthDayHourMinute(p, v);
            p.nExtra = Low32(v / 100000000);
            p.nYear = Low32(Pair(v, 100000000));
            break;
        case ItemLayout::kTwoPairs:
            TwoPairs(p, v);
            break;
    }
}

// DigitTextValue of the one to four item bytes of a plain reply: four bytes
// of decimal digits, as most items are, in one step; the others pair by pair,
// out of line, so that the step keeps no registers of its own.
DLT645_NOINLINE uint64_t PlainValueByPairs(const PROTOCOL_PARAM &p) noexcept {
    return ShortDigitTextValue(p, kItemPosition, ItemBytes(p));
}
DLT645_ALWAYS_INLINE uint64_t PlainValue(const PROTOCOL_PARAM &p) noexcept {
    if (ItemBytes(p) == kPlainItemBytes) {
        const FourPairs four = ReadFourPairs(p.cFrame + kItemPosition + kPlainItemBytes);
        if (four.decimal) return four.value;
    }
    return PlainValueByPairs(p);
}

// The row of the identifier as the reply carries it (F634 stays F634 here),
// as the presets have put it into the DI fields.
DLT645_ALWAYS_INLINE const ItemRow *RowOfReply(const PROTOCOL_PARAM &p) noexcept {
    return FindItemRow(JoinIdentifier(DataByte(p, kDi1Position), DataByte(p, kDi0Position)));
}

}  // namespace

int DecodePlainItem(PROTOCOL_PARAM &p) noexcept {
    // The front part of a plain reply: its frame checks hold, its control
    // byte is no confirmation and it carries item data. The value after the
    // lists are emptied, so that no byte of it is in flight across a call.
    ClearArrays(p);
    const uint64_t v = PlainValue(p);
    RebuildAddress(p);
    Preset(p);
    const ItemRow *row = RowOfReply(p);
    if (row == nullptr) return 1;
    ApplyItemLayout(p, *row, v);
    return 1;
}

int CMeterProtocol::DecodeItem(PROTOCOL_PARAM *record) noexcept {
    if (record == nullptr) return 0;
    PROTOCOL_PARAM &p = *record;
    if (const int result = RunFrontPart(p, Decoder::kItem); result != kDecodeData) return result;

    const ItemRow *row = RowOfReply(p);
    if (row == nullptr) return 1;
    ApplyItemLayout(p, *row, DigitTextValue(p, kItemPosition, ItemBytes(p)));
    return 1;
}

}  // namespace dlt645
