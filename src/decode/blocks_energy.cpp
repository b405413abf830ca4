// Energy, demand and variable blocks (classes 9, A, B and 040F to 045F).
// Multi-byte items arrive lowest byte first and are read as reversed fields,
// so their digits read as the value; repeated entries of k bytes give n / k
// entries and leftover bytes are not read.
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string_view>

#include "decode/block_fields.h"
#include "decode/blocks.h"
#include "texts.h"

namespace dlt645 {
namespace {

// Each entry of a repeated block: the bytes first .. first + k - 1.
template <typename Entry>
void ForEachEntry(const BlockData &data, size_t k, Entry entry) noexcept {
    for (size_t first = 0; first + k <= data.n; first += k) entry(first);
}

// Meter types of the composite block's byte 17, by the decimal value of its
// two digit characters.
struct MeterTypeRow {
    int32_t code;
    Text text;
};
constexpr MeterTypeRow kMeterTypes[] = {
    {81, Text::kMeterType81}, {82, Text::kMeterType82}, {83, Text::kMeterType83},
    {84, Text::kMeterType84}, {85, Text::kMeterType85}, {91, Text::kMeterType91},
    {92, Text::kMeterType92}, {93, Text::kMeterType93}, {94, Text::kMeterType94},
    {95, Text::kMeterType95},
};

// The composite block's two status lists: the line of bit Di is the i-th.
constexpr Text kRunLines[] = {
    Text::kListManualReading,   Text::kListDemandInterval, Text::kListBatteryAbnormal,
    Text::kListClockFault,      Text::kListActiveReversed, Text::kListReactiveReversed,
};
constexpr Text kDeviceLines[] = {
    Text::kListMemoryFault,     Text::kListRelayFault,     Text::kListBatteryAbnormal,
    Text::kListCreditNotBelowZero, Text::kListCardReaderFault, Text::kListPrivateKey,
};

// One line (and its line feed) for each set bit D0..D5, in list order,
// written into their place a line at a time.
template <size_t N>
void AddStatusList(PROTOCOL_PARAM &p, const Text (&lines)[N], uint8_t bits) noexcept {
    size_t length = 0;
    for (size_t i = 0; i < N; ++i) {
        if ((bits & (1u << i)) != 0) length += TextView(lines[i]).size() + 1;
    }
    char *out = AppendRoom(p.aString, length);
    if (out == nullptr) return;
    for (size_t i = 0; i < N; ++i) {
        if ((bits & (1u << i)) == 0) continue;
        const std::string_view line = TextView(lines[i]);
        std::memcpy(out, line.data(), line.size());
        out += line.size();
        *out++ = '\n';
    }
}

void AddMeterType(PROTOCOL_PARAM &p, uint8_t byte) noexcept {
    BlockText digits(false);
    digits.Byte(byte);
    const int32_t code = DecimalValue(digits.view());
    AddNumber(p, code);
    const char *text = "";
    for (const MeterTypeRow &row : kMeterTypes) {
        if (row.code == code) text = TextBytes(row.text);
    }
    AddText(p, text);
}

// A reversed field scanned with "%Nd" into nValue, appended to aDWord (a scan
// that assigns nothing appends the previous value); then the texts, zero-filled
// to `width` digits.
void CountEntries(PROTOCOL_PARAM &p, const BlockData &data, size_t k, int width) noexcept {
    ForEachEntry(data, k, [&](size_t first) {
        BlockText field(true);
        field.Reversed(data, first, k);
        Scanner(field.view()).Int(2 * k, p.nValue);
        AddNumber(p, p.nValue);
    });
    const int32_t count = dlt645_dwords_size(&p.aDWord);
    for (int32_t i = 0; i < count; ++i) {
        AddDecimal(p, static_cast<int32_t>(dlt645_dwords_get(&p.aDWord, i)), width);
    }
}

// The field text of a time's digits: "B" read as "0" and a blank after every
// pair, so that "%2d%2d%2d%2d" reads one pair a conversion (a blank after the
// last pair changes no scan).
BlockText PairedField(std::string_view digits) noexcept {
    BlockText field(true);
    for (size_t i = 0; i < digits.size(); ++i) {
        field.Char(digits[i] == 'B' ? '0' : digits[i]);
        if (i % 2 == 1) field.Blank();
    }
    return field;
}

// The time fields as a time block appends them: month, day, hour, minute.
void AddMonthDayHourMinute(PROTOCOL_PARAM &p) noexcept {
    AddNumber(p, p.nMonth);
    AddNumber(p, p.nDay);
    AddNumber(p, p.nHour);
    AddNumber(p, p.nMinute);
}

// The order in which a time's four pairs are scanned: in frame order (mm hh DD
// MM, lowest byte first) or reversed (MM DD hh mm, as the digits read).
using TimeFields = int32_t PROTOCOL_PARAM::*const[4];
constexpr TimeFields kFrameOrder = {&PROTOCOL_PARAM::nMinute, &PROTOCOL_PARAM::nHour,
                                    &PROTOCOL_PARAM::nDay, &PROTOCOL_PARAM::nMonth};
constexpr TimeFields kReadingOrder = {&PROTOCOL_PARAM::nMonth, &PROTOCOL_PARAM::nDay,
                                      &PROTOCOL_PARAM::nHour, &PROTOCOL_PARAM::nMinute};

// Eight digits of a time scanned two by two into the fields in the order
// given, then appended as month, day, hour, minute.
void ScanTime(PROTOCOL_PARAM &p, std::string_view digits, const TimeFields &order) noexcept {
    const BlockText field = PairedField(digits);
    Scanner scan(field.view());
    for (int32_t PROTOCOL_PARAM::*const target : order) scan.Int(2, p.*target);
    AddMonthDayHourMinute(p);
}

// The decimal value of a reversed field, cut short to the bytes present.
void AddFieldValue(PROTOCOL_PARAM &p, const BlockData &data, size_t first, size_t count) noexcept {
    BlockText digits(false);
    digits.Reversed(data, first, count);
    AddNumber(p, DecimalValue(digits.view()));
}

}  // namespace

// 4-byte entries: six digits, a point, two digits.
void EnergyBlock(PROTOCOL_PARAM &p, const BlockData &data) noexcept {
    ForEachEntry(data, 4, [&](size_t first) { AddPointed(p, data, first, 4, 6); });
}

// The prepaid meters' whole-block energy reply, group by group; decoding ends
// at the first group whose bytes are not all there.
void CompositeEnergyBlock(PROTOCOL_PARAM &p, const BlockData &data) noexcept {
    if (!data.Has(3)) return;
    AddPointed(p, data, 0, 4, 6);  // remaining amount
    if (!data.Has(8)) return;
    // Bytes 4-7 with the sign of byte 8 in front: 0x01 marks a negative amount.
    AddPointed(p, data, 4, 4, 6, data[8] == 0x01 ? '-' : '0');
    if (!data.Has(10)) return;
    // Bytes 9-10: a plain 16-bit integer, not BCD.
    const int32_t count = data[9] + 256 * data[10];
    AddNumber(p, count);
    AddDecimal(p, count, 0);
    if (!data.Has(14)) return;
    {
        BlockText digits(false);
        digits.Reversed(data, 11, 4);
        AddText(p, digits);
    }
    if (!data.Has(16)) return;
    AddNumber(p, data[16]);
    AddStatusList(p, kRunLines, data[16]);
    AddNumber(p, data[15]);
    AddStatusList(p, kDeviceLines, data[15]);
    if (!data.Has(17)) return;
    AddMeterType(p, data[17]);
}

// 3-byte entries: two digits, a point, four digits.
void DemandBlock(PROTOCOL_PARAM &p, const BlockData &data) noexcept {
    ForEachEntry(data, 3, [&](size_t first) { AddPointed(p, data, first, 3, 2); });
}

// 4-byte entries MMDDhhmm; a field a scan leaves unassigned keeps the previous
// entry's value.
void DemandTimeBlock(PROTOCOL_PARAM &p, const BlockData &data) noexcept {
    ForEachEntry(data, 4, [&](size_t first) {
        BlockText digits(false);
        digits.Reversed(data, first, 4);
        ScanTime(p, digits.view(), kReadingOrder);
    });
    AddNumberList(p);
}

// B21F: the last programming and the last demand reset (mm hh DD MM in frame
// order, both always processed), then the two counts and the battery time.
void ProgrammingRecordBlock(PROTOCOL_PARAM &p, const BlockData &data) noexcept {
    BlockText digits(false);
    digits.Bytes(data, 0, data.n);
    const std::string_view all = digits.view();
    for (size_t time = 0; time < 2; ++time) {
        const size_t begin = 8 * time;
        ScanTime(p, begin < all.size() ? all.substr(begin, 8) : std::string_view(), kFrameOrder);
    }
    if (data.Has(8)) AddFieldValue(p, data, 8, 2);
    if (data.Has(10)) AddFieldValue(p, data, 10, 2);
    if (data.Has(12)) AddFieldValue(p, data, 12, 3);
    const int32_t count = dlt645_dwords_size(&p.aDWord);
    for (int32_t i = 0; i < count; ++i) {
        // The two counts print with four digits, the battery time with six.
        const int width = i == 8 || i == 9 ? 4 : i == 10 ? 6 : 2;
        AddDecimal(p, static_cast<int32_t>(dlt645_dwords_get(&p.aDWord, i)), width);
    }
}

void PhaseFailureCountsBlock(PROTOCOL_PARAM &p, const BlockData &data) noexcept {
    CountEntries(p, data, 2, 4);
}

// Accumulated phase-failure times in minutes.
void PhaseFailureTimesBlock(PROTOCOL_PARAM &p, const BlockData &data) noexcept {
    CountEntries(p, data, 3, 6);
}

void VoltagesBlock(PROTOCOL_PARAM &p, const BlockData &data) noexcept {
    CountEntries(p, data, 2, 4);
}

// B62F and B64F: two digits, a point, two digits.
void CurrentsBlock(PROTOCOL_PARAM &p, const BlockData &data) noexcept {
    ForEachEntry(data, 2, [&](size_t first) { AddPointed(p, data, first, 2, 2); });
}

// B63F: up to four powers of three bytes (kW, four decimals), then two of two
// bytes; a field cut short uses the bytes present.
void ActivePowersBlock(PROTOCOL_PARAM &p, const BlockData &data) noexcept {
    for (size_t first = 0; first < 12 && first + 3 <= data.n; first += 3) {
        AddPointed(p, data, first, 3, 2);
    }
    if (data.Has(12)) AddPointed(p, data, 12, 2, 2);
    if (data.Has(14)) AddPointed(p, data, 14, 2, 2);
}

// B65F: one digit, a point, three digits.
void PowerFactorsBlock(PROTOCOL_PARAM &p, const BlockData &data) noexcept {
    ForEachEntry(data, 2, [&](size_t first) { AddPointed(p, data, first, 2, 1); });
}

}  // namespace dlt645
