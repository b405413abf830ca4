// Parameter blocks of class C. Each builds a field text from the bytes present
// ("B" read as "0", blanks between fields), scans it as the C library's
// formatted input would, and appends its values to aDWord and their texts to
// aString. A value its scan leaves unassigned is -1; a record field it leaves
// unassigned keeps what it had (the preset -1, or the previous entry's value).
#include <cstddef>
#include <cstring>
#include <iterator>

#include "decode/block_fields.h"
#include "decode/blocks.h"
#include "compiler.h"

namespace dlt645 {
namespace {

// Single-byte items each followed by a blank: bytes first .. first + count - 1.
void SpacedBytes(BlockText &field, const BlockData &data, size_t first, size_t count) noexcept {
    for (size_t i = first; i < first + count; ++i) {
        if (!data.Has(i)) return;
        field.Byte(data[i]);
        field.Blank();
    }
}

// What "%d" makes of the field text of a one-byte item, its two digits ("B"
// read as "0") and the blank after them, for every byte as sent: the value of
// both digits (0 to 99), after which the next conversion starts at the blank;
// kHighDigitOnly with the value of the high digit alone when the low one is a
// letter, at which the next conversion stops; or kNothing, when the high
// digit is a letter.
constexpr uint32_t kHighDigitOnlyBit = 0x80;
constexpr uint32_t kNothing = 0xFF;
struct ItemScanTable {
    uint32_t scan[256];  // words, so that they go into the lists as they are
    constexpr ItemScanTable() : scan() {
        for (int sent = 0; sent < 256; ++sent) {
            const int byte = (sent - kDataOffset) & 0xFF;
            const int high = byte >> 4 == 0xB ? 0 : byte >> 4;
            const int low = (byte & 0x0F) == 0xB ? 0 : byte & 0x0F;
            scan[sent] = high > 9  ? kNothing
                         : low > 9 ? kHighDigitOnlyBit | static_cast<uint32_t>(high)
                                   : static_cast<uint32_t>(10 * high + low);
        }
    }
};
constexpr ItemScanTable kItemScans{};

// The three conversions of one entry into its three fields: a conversion
// that fails leaves its field and ends the entry's scan.
struct EntryFields {
    int32_t first, second, third;
};

// How many of an entry's conversions succeed when it holds a letter: they
// end at the first item without a digit, or after one whose low digit is one.
DLT645_NOINLINE size_t ConversionsWithLetters(uint32_t first, uint32_t second, uint32_t third) noexcept {
    if (first == kNothing) return 0;
    if ((first & kHighDigitOnlyBit) != 0 || second == kNothing) return 1;
    if ((second & kHighDigitOnlyBit) != 0 || third == kNothing) return 2;
    return 3;
}

inline void ScanEntry(const uint8_t *sent, EntryFields &fields) noexcept {
    const uint32_t first = kItemScans.scan[sent[0]];
    const uint32_t second = kItemScans.scan[sent[1]];
    const uint32_t third = kItemScans.scan[sent[2]];
    const size_t assigned = ((first | second | third) & kHighDigitOnlyBit) == 0
                                ? 3
                                : ConversionsWithLetters(first, second, third);
    if (assigned > 0) fields.first = static_cast<int32_t>(first & ~kHighDigitOnlyBit);
    if (assigned > 1) fields.second = static_cast<int32_t>(second & ~kHighDigitOnlyBit);
    if (assigned > 2) fields.third = static_cast<int32_t>(third & ~kHighDigitOnlyBit);
}

// "%02d" of -1 to 99 and a NUL: every one three bytes.
struct ShortDecimalTable {
    char text[101][4];
    constexpr ShortDecimalTable() : text() {
        text[0][0] = '-';
        text[0][1] = '1';
        for (int value = 0; value < 100; ++value) {
            text[value + 1][0] = static_cast<char>('0' + value / 10);
            text[value + 1][1] = static_cast<char>('0' + value % 10);
        }
    }
};
constexpr ShortDecimalTable kShortDecimals{};

constexpr bool IsShortDecimal(int32_t value) noexcept { return value >= -1 && value < 100; }

// One entry of a table run: its three numbers (third, second, first item),
// their texts from text on (three bytes each, and one more that the next
// overwrites) and the slots pointing at them.
inline void PutEntry(uint32_t first, uint32_t second, uint32_t third, uint32_t *numbers,
                     char **slots, char *text) noexcept {
    const char(*const text_of)[4] = kShortDecimals.text + 1;  // text_of[-1] is "-1"
    numbers[0] = third;
    numbers[1] = second;
    numbers[2] = first;
    slots[0] = text;
    slots[1] = text + 3;
    slots[2] = text + 6;
    std::memcpy(text, text_of[static_cast<int32_t>(third)], 4);
    std::memcpy(text + 3, text_of[static_cast<int32_t>(second)], 4);
    std::memcpy(text + 6, text_of[static_cast<int32_t>(first)], 4);
}

// An entry with a letter in it: the fields it leaves come from the entry
// before, the numbers written last (or the record's fields for the first).
DLT645_NOINLINE void PutLetterEntry(const uint8_t *sent, const EntryFields &fields, bool first_entry,
                                    uint32_t *numbers, char **slots, char *text) noexcept {
    EntryFields scanned = fields;
    if (!first_entry) {
        scanned = {static_cast<int32_t>(numbers[-1]), static_cast<int32_t>(numbers[-2]),
                   static_cast<int32_t>(numbers[-3])};
    }
    ScanEntry(sent, scanned);
    PutEntry(static_cast<uint32_t>(scanned.first), static_cast<uint32_t>(scanned.second),
             static_cast<uint32_t>(scanned.third), numbers, slots, text);
}

// The entries of a table block with every number and its text put in
// place: numbers[0 .. 3 x entries), their texts three bytes each from texts
// on, slots pointing at them; then the fields the last entry leaves.
// An entry whose three items are whole (0 to 99 each) into its place. Each
// number beside its text, so that the compiler keeps them apart stores.
inline void PutWholeEntry(uint32_t first, uint32_t second, uint32_t third, uint32_t *numbers,
                          char **slots, char *texts) noexcept {
    const char(*const text_of)[4] = kShortDecimals.text + 1;
    numbers[0] = third;
    slots[0] = texts;
    std::memcpy(texts, text_of[third], 4);
    numbers[1] = second;
    slots[1] = texts + 3;
    std::memcpy(texts + 3, text_of[second], 4);
    numbers[2] = first;
    slots[2] = texts + 6;
    std::memcpy(texts + 6, text_of[first], 4);
}

// One entry, whole or with a letter.
inline void PutEntryAt(const uint8_t *entry, bool first_entry, const EntryFields &fields,
                       uint32_t *numbers, char **slots, char *texts) noexcept {
    const uint32_t first = kItemScans.scan[entry[0]];
    const uint32_t second = kItemScans.scan[entry[1]];
    const uint32_t third = kItemScans.scan[entry[2]];
    if (((first | second | third) & kHighDigitOnlyBit) == 0) {
        PutWholeEntry(first, second, third, numbers, slots, texts);
    } else {
        PutLetterEntry(entry, fields, first_entry, numbers, slots, texts);
    }
}

// The entries of a table block with every number and its text put in
// place: numbers[0 .. 3 x entries), their texts three bytes each from texts
// on, slots pointing at them; then the fields the last entry leaves. Two
// entries a step: when all six items are whole, neither needs the other.
void TableRun(const uint8_t *sent, size_t entries, EntryFields &fields, uint32_t *numbers,
              char **slots, char *texts) noexcept {
    if (entries == 0) return;
    const uint8_t *entry = sent;
    for (const uint8_t *const pairs_end = sent + 6 * (entries / 2); entry != pairs_end;) {
        const uint32_t a = kItemScans.scan[entry[0]];
        const uint32_t b = kItemScans.scan[entry[1]];
        const uint32_t c = kItemScans.scan[entry[2]];
        const uint32_t d = kItemScans.scan[entry[3]];
        const uint32_t e = kItemScans.scan[entry[4]];
        const uint32_t f = kItemScans.scan[entry[5]];
        if (((a | b | c | d | e | f) & kHighDigitOnlyBit) == 0) {
            PutWholeEntry(a, b, c, numbers, slots, texts);
            PutWholeEntry(d, e, f, numbers + 3, slots + 3, texts + 9);
        } else {
            PutEntryAt(entry, entry == sent, fields, numbers, slots, texts);
            PutEntryAt(entry + 3, false, fields, numbers + 3, slots + 3, texts + 9);
        }
        entry += 6;
        numbers += 6;
        slots += 6;
        texts += 18;
    }
    if (entries % 2 != 0) {
        PutEntryAt(entry, entry == sent, fields, numbers, slots, texts);
        numbers += 3;
    }
    fields = {static_cast<int32_t>(numbers[-1]), static_cast<int32_t>(numbers[-2]),
              static_cast<int32_t>(numbers[-3])};
}

// Table blocks: 3-byte entries of three one-byte items, scanned "%d%d%d" into
// the three record fields; aDWord takes them in reverse (the most significant
// item first), then the "%02d" list. Every scanned value is 0 to 99, so with
// the fields at -1 to 99 before the first entry and the lists empty, each
// number and its text go into place in one pass; otherwise number by number
// and AddNumberList.
void TableEntries(PROTOCOL_PARAM &p, const BlockData &data, int32_t &low, int32_t &mid,
                  int32_t &high) noexcept {
    const size_t entries = data.n / 3;
    EntryFields fields{low, mid, high};
    const size_t numbers = 3 * entries;
    uint32_t *values = nullptr;
    TextRun run{};
    const bool one_pass = p.aDWord.nSize == 0 && p.aString.nSize == 0 && IsShortDecimal(low) &&
                          IsShortDecimal(mid) && IsShortDecimal(high) && numbers > 0 &&
                          BeginTextRun(p.aString, numbers, 3 * numbers + 1, &run) &&
                          (values = AppendDWordsRoom(p.aDWord, numbers)) != nullptr;
    if (one_pass) {
        TableRun(data.sent, entries, fields, values, run.slots, run.text);
        EndTextRun(p.aString, numbers, run.text + 3 * numbers);
    } else {
        for (size_t entry = 0; entry < entries; ++entry) {
            ScanEntry(data.sent + 3 * entry, fields);
            AddNumber(p, fields.third);
            AddNumber(p, fields.second);
            AddNumber(p, fields.first);
        }
        AddNumberList(p);
    }
    low = fields.first;
    mid = fields.second;
    high = fields.third;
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
