// Data field of a write (control code 4): DI0, DI1, the four password bytes
// and the payload of the item, all +0x33 on the wire. The payload is chosen
// by DI1, then DI0, from one table; an identifier without a row is sent as the
// identifier alone (no password, L = 2).
#include <cmath>
#include <iterator>

#include "encode/encode.h"
#include "meter_protocol.h"
#include "record_text.h"

namespace dlt645 {
namespace {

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

enum class Layout : uint8_t {
    kBytes,          // one ToBcd byte per rule
    kValueDigits,    // nValue's decimal pairs, lowest first, `count` bytes
    kValueConsumed,  // the same, dividing nValue itself by 100 after each byte
    kScaledReal,     // dValue x 100 rounded, decimal pairs, `count` bytes
    kMessageDigits,  // the hexadecimal text in cMessage, 12 digits
    kBlock,          // a block write
    kNoSuchC3Item,   // refused: the DI0 0x20, 0x30 ... 0xA0 of classes C3 and CB
    kNoSuchC6Item,   // refused: a DI0 class C6 does not list
};

struct PayloadRow {
    uint8_t di1;  // 0xC3 also serves class 0xCB
    uint8_t first, last, step;  // DI0 from first to last (inclusive) in steps
    Layout layout;
    uint8_t count;
    ByteRule bytes[4];
};

constexpr ByteRule kValue{Src::kValue, Op::kAsIs};
constexpr ByteRule kSecond{Src::kSecond, Op::kAsIs};
constexpr ByteRule kMinute{Src::kMinute, Op::kAsIs};
constexpr ByteRule kHour{Src::kHour, Op::kAsIs};
constexpr ByteRule kDay{Src::kDay, Op::kAsIs};
constexpr ByteRule kMonth{Src::kMonth, Op::kAsIs};
constexpr ByteRule kYear{Src::kYear, Op::kAsIs};
constexpr ByteRule kWeek{Src::kWeek, Op::kAsIs};

// First match wins: narrow rows come before the wide ones they cut out of.
// clang-format off
constexpr PayloadRow kPayloads[] = {
    {0xB6, 0x00, 0xFF, 1,    Layout::kScaledReal,    2, {}},  // B634, B635: value with two decimals
    {0xC0, 0x10, 0x10, 1,    Layout::kBytes,         4, {kWeek, kDay, kMonth, kYear}},
    {0xC0, 0x11, 0x11, 1,    Layout::kBytes,         3, {kSecond, kMinute, kHour}},
    {0xC0, 0x1F, 0x1F, 1,    Layout::kBlock,         0, {}},
    {0xC0, 0x30, 0x31, 1,    Layout::kValueDigits,   3, {}},
    {0xC0, 0x32, 0x34, 1,    Layout::kMessageDigits, 6, {}},
    {0xC0, 0x3F, 0x3F, 1,    Layout::kBlock,         0, {}},
    {0xC1, 0x11, 0x12, 1,    Layout::kBytes,         1, {kMinute}},
    {0xC1, 0x13, 0x14, 1,    Layout::kBytes,         1, {kSecond}},
    {0xC1, 0x15, 0x16, 1,    Layout::kBytes,         1, {kValue}},
    {0xC1, 0x17, 0x17, 1,    Layout::kBytes,         2, {kHour, kDay}},
    {0xC1, 0x18, 0x18, 1,    Layout::kBytes,         1, {kValue}},
    {0xC1, 0x19, 0x1A, 1,    Layout::kScaledReal,    4, {}},
    {0xC1, 0x1F, 0x1F, 1,    Layout::kBlock,         0, {}},
    {0xC2, 0x11, 0x11, 1,    Layout::kBytes,         2, {{Src::kValue, Op::kMod100}, {Src::kValue, Op::kDiv100}}},
    {0xC2, 0x12, 0x12, 1,    Layout::kValueConsumed, 4, {}},
    {0xC2, 0x1F, 0x1F, 1,    Layout::kBlock,         0, {}},
    {0xC3, 0x10, 0x14, 1,    Layout::kBytes,         1, {{Src::kValue, Op::kLowByteMod100}}},
    {0xC3, 0x1F, 0x1F, 1,    Layout::kBlock,         0, {}},
    {0xC3, 0x20, 0xA0, 0x10, Layout::kNoSuchC3Item,  0, {}},
    {0xC3, 0x2F, 0xAF, 0x10, Layout::kBlock,         0, {}},
    {0xC3, 0x21, 0x2E, 1,    Layout::kBytes,         3, {kValue, kDay, kMonth}},
    {0xC3, 0x31, 0xAE, 1,    Layout::kBytes,         3, {kValue, kMinute, kHour}},
    {0xC4, 0x00, 0x1D, 1,    Layout::kBytes,         3, {kValue, kDay, kMonth}},
    {0xC4, 0x1E, 0x1E, 1,    Layout::kBytes,         1, {kValue}},
    {0xC4, 0x1F, 0x1F, 1,    Layout::kBlock,         0, {}},
    {0xC5, 0x10, 0x10, 1,    Layout::kBytes,         4, {kMinute, kHour, kDay, kMonth}},
    {0xC5, 0x11, 0x11, 1,    Layout::kBytes,         2, {{Src::kMinute, Op::kMod100}, {Src::kMinute, Op::kDiv100}}},
    // Class C6 takes two values 0-99 as high x 256 + low where C211 and C511 divide by 100.
    {0xC6, 0x10, 0x12, 1,    Layout::kBytes,         2, {{Src::kValue, Op::kMod256}, {Src::kValue, Op::kDiv256}}},
    {0xC6, 0x20, 0x22, 1,    Layout::kBytes,         2, {{Src::kValue, Op::kMod256}, {Src::kValue, Op::kDiv256}}},
    {0xC6, 0x30, 0x31, 1,    Layout::kBytes,         2, {{Src::kValue, Op::kMod256}, {Src::kValue, Op::kDiv256}}},
    {0xC6, 0x13, 0x13, 1,    Layout::kBytes,         1, {{Src::kValue, Op::kMod100}}},
    {0xC6, 0x23, 0x23, 1,    Layout::kBytes,         1, {{Src::kValue, Op::kMod100}}},
    {0xC6, 0x32, 0x33, 1,    Layout::kBytes,         1, {{Src::kValue, Op::kMod100}}},
    {0xC6, 0x00, 0xFF, 1,    Layout::kNoSuchC6Item,  0, {}},
};
// clang-format on

const PayloadRow *FindPayload(Identifier id) noexcept {
    for (const PayloadRow &row : kPayloads) {
        if (row.di1 == TableClass(id.di1) && CoversDi0(id.di0, row.first, row.last, row.step)) {
            return &row;
        }
    }
    return nullptr;
}

int32_t FieldValue(const PROTOCOL_PARAM &p, Src src) noexcept {
    switch (src) {
        case Src::kValue: return p.nValue;
        case Src::kSecond: return p.nSecond;
        case Src::kMinute: return p.nMinute;
        case Src::kHour: return p.nHour;
        case Src::kDay: return p.nDay;
        case Src::kMonth: return p.nMonth;
        case Src::kYear: return p.nYear;
        case Src::kWeek: return p.nWeek;
    }
    return 0;
}

int32_t Apply(Op op, int32_t v) noexcept {
    switch (op) {
        case Op::kAsIs: return v;
        case Op::kMod100: return v % 100;
        case Op::kDiv100: return v / 100;
        case Op::kMod256: return v % 256;
        case Op::kDiv256: return v / 256;
        case Op::kLowByteMod100: return static_cast<int8_t>(static_cast<uint8_t>(v & 0xFF)) % 100;
    }
    return v;
}

// Decimal pairs of v, lowest first; ToBcd takes care of negative remainders.
void PutDecimalPairs(int32_t v, size_t count, DataField &out) noexcept {
    for (size_t i = 0; i < count; ++i) {
        out.Put(CMeterProtocol::ToBcd(v % 100));
        v /= 100;
    }
}

// dValue x 100, rounded half away from zero; refused unless finite and within
// the digits of the item (0-9999 for two bytes, 0-99999999 for four).
Status PutScaledReal(double value, size_t count, DataField &out) noexcept {
    const double limit = count == 2 ? 9999.0 : 99999999.0;
    const double scaled = std::round(value * 100.0);
    if (!std::isfinite(scaled) || scaled < 0.0 || scaled > limit) {
        return Refused(Text::kValueOutOfRange);
    }
    PutDecimalPairs(static_cast<int32_t>(scaled), count, out);
    return kOk;
}

// C032 to C034: the hexadecimal text of cMessage, "0" put in front up to 12.
Status PutMessageDigits(const PROTOCOL_PARAM &p, DataField &out) noexcept {
    const std::string_view text = FieldText(p.cMessage);
    if (text.empty() || !IsHexText(text)) return Refused(Text::kValueNotHex);
    if (text.size() > kAddressDigits) return Refused(Text::kValueTooManyDigits);
    char digits[kAddressDigits];
    PadText(text, kAddressDigits, '0', true, digits);
    uint8_t bytes[kAddressBytes];
    CMeterProtocol::HexTextToBytes(std::string_view(digits, kAddressDigits), kAddressBytes, bytes);
    out.Put(bytes, kAddressBytes);
    return kOk;
}

// The payload of one row; the only switch over layouts.
Status PutPayload(PROTOCOL_PARAM &p, Identifier id, const PayloadRow &row,
                  DataField &out) noexcept {
    switch (row.layout) {
        case Layout::kBytes:
            for (size_t i = 0; i < row.count; ++i) {
                const ByteRule rule = row.bytes[i];
                out.Put(CMeterProtocol::ToBcd(Apply(rule.op, FieldValue(p, rule.src))));
            }
            return kOk;
        case Layout::kValueDigits:
            PutDecimalPairs(p.nValue, row.count, out);
            return kOk;
        case Layout::kValueConsumed:
            // The record's nValue is divided as the bytes are taken: afterwards
            // it holds its former value / 100^4.
            for (size_t i = 0; i < row.count; ++i) {
                out.Put(CMeterProtocol::ToBcd(p.nValue % 100));
                p.nValue /= 100;
            }
            return kOk;
        case Layout::kScaledReal:
            return PutScaledReal(p.dValue, row.count, out);
        case Layout::kMessageDigits:
            return PutMessageDigits(p, out);
        case Layout::kBlock:
            return BlockPayload(p, id, out);
        case Layout::kNoSuchC3Item:
            return Refused(Text::kNoSuchC3Item, id.di0);
        case Layout::kNoSuchC6Item:
            return Refused(Text::kNoSuchC6Item, id.di0);
    }
    return kOk;
}

}  // namespace

Status WriteField(PROTOCOL_PARAM &record, DataField &out) noexcept {
    const Identifier id = RequestIdentifier(record);
    out.Put(id.di0);
    out.Put(id.di1);

    const std::string_view password = FieldText(record.cPassword);
    if (password.empty()) return Refused(Text::kPasswordEmpty);
    if (!IsHexText(password)) return Refused(Text::kPasswordNotHex);

    const PayloadRow *row = FindPayload(id);
    if (row == nullptr) return kOk;  // the identifier alone

    DataField payload;
    if (const Status s = PutPayload(record, id, *row, payload); s.refused) return s;
    uint8_t password_bytes[4];
    PasswordBytes(password, password_bytes);
    out.Put(password_bytes, 4);
    out.Append(payload);
    return kOk;
}

}  // namespace dlt645
