// Single-item replies: the data bytes become a digit text, most significant
// byte first; its leading decimal digits give the value v; the identifier in
// the reply chooses which record fields receive v, scaled or split into
// two-digit groups. An identifier without a row keeps the presets.
#include <cstdio>
#include <cstring>
#include <iterator>

#include "decode/decode.h"
#include "meter_protocol.h"
#include "record_arrays.h"
#include "rate_codes.h"

namespace dlt645 {
namespace {

enum class Layout : uint8_t {
    kReal,             // dValue = v x scale
    kValue,            // nValue = v
    kValueReal,        // nValue = v, dValue = v x scale
    kMinute,           // nMinute = v
    kSecond,           // nSecond = v
    kSecondValue,      // nSecond = nValue = v (C211)
    kMMDDhhmm,         // month, day, hour, minute; nValue = v / 10^6
    kMMDDhhmmExtra,    // the same, and nExtra = v (C510)
    kYYMMDDhhmm,       // the same with the year; nValue = v / 10^8
    kFourPairs,        // four pairs into the DI fields, then YYMMDDhhmm (B75x to B77x)
    kAmounts,          // two amounts and a date-time (B37x, B38x)
    kMMDDNN,           // month, day, table number
    kHhmmNN,           // hour, minute, table number
    kDateWeek,         // YYMMDDWW, four-digit year (C010)
    kTime,             // hhmmss (C011)
    kDate,             // YYMMDD (C035)
    kStatus,           // status word: nValue = v, lines in cMessage
    kDigitText,        // the digit text itself (C032 to C034)
    kDigits,           // the eight decimal digits of v (C117)
    kRate,             // communication rate (C222)
    kMinuteMod10000,   // nMinute = v mod 10^4 (C511)
    kDateTimeExtra,    // YYMMDDhhmm with the year in nExtra (CA13)
    kTwoPairs,         // two pairs into aDWord (CA14)
};

struct ItemRow {
    uint16_t first, last;  // DI1 DI0 of the reply, inclusive
    Layout layout;
    double scale;
};

// First match wins: narrow rows come before the wide ones they cut out of.
// clang-format off
constexpr ItemRow kItems[] = {
    {0x9000, 0x9FFF, Layout::kReal,           0.01},    // energy
    {0xA000, 0xAFFF, Layout::kReal,           0.0001},  // maximum demand
    {0xB000, 0xB1FF, Layout::kMMDDhhmm,       0},       // time of maximum demand
    {0xB210, 0xB211, Layout::kMMDDhhmm,       0},       // last programming, last demand reset
    {0xB212, 0xB213, Layout::kValue,          0},       // numbers of programmings, demand resets
    {0xB214, 0xB214, Layout::kMinute,         0},       // battery working time
    {0xB310, 0xB31F, Layout::kValue,          0},       // phase-failure counts
    {0xB320, 0xB32F, Layout::kMinute,         0},       // accumulated phase-failure time
    {0xB330, 0xB34F, Layout::kMMDDhhmm,       0},       // start and end of the last phase failure
    {0xB350, 0xB36F, Layout::kValue,          0},
    {0xB370, 0xB38F, Layout::kAmounts,        0},
    {0xB400, 0xB5FF, Layout::kMMDDhhmm,       0},       // time of maximum demand
    {0xB611, 0xB613, Layout::kValue,          0},       // phase voltages
    {0xB621, 0xB623, Layout::kValueReal,      0.01},    // phase currents
    {0xB630, 0xB633, Layout::kValueReal,      0.001},   // active power
    {0xB634, 0xB635, Layout::kValueReal,      0.01},    // active power limits
    {0xB640, 0xB643, Layout::kValueReal,      0.01},    // reactive power
    {0xB650, 0xB653, Layout::kValueReal,      0.001},   // power factor
    {0xB710, 0xB72F, Layout::kValue,          0},
    {0xB730, 0xB74F, Layout::kYYMMDDhhmm,     0},
    {0xB750, 0xB77F, Layout::kFourPairs,      0},
    {0xB7A0, 0xB7DF, Layout::kYYMMDDhhmm,     0},
    {0xB800, 0xB9FF, Layout::kMMDDhhmm,       0},       // time of maximum demand
    {0xC010, 0xC010, Layout::kDateWeek,       0},       // date and day of week
    {0xC011, 0xC011, Layout::kTime,           0},       // time
    {0xC018, 0xC018, Layout::kStatus,         0},       // error status word
    {0xC020, 0xC023, Layout::kStatus,         0},       // run, device, rest-day, programming
    {0xC025, 0xC025, Layout::kStatus,         0},       // voltage status word
    {0xC030, 0xC031, Layout::kValue,          0},       // meter constants
    {0xC032, 0xC034, Layout::kDigitText,      0},       // meter number, user number, device code
    {0xC035, 0xC035, Layout::kDate,           0},
    {0xC111, 0xC112, Layout::kMinute,         0},       // demand period, sliding time
    {0xC113, 0xC114, Layout::kSecond,         0},       // display times
    {0xC115, 0xC116, Layout::kValue,          0},       // display decimals
    {0xC117, 0xC117, Layout::kDigits,         0},
    {0xC118, 0xC118, Layout::kValue,          0},       // load day
    {0xC119, 0xC11A, Layout::kValueReal,      0.01},    // initial energy readings
    {0xC211, 0xC211, Layout::kSecondValue,    0},       // pulse width
    {0xC212, 0xC212, Layout::kValue,          0},       // password level and password
    {0xC222, 0xC222, Layout::kRate,           0},       // communication rate
    {0xC310, 0xC314, Layout::kValue,          0},       // numbers of zones, tables, segments...
    {0xC321, 0xC32F, Layout::kMMDDNN,         0},       // yearly time zones
    {0xC300, 0xC3FF, Layout::kHhmmNN,         0},       // daily time segments
    {0xC411, 0xC41D, Layout::kMMDDNN,         0},       // public holidays
    {0xC41E, 0xC41E, Layout::kValue,          0},       // table for the weekly rest day
    {0xC510, 0xC510, Layout::kMMDDhhmmExtra,  0},       // start of load recording
    {0xC511, 0xC511, Layout::kMinuteMod10000, 0},       // load recording interval
    {0xC610, 0xC613, Layout::kValue,          0},
    {0xC620, 0xC623, Layout::kValue,          0},
    {0xC630, 0xC633, Layout::kValue,          0},
    {0xCA13, 0xCA13, Layout::kDateTimeExtra,  0},
    {0xCA14, 0xCA14, Layout::kTwoPairs,       0},
    {0xCB10, 0xCB14, Layout::kValue,          0},
    {0xCB21, 0xCB2F, Layout::kMMDDNN,         0},
    {0xCB00, 0xCBFF, Layout::kHhmmNN,         0},
};
// clang-format on

const ItemRow *FindItem(uint16_t id) noexcept {
    for (const ItemRow &row : kItems) {
        if (id >= row.first && id <= row.last) return &row;
    }
    return nullptr;
}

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

// The value of the digit text of `count` data bytes from data byte `first`.
uint64_t ValueOf(const PROTOCOL_PARAM &p, size_t first, size_t count) noexcept {
    DigitText text;
    MakeDigitText(p, kDataPosition + 2 + first, count, text);
    return LeadingDecimal(text.view());
}

// B37x, B38x: amounts in data bytes 0-3 and 4-7 (two decimals), a date-time
// mm hh DD MM YY in bytes 8-12; each part counts only the bytes present.
void Amounts(PROTOCOL_PARAM &p, uint64_t v, size_t data_bytes) noexcept {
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
void Digits(PROTOCOL_PARAM &p, uint64_t v) noexcept {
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
    const uint8_t code = DataByte(p, kDataPosition + 2);
    for (const RateCode &rate : kRateCodes) {
        if (rate.code == code) p.nValue = rate.bits_per_second;
    }
}

void DigitTextItem(PROTOCOL_PARAM &p, const DigitText &text) noexcept {
    EmptyStrings(p.aString);
    dlt645_strings_add(&p.aString, text.digits);
    const size_t kept = text.size < sizeof p.cMessage ? text.size : sizeof p.cMessage - 1;
    std::memcpy(p.cMessage, text.digits, kept);
    p.cMessage[kept] = '\0';
}

// The only switch over layouts.
void Apply(PROTOCOL_PARAM &p, const ItemRow &row, uint8_t di0, const DigitText &text,
           size_t data_bytes) noexcept {
    const uint64_t v = LeadingDecimal(text.view());
    switch (row.layout) {
        case Layout::kReal:
            p.dValue = static_cast<double>(v) * row.scale;
            break;
        case Layout::kValue:
            p.nValue = Low32(v);
            break;
        case Layout::kValueReal:
            p.nValue = Low32(v);
            p.dValue = static_cast<double>(v) * row.scale;
            break;
        case Layout::kMinute:
            p.nMinute = Low32(v);
            break;
        case Layout::kSecond:
            p.nSecond = Low32(v);
            break;
        case Layout::kSecondValue:
            p.nSecond = Low32(v);
            p.nValue = Low32(v);
            break;
        case Layout::kMMDDhhmm:
            MonthDayHourMinute(p, v);
            p.nValue = Low32(v / 1000000);
            break;
        case Layout::kMMDDhhmmExtra:
            MonthDayHourMinute(p, v);
            p.nValue = Low32(v / 1000000);
            p.nExtra = Low32(v);
            break;
        case Layout::kYYMMDDhhmm:
            YearMonthDayHourMinute(p, v);
            break;
        case Layout::kFourPairs:
            // These items overwrite the DI fields with four two-digit values.
            p.byDi0Low = static_cast<uint8_t>(v % 100);
            p.byDi1Mid = static_cast<uint8_t>(Pair(v, 100));
            p.byDi0High = static_cast<uint8_t>(Pair(v, 10000));
            p.byDi1High = static_cast<uint8_t>(Pair(v, 1000000));
            YearMonthDayHourMinute(p, v / 100000000);
            break;
        case Layout::kAmounts:
            Amounts(p, v, data_bytes);
            break;
        case Layout::kMMDDNN:
            p.nValue = Low32(v % 100);
            p.nDay = Low32(Pair(v, 100));
            p.nExtra = Low32(v / 10000);
            p.nMonth = Low32(Pair(v, 10000));
            break;
        case Layout::kHhmmNN:
            p.nValue = Low32(v % 100);
            p.nMinute = Low32(Pair(v, 100));
            p.nExtra = Low32(v / 10000);
            p.nHour = Low32(Pair(v, 10000));
            break;
        case Layout::kDateWeek: {
            p.nWeek = Low32(v % 100);
            p.nDay = Low32(Pair(v, 100));
            p.nMonth = Low32(Pair(v, 10000));
            p.nValue = Low32(v / 1000000);
            const int32_t yy = Low32(Pair(v, 1000000));
            p.nYear = yy > 80 ? 1900 + yy : 2000 + yy;
            break;
        }
        case Layout::kTime:
            p.nSecond = Low32(v % 100);
            p.nMinute = Low32(Pair(v, 100));
            p.nValue = Low32(v / 10000);
            p.nHour = Low32(Pair(v, 10000));
            break;
        case Layout::kDate:
            p.nDay = Low32(v % 100);
            p.nMonth = Low32(Pair(v, 100));
            p.nValue = Low32(v / 10000);
            p.nYear = Low32(Pair(v, 10000));
            break;
        case Layout::kStatus:
            p.nValue = Low32(v);
            DescribeStatus(p, di0, DataByte(p, kDataPosition + 2));
            break;
        case Layout::kDigitText:
            DigitTextItem(p, text);
            break;
        case Layout::kDigits:
            Digits(p, v);
            break;
        case Layout::kRate:
            Rate(p, v);
            break;
        case Layout::kMinuteMod10000:
            p.nMinute = Low32(v % 10000);
            break;
        case Layout::kDateTimeExtra:
            MonthDayHourMinute(p, v);
            p.nExtra = Low32(v / 100000000);
            p.nYear = Low32(Pair(v, 100000000));
            break;
        case Layout::kTwoPairs:
            EmptyDWords(p.aDWord);
            dlt645_dwords_add(&p.aDWord, static_cast<uint32_t>(v % 100));
            dlt645_dwords_add(&p.aDWord, static_cast<uint32_t>(Pair(v, 100)));
            p.nExtra = Low32(Pair(v, 100));
            break;
    }
}

}  // namespace

int CMeterProtocol::DecodeItem(PROTOCOL_PARAM *record) noexcept {
    if (record == nullptr) return 0;
    PROTOCOL_PARAM &p = *record;
    const FrontPart front = RunFrontPart(p, Decoder::kItem);
    if (front.finished) return front.result;

    // The identifier as the reply carries it (F634 stays F634 here).
    const uint8_t di1 = static_cast<uint8_t>(p.byDi1High | p.byDi1Mid | p.byDi1Low);
    const uint8_t di0 = static_cast<uint8_t>(p.byDi0High | p.byDi0Low);
    const ItemRow *row = FindItem(static_cast<uint16_t>(di1 << 8 | di0));
    if (row == nullptr) return 1;

    const size_t data_bytes = static_cast<size_t>(p.cFrame[kLengthPosition]) - 2;
    DigitText text;
    MakeDigitText(p, kDataPosition + 2, data_bytes, text);
    Apply(p, *row, di0, text, data_bytes);
    return 1;
}

}  // namespace dlt645
