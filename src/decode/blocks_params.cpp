// Parameter blocks of class C. Each builds a field text from the bytes present
// ("B" read as "0", blanks between fields), scans it as the C library's
// formatted input would, and appends its values to aDWord and their texts to
// aString. A value its scan leaves unassigned is -1; a record field it leaves
// unassigned keeps what it had (the preset -1, or the previous entry's value).
#include <iterator>

#include "decode/block_fields.h"
#include "decode/blocks.h"

namespace dlt645 {
namespace {

// Single-byte items each followed by a blank: bytes first .. first + count - 1.
void SpacedBytes(BlockText &field, const BlockData &data, size_t first, size_t count) noexcept {
    for (size_t i = first; i < first + count; ++i) {
        if (!data.Has(i)) return;
        field.Byte(data.bytes[i]);
        field.Blank();
    }
}

// Table blocks: 3-byte entries of three one-byte items, scanned "%d%d%d" into
// the three record fields; aDWord takes them in reverse (the most significant
// item first), then the "%02d" list.
void TableEntries(PROTOCOL_PARAM &p, const BlockData &data, int32_t &low, int32_t &mid,
                  int32_t &high) noexcept {
    for (size_t first = 0; first + 3 <= data.n; first += 3) {
        BlockText field(true);
        SpacedBytes(field, data, first, 3);
        Scanner scan(field.view());
        scan.Int(0, low);
        scan.Int(0, mid);
        scan.Int(0, high);
        AddNumber(p, high);
        AddNumber(p, mid);
        AddNumber(p, low);
    }
    AddNumberList(p);
}

// Decimal value of a scanned text, -1 when the scan did not reach it.
int32_t ScannedValue(bool assigned, std::string_view text) noexcept {
    return assigned ? DecimalValue(text) : -1;
}

}  // namespace

// C01F: week, day, month, year (C010), second, minute, hour (C011), one byte
// each. The year gets four digits: 80 or less is 20xx, above is 19xx.
void DateTimeBlock(PROTOCOL_PARAM &p, const BlockData &data) noexcept {
    BlockText field(true);
    SpacedBytes(field, data, 0, 7);
    Scanner scan(field.view());
    scan.Int(2, p.nWeek);
    scan.Int(2, p.nDay);
    scan.Int(2, p.nMonth);
    if (scan.Int(2, p.nYear)) p.nYear += p.nYear <= 80 ? 2000 : 1900;
    scan.Int(2, p.nSecond);
    scan.Int(2, p.nMinute);
    scan.Int(2, p.nHour);
    for (const int32_t value : {p.nYear, p.nMonth, p.nDay, p.nWeek, p.nHour, p.nMinute, p.nSecond}) {
        AddNumber(p, value);
    }
    AddNumberList(p);
}

// C03F: the two meter constants (3 bytes) and the meter number, user number and
// device code (6 bytes), as digit texts highest byte first; letters are kept.
void ConstantsBlock(PROTOCOL_PARAM &p, const BlockData &data) noexcept {
    struct Item {
        size_t first, count;
    };
    constexpr Item kItems[] = {{0, 3}, {3, 3}, {6, 6}, {12, 6}, {18, 6}};
    for (size_t i = 0; i < std::size(kItems); ++i) {
        BlockText digits(false);
        digits.Reversed(data, kItems[i].first, kItems[i].count);
        AddText(p, digits);
        if (i < 2) {
            const bool whole = data.Has(kItems[i].first + kItems[i].count - 1);
            AddNumber(p, whole ? DecimalValue(digits.view()) : 0);
        }
    }
}

// C11F: six settings (C111 to C116), the reading day's hour and day (C117),
// the load day (C118), and the two starting readings NNNNNN.NN (C119, C11A).
void SettingsBlock(PROTOCOL_PARAM &p, const BlockData &data) noexcept {
    BlockText field(true);
    SpacedBytes(field, data, 0, 9);
    field.Reversed(data, 9, 4);
    field.Blank();
    field.Reversed(data, 13, 4);

    Scanner scan(field.view());
    int32_t settings[6] = {-1, -1, -1, -1, -1, -1};
    for (int32_t &setting : settings) scan.Int(2, setting);
    scan.Int(2, p.nHour);
    scan.Int(2, p.nDay);
    scan.Int(2, p.nExtra);
    std::string_view active;
    std::string_view reactive;
    if (scan.Str(active)) p.dValue = static_cast<double>(DecimalValue(active)) * 0.01;
    const bool has_reactive = scan.Str(reactive);
    const double reactive_value =
        has_reactive ? static_cast<double>(DecimalValue(reactive)) * 0.01 : -1.0;

    for (const int32_t setting : settings) AddNumber(p, setting);
    AddNumber(p, p.nDay);
    AddNumber(p, p.nHour);
    AddNumber(p, p.nExtra);
    AddNumberList(p);
    AddReading(p, p.dValue);
    AddReading(p, reactive_value);
}

// C21F: pulse width (4 digits), password level (2) and password (6).
void PulsePasswordBlock(PROTOCOL_PARAM &p, const BlockData &data) noexcept {
    BlockText field(true);
    field.Reversed(data, 0, 2);
    field.Blank();
    field.Bytes(data, 2, 1);
    field.Blank();
    field.Reversed(data, 3, 3);

    Scanner scan(field.view());
    scan.Int(4, p.nValue);
    std::string_view level;
    std::string_view password;
    const bool has_level = scan.Str(level);
    const bool has_password = scan.Str(password);
    AddNumber(p, p.nValue);
    AddNumber(p, ScannedValue(has_level, level));
    AddNumber(p, ScannedValue(has_password, password));
    AddNumberList(p);
}

// C31F: numbers of year zones, day tables, periods, tariffs and holidays; a
// count of 0 or less (or none) is reported as 1.
void CountsBlock(PROTOCOL_PARAM &p, const BlockData &data) noexcept {
    BlockText field(true);
    SpacedBytes(field, data, 0, 5);
    Scanner scan(field.view());
    for (int32_t i = 0; i < 5; ++i) {
        int32_t count = -1;
        scan.Int(2, count);
        AddNumber(p, count <= 0 ? 1 : count);
    }
    AddNumberList(p);
}

// C32F: (table number, day, month) entries.
void TimeZonesBlock(PROTOCOL_PARAM &p, const BlockData &data) noexcept {
    TableEntries(p, data, p.nExtra, p.nDay, p.nMonth);
}

// C33F to C3AF: (tariff number, minute, hour) entries.
void DayPeriodsBlock(PROTOCOL_PARAM &p, const BlockData &data) noexcept {
    TableEntries(p, data, p.nValue, p.nMinute, p.nHour);
}

// C41F: (table number, day, month) entries; the last item C41E, a single
// byte, is the leftover and is not decoded.
void HolidaysBlock(PROTOCOL_PARAM &p, const BlockData &data) noexcept {
    TableEntries(p, data, p.nExtra, p.nDay, p.nMonth);
}

// C51F: load-record start mm hh DD MM (C510) and interval, 4 digits (C511).
void LoadRecordBlock(PROTOCOL_PARAM &p, const BlockData &data) noexcept {
    BlockText field(true);
    SpacedBytes(field, data, 0, 4);
    field.Reversed(data, 4, 2);
    Scanner scan(field.view());
    scan.Int(2, p.nMinute);
    scan.Int(2, p.nHour);
    scan.Int(2, p.nDay);
    scan.Int(2, p.nMonth);
    scan.Int(4, p.nValue);
    for (const int32_t value : {p.nMonth, p.nDay, p.nHour, p.nMinute}) {
        AddNumber(p, value);
        AddDecimal(p, value, 2);
    }
    AddNumber(p, p.nValue);
    AddDecimal(p, p.nValue, 4);
}

}  // namespace dlt645
