// The payload rows of the writes (control code 4): for each class and range
// of DI0, the layout of the bytes after the password and the record fields
// they come from. Internal; the catalogue reads the rows, the writer uses them.
#ifndef DLT645_ENCODE_PAYLOAD_ROWS_H
#define DLT645_ENCODE_PAYLOAD_ROWS_H

#include <cstdint>

#include "encode/encode.h"

namespace dlt645 {

// The record field a payload byte comes from.
enum class Src : uint8_t { kValue, kSecond, kMinute, kHour, kDay, kMonth, kYear, kWeek };

// What is done to the field before ToBcd (signed 32-bit arithmetic).
enum class Op : uint8_t {
    kAsIs,
    kMod100,
    kDiv100,
    kMod256,
    kDiv256,
    kLowByteMod100,  // the low byte read as a signed 8-bit number, % 100
};

struct ByteRule {
    Src src;
    Op op;
};

enum class PayloadLayout : uint8_t {
    kBytes,          // one ToBcd byte per rule
    kValueDigits,    // nValue's decimal pairs, lowest first, `count` bytes
    kValueConsumed,  // the same, dividing nValue itself by 100 after each byte
    kScaledReal,     // dValue x 100 rounded, decimal pairs, `count` bytes
    kMessageDigits,  // the hexadecimal text in cMessage, 12 digits
    kBlock,          // a block write, by the row's block payload
    kNoSuchC3Item,   // refused: the DI0 0x20, 0x30 ... 0xA0 of classes C3 and CB
    kNoSuchC6Item,   // refused: a DI0 class C6 does not list
};

struct PayloadRow {
    uint8_t di1;  // 0xC3 also serves class 0xCB
    uint8_t first, last, step;  // DI0 from first to last (inclusive) in steps
    PayloadLayout layout;
    uint8_t count;  // payload bytes (kBytes and the digit layouts)
    ByteRule bytes[4];
    BlockPayload block = nullptr;  // kBlock only
};

inline constexpr ByteRule kValue{Src::kValue, Op::kAsIs};
inline constexpr ByteRule kSecond{Src::kSecond, Op::kAsIs};
inline constexpr ByteRule kMinute{Src::kMinute, Op::kAsIs};
inline constexpr ByteRule kHour{Src::kHour, Op::kAsIs};
inline constexpr ByteRule kDay{Src::kDay, Op::kAsIs};
inline constexpr ByteRule kMonth{Src::kMonth, Op::kAsIs};
inline constexpr ByteRule kYear{Src::kYear, Op::kAsIs};
inline constexpr ByteRule kWeek{Src::kWeek, Op::kAsIs};

// First match wins: narrow rows come before the wide ones they cut out of.
// clang-format off
inline constexpr PayloadRow kPayloadRows[] = {
    // Class B6 is written only as B634 and B635 (the entry sends F634 and F635
    // so): a value with two decimals.
    {0xB6, 0x00, 0xFF, 1,    PayloadLayout::kScaledReal,    2, {}},
    {0xC0, 0x10, 0x10, 1,    PayloadLayout::kBytes,         4, {kWeek, kDay, kMonth, kYear}},
    {0xC0, 0x11, 0x11, 1,    PayloadLayout::kBytes,         3, {kSecond, kMinute, kHour}},
    {0xC0, 0x1F, 0x1F, 1,    PayloadLayout::kBlock,         0, {}, DateTimePayload},
    {0xC0, 0x30, 0x31, 1,    PayloadLayout::kValueDigits,   3, {}},
    {0xC0, 0x32, 0x34, 1,    PayloadLayout::kMessageDigits, 6, {}},
    {0xC0, 0x3F, 0x3F, 1,    PayloadLayout::kBlock,         0, {}, IdentityPayload},
    {0xC1, 0x11, 0x12, 1,    PayloadLayout::kBytes,         1, {kMinute}},
    {0xC1, 0x13, 0x14, 1,    PayloadLayout::kBytes,         1, {kSecond}},
    {0xC1, 0x15, 0x16, 1,    PayloadLayout::kBytes,         1, {kValue}},
    {0xC1, 0x17, 0x17, 1,    PayloadLayout::kBytes,         2, {kHour, kDay}},
    {0xC1, 0x18, 0x18, 1,    PayloadLayout::kBytes,         1, {kValue}},
    {0xC1, 0x19, 0x1A, 1,    PayloadLayout::kScaledReal,    4, {}},
    {0xC1, 0x1F, 0x1F, 1,    PayloadLayout::kBlock,         0, {}, SettingsPayload},
    {0xC2, 0x11, 0x11, 1,    PayloadLayout::kBytes,         2, {{Src::kValue, Op::kMod100}, {Src::kValue, Op::kDiv100}}},
    {0xC2, 0x12, 0x12, 1,    PayloadLayout::kValueConsumed, 4, {}},
    {0xC2, 0x1F, 0x1F, 1,    PayloadLayout::kBlock,         0, {}, PulsePayload},
    {0xC3, 0x10, 0x14, 1,    PayloadLayout::kBytes,         1, {{Src::kValue, Op::kLowByteMod100}}},
    {0xC3, 0x1F, 0x1F, 1,    PayloadLayout::kBlock,         0, {}, CountsPayload},
    {0xC3, 0x20, 0xA0, 0x10, PayloadLayout::kNoSuchC3Item,  0, {}},
    {0xC3, 0x2F, 0xAF, 0x10, PayloadLayout::kBlock,         0, {}, TimeGroupsPayload},
    {0xC3, 0x21, 0x2E, 1,    PayloadLayout::kBytes,         3, {kValue, kDay, kMonth}},
    {0xC3, 0x31, 0xAE, 1,    PayloadLayout::kBytes,         3, {kValue, kMinute, kHour}},
    {0xC4, 0x00, 0x1D, 1,    PayloadLayout::kBytes,         3, {kValue, kDay, kMonth}},
    {0xC4, 0x1E, 0x1E, 1,    PayloadLayout::kBytes,         1, {kValue}},
    {0xC4, 0x1F, 0x1F, 1,    PayloadLayout::kBlock,         0, {}, HolidayGroupsPayload},
    {0xC5, 0x10, 0x10, 1,    PayloadLayout::kBytes,         4, {kMinute, kHour, kDay, kMonth}},
    {0xC5, 0x11, 0x11, 1,    PayloadLayout::kBytes,         2, {{Src::kMinute, Op::kMod100}, {Src::kMinute, Op::kDiv100}}},
    // Class C6 takes two values 0-99 as high x 256 + low where C211 and C511 divide by 100.
    {0xC6, 0x10, 0x12, 1,    PayloadLayout::kBytes,         2, {{Src::kValue, Op::kMod256}, {Src::kValue, Op::kDiv256}}},
    {0xC6, 0x20, 0x22, 1,    PayloadLayout::kBytes,         2, {{Src::kValue, Op::kMod256}, {Src::kValue, Op::kDiv256}}},
    {0xC6, 0x30, 0x31, 1,    PayloadLayout::kBytes,         2, {{Src::kValue, Op::kMod256}, {Src::kValue, Op::kDiv256}}},
    {0xC6, 0x13, 0x13, 1,    PayloadLayout::kBytes,         1, {{Src::kValue, Op::kMod100}}},
    {0xC6, 0x23, 0x23, 1,    PayloadLayout::kBytes,         1, {{Src::kValue, Op::kMod100}}},
    {0xC6, 0x32, 0x33, 1,    PayloadLayout::kBytes,         1, {{Src::kValue, Op::kMod100}}},
    {0xC6, 0x00, 0xFF, 1,    PayloadLayout::kNoSuchC6Item,  0, {}},
};
// clang-format on

// The row of a write's class-C (or B6) identifier, or NULL: sent without a
// payload.
constexpr const PayloadRow *FindPayloadRow(Identifier id) noexcept {
    for (const PayloadRow &row : kPayloadRows) {
        if (row.di1 == TableClass(id.di1) && CoversDi0(id.di0, row.first, row.last, row.step)) {
            return &row;
        }
    }
    return nullptr;
}

}  // namespace dlt645

#endif  // DLT645_ENCODE_PAYLOAD_ROWS_H
