// The identifier catalogue: what the tools, the docs and the bindings say about
// a DL/T 645-1997 data identifier (its English and Chinese names, its unit,
// how a person reads its value, whether and how a value is written), the
// names of the control codes and the communication rates. One row per
// identifier or range; the codec's own item, block and payload rows stay in
// the library, and a test keeps the catalogue's ranges in line with them.
//
// C++17; for the components built around the codec (tool, simulator, docs,
// bindings). Texts are UTF-8.
#ifndef DLT645_CATALOG_H
#define DLT645_CATALOG_H

#include <cstddef>
#include <cstdint>

namespace dlt645::catalog {

// A contiguous run of constant rows.
template <typename T>
struct Span {
    const T *rows;
    size_t count;
    constexpr const T *begin() const noexcept { return rows; }
    constexpr const T *end() const noexcept { return rows + count; }
    constexpr size_t size() const noexcept { return count; }
};

// Which identifiers of a row's range the row takes.
enum class Scope : uint8_t {
    kAny,     // every identifier of the range
    kBlocks,  // only block identifiers: DI0 with a digit F, as the reply entry routes them
};

// What Protocol2Param makes of a reply that carries the identifier.
enum class Reply : uint8_t {
    kNone,   // nothing: the result fields keep their presets (or the identifier is a command)
    kItem,   // one item: nValue, dValue, the date and time fields (the item decoder)
    kBlock,  // a block: the lists aString and aDWord (the block decoder)
};

// How `dlt645 write ID VALUE` takes VALUE into the record.
enum class WriteForm : uint8_t {
    kNone,         // no value is written with this identifier
    kInteger,      // one integer into `fields` (nValue, nMinute, nSecond)
    kReal,         // a decimal real into dValue
    kDate,         // YYYY-MM-DD: nYear (two digits), nMonth, nDay, nWeek (0 Sunday)
    kTime,         // hh:mm:ss: nHour, nMinute, nSecond
    kText,         // a text into cMessage
    kIntegers,     // comma-separated integers into `fields`, in their order
    kIntegerList,  // comma-separated integers appended to aDWord
    kTextList,     // comma-separated texts appended to aString
};

// How the meter side holds an item: the bytes it sends after DI0 DI1 (lowest
// byte first, as every multi-byte item goes on the wire) and the text a person
// writes in a profile.
enum class Layout : uint8_t {
    kNone,          // no value of its own: commands, blocks, identifiers a meter lacks
    kNumber,        // unsigned BCD with `decimals` after the point: "1201.00"
    kMonthDayTime,  // MMDDhhmm: "12-25 10:00"
    kDateTime,      // YYMMDDhhmm: "26-12-25 10:00"
    kDate,          // YYMMDD: "26-12-25"
    kClockDate,     // YYMMDDWW read from the clock: "2026-12-25", the week day from the date
    kClockTime,     // hhmmss read from the clock: "10:00:00"
    kHex,           // hexadecimal digits as the meter holds them, highest first: "00"
    kPairs,         // two-digit decimal numbers, highest first: "03,01,01"
    kAmounts,       // two amounts with two decimals and a YYMMDDhhmm: "12.34,0.00,26-12-25 10:00"
    kRate,          // the meter's communication rate: "2400"
    kPassword,      // the meter's password, level last: "00000000"
    kComposite,     // the prepaid meters' composite energy groups, key=value
};

// Where a width comes from: what the codec implies for the item.
enum class WidthBasis : uint8_t {
    kNone,          // no width: the meter has the item only as raw bytes of a profile
    kWritePayload,  // the payload bytes of the codec's write
    kBlockEntry,    // the entry the codec's block decoder reads for the item in its block
    kLayoutDigits,  // the digits of the layout the codec reads (MMDDhhmm: 4 bytes)
    kStatusWord,    // a status word: one byte
    kStated,        // none of these: `reason` says why
};

// The meter side's columns of a row: every identifier of the row is an item of
// `width` bytes in `layout`, with `initial` as the value of a meter that no
// profile sets (nullptr where the value is the meter's own state: the clock,
// the rate, the password).
struct MeterValue {
    uint8_t width = 0;  // bytes after DI0 DI1; 0: no width
    Layout layout = Layout::kNone;
    WidthBasis basis = WidthBasis::kNone;
    const char *initial = nullptr;
    const char *reason = nullptr;  // kStated only
};

struct Row {
    uint16_t first;  // identifier range (DI1 DI0), both ends included
    uint16_t last;
    Scope scope;
    Reply reply;
    const char *english;
    const char *chinese;
    const char *unit;  // "" where the value has none
    // Decimals of the value as a person reads it, where the reply is a plain
    // number; -1 where it is a date, a time, a text or a list.
    int8_t decimals;
    WriteForm write;
    const char *fields;  // kInteger, kIntegers: the record fields, comma-separated
    const char *value;   // the form of VALUE as help texts show it
    MeterValue meter = {};
};

// Every row, first match wins: single identifiers and blocks before the
// families around them.
Span<Row> Rows() noexcept;

// DI0 with the digit F in either place.
constexpr bool IsBlockIdentifier(uint16_t id) noexcept {
    return (id & 0x0F) == 0x0F || (id & 0xF0) == 0xF0;
}

// The first row that names id, or nullptr.
const Row *Find(uint16_t id) noexcept;

// The digits of a written number as the meter holds it (twice the bytes of
// the payload the codec builds for id), or 0 where the codec's payload is not
// one number of decimal digits.
uint8_t WriteDigits(uint16_t id) noexcept;

// The functions (control codes, D4..D0 of the control byte) of the requests
// the library builds and of the replies that answer them.
struct Function {
    uint8_t code;
    const char *english;
    const char *chinese;
};
Span<Function> Functions() noexcept;
const Function *FindFunction(uint8_t code) noexcept;

// The communication rates of the rate byte (rate change, its confirmation and
// C222), from the library's own table.
struct Rate {
    int32_t bits_per_second;
    uint8_t code;
};
Span<Rate> Rates() noexcept;
// The rate of a rate byte, or 0 when the byte is no rate code.
int32_t RateOfCode(uint8_t code) noexcept;
// The rate byte of a rate, or 0 when the library has no code for it.
uint8_t CodeOfRate(int32_t bits_per_second) noexcept;

// What a written value may hold, part by part. A part is one number of the
// value (a month, a tariff number, a pulse width) or one text of a list, with
// the range the meter can hold: calendar limits for dates and times, the
// digits of a BCD field otherwise. No written value is signed.
struct Part {
    const char *name;  // "MM", "hh", "NN", "D4", "H12", ...
    const char *what;  // "month", "hour", ... for messages
    int32_t min;       // numbers: the range; H12 and R8: the digits, 1 to max
    int32_t max;
};
const Part *FindPart(const char *name) noexcept;

// The parts of the value of a write, in order: "MM,DD,NN". A list repeats the
// parts as a group up to `groups` times and may end in one `tail` part
// (C41F: holidays, then the weekly rest-day table).
struct ValueParts {
    uint16_t first;  // identifier range as the write request gives it
    uint16_t last;
    Scope scope;
    const char *parts;
    uint8_t groups;    // 1: the parts once, exactly; more: 1 to `groups` groups
    const char *tail;  // nullptr, or the part that may follow the groups
};
// The parts of a write of id, or nullptr where the value is one number (of
// WriteDigits(id) digits; decimals as the catalogue row says) or one text.
const ValueParts *FindValueParts(uint16_t id) noexcept;

}  // namespace dlt645::catalog

#endif  // DLT645_CATALOG_H
