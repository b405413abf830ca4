// Data field of a write (control code 4): DI0, DI1, the four password bytes
// and the payload of the item, all +0x33 on the wire. The payload is chosen
// by DI1, then DI0, from the payload rows; an identifier without a row is
// sent as the identifier alone (no password, L = 2).
#include <cmath>
#include <iterator>

#include "encode/encode.h"
#include "encode/payload_rows.h"
#include "meter_protocol.h"
#include "record_text.h"

namespace dlt645 {
namespace {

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

int32_t ApplyOp(Op op, int32_t v) noexcept {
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
        return Refusal(Text::kValueOutOfRange);
    }
    PutDecimalPairs(static_cast<int32_t>(scaled), count, out);
    return kOk;
}

// C032 to C034: the hexadecimal text of cMessage, "0" put in front up to 12.
Status PutMessageDigits(const PROTOCOL_PARAM &p, DataField &out) noexcept {
    const std::string_view text = FieldText(p.cMessage);
    if (text.empty() || !IsHexText(text)) return Refusal(Text::kValueNotHex);
    if (text.size() > kAddressDigits) return Refusal(Text::kValueTooManyDigits);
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
        case PayloadLayout::kBytes:
            for (size_t i = 0; i < row.count; ++i) {
                const ByteRule rule = row.bytes[i];
                out.Put(CMeterProtocol::ToBcd(ApplyOp(rule.op, FieldValue(p, rule.src))));
            }
            return kOk;
        case PayloadLayout::kValueDigits:
            PutDecimalPairs(p.nValue, row.count, out);
            return kOk;
        case PayloadLayout::kValueConsumed:
            // The record's nValue is divided as the bytes are taken: afterwards
            // it holds its former value / 100^4.
            for (size_t i = 0; i < row.count; ++i) {
                out.Put(CMeterProtocol::ToBcd(p.nValue % 100));
                p.nValue /= 100;
            }
            return kOk;
        case PayloadLayout::kScaledReal:
            return PutScaledReal(p.dValue, row.count, out);
        case PayloadLayout::kMessageDigits:
            return PutMessageDigits(p, out);
        case PayloadLayout::kBlock:
            return row.block(p, id, out);
        case PayloadLayout::kNoSuchC3Item:
            return Refusal(Text::kNoSuchC3Item, id.di0);
        case PayloadLayout::kNoSuchC6Item:
            return Refusal(Text::kNoSuchC6Item, id.di0);
    }
    return kOk;
}

}  // namespace

Status WriteField(PROTOCOL_PARAM &record, DataField &out) noexcept {
    const Identifier id = RequestIdentifier(record);
    out.Put(id.di0);
    out.Put(id.di1);

    const std::string_view password = FieldText(record.cPassword);
    if (password.empty()) return Refusal(Text::kPasswordEmpty);
    if (!IsHexText(password)) return Refusal(Text::kPasswordNotHex);

    const PayloadRow *row = FindPayloadRow(id);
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
