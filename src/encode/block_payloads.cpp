// Payloads of the block writes (DI0 ending in F): the single items of a block
// in identifier order, in their single-item byte forms, with the values taken
// from aDWord (numbers) or aString (texts). The element count is tested before
// any element is read, and a group block's length before any byte is written.
#include <cstdio>
#include <cstring>
#include <iterator>

#include "encode/encode.h"
#include "frame.h"
#include "meter_protocol.h"
#include "record_text.h"

namespace dlt645 {
namespace {

int32_t DWordCount(const PROTOCOL_PARAM &p) noexcept { return dlt645_dwords_size(&p.aDWord); }
int32_t StringCount(const PROTOCOL_PARAM &p) noexcept { return dlt645_strings_size(&p.aString); }

// Elements are compared as signed numbers.
int32_t DWord(const PROTOCOL_PARAM &p, int32_t i) noexcept {
    return static_cast<int32_t>(dlt645_dwords_get(&p.aDWord, i));
}

std::string_view String(const PROTOCOL_PARAM &p, int32_t i) noexcept {
    const char *text = dlt645_strings_get(&p.aString, i);
    return text != nullptr ? std::string_view(text) : std::string_view();
}

void PutBcd(int32_t value, DataField &out) noexcept { out.Put(CMeterProtocol::ToBcd(value)); }

// A hexadecimal text of up to `digits` digits, "0" put in front, as digits/2
// bytes lowest pair first. Refused when empty or not hexadecimal, then when
// longer than the item's digits.
Status PutHexValue(std::string_view text, size_t digits, DataField &out) noexcept {
    if (text.empty() || !IsHexText(text)) return Refusal(Text::kValueNotHex);
    if (text.size() > digits) return Refusal(Text::kValueTooManyDigits);
    char padded[kAddressDigits];
    PadText(text, digits, '0', true, padded);
    uint8_t bytes[kAddressBytes];
    CMeterProtocol::HexTextToBytes(std::string_view(padded, digits), digits / 2, bytes);
    out.Put(bytes, digits / 2);
    return kOk;
}

// One byte of C111 to C118: the text read as one hexadecimal number, its low
// byte kept ("15" -> 0x15; a longer text gives its last two digits).
Status OneByteElement(std::string_view text, uint8_t &byte) noexcept {
    if (text.empty() || !IsHexText(text)) return Refusal(Text::kValueNotHex);
    CMeterProtocol::HexTextToBytes(text, 1, &byte);
    return kOk;
}

// C119, C11A: a reading with two decimals ("123456.78"). Its last 9 characters
// are kept, every "." is removed, and at most 8 digits may remain.
Status PutReading(std::string_view text, DataField &out) noexcept {
    bool has_digit = false;
    for (const char c : text) {
        if (IsHexDigit(c)) {
            has_digit = true;
        } else if (c != '.') {
            return Refusal(Text::kValueNotHex);
        }
    }
    if (!has_digit) return Refusal(Text::kValueNotHex);
    constexpr size_t kKept = 9;
    constexpr size_t kDigits = 8;
    const std::string_view tail = text.size() > kKept ? text.substr(text.size() - kKept) : text;
    char digits[kKept];
    size_t n = 0;
    for (const char c : tail) {
        if (c != '.') digits[n++] = c;
    }
    if (n > kDigits) return Refusal(Text::kValueTooManyDigits);
    char padded[kDigits];
    PadText(std::string_view(digits, n), kDigits, '0', true, padded);
    uint8_t bytes[4];
    CMeterProtocol::HexTextToBytes(std::string_view(padded, kDigits), 4, bytes);
    out.Put(bytes, 4);
    return kOk;
}

// Decimal text of a value 0..99999999 ("%d").
size_t DecimalText(int32_t value, char out[12]) noexcept {
    const int written = std::snprintf(out, 12, "%d", static_cast<int>(value));
    return written > 0 ? static_cast<size_t>(written) : 0;
}

// Groups of three elements, the first element the most significant byte:
// (month, day, number) or (hour, minute, number) sent as number, day or
// minute, month or hour. C41F adds the last element as one byte when the
// count is not a multiple of three.
Status Groups(PROTOCOL_PARAM &p, bool last_single, DataField &out) noexcept {
    const int32_t n = DWordCount(p);
    const int32_t groups = n / 3;
    const bool single = last_single && n % 3 != 0;
    const size_t length = 3 * static_cast<size_t>(groups) + (single ? 1 : 0);
    if (length > kMaxPayload) return Refusal(Text::kFrameTooLong);
    for (int32_t k = 0; k < groups; ++k) {
        PutBcd(DWord(p, 3 * k + 2), out);
        PutBcd(DWord(p, 3 * k + 1), out);
        PutBcd(DWord(p, 3 * k), out);
    }
    if (single) PutBcd(DWord(p, n - 1), out);
    return kOk;
}

}  // namespace

// C01F: year, month, day, week, hour, minute, second in aDWord[0..6]; sent as
// the C010 payload (week, day, month, year) and the C011 payload (second,
// minute, hour).
Status DateTimePayload(PROTOCOL_PARAM &p, Identifier, DataField &out) noexcept {
    if (DWordCount(p) < 7) return Refusal(Text::kC01FTooFew);
    constexpr int32_t kOrder[] = {3, 2, 1, 0, 6, 5, 4};
    for (const int32_t i : kOrder) PutBcd(DWord(p, i), out);
    return kOk;
}

// C03F: C030 and C031 (6 digits each), C032 to C034 (12 digits each), as texts.
Status IdentityPayload(PROTOCOL_PARAM &p, Identifier, DataField &out) noexcept {
    if (StringCount(p) < 5) return Refusal(Text::kC03FTooFew);
    constexpr size_t kDigits[] = {6, 6, 12, 12, 12};
    for (int32_t i = 0; i < 5; ++i) {
        if (const Status s = PutHexValue(String(p, i), kDigits[i], out); s.refused) return s;
    }
    return kOk;
}

// C11F: C111 to C11A from aString[0..10]. C117 sends the hour (element 7)
// before the day (element 6).
Status SettingsPayload(PROTOCOL_PARAM &p, Identifier, DataField &out) noexcept {
    if (StringCount(p) < 11) return Refusal(Text::kC11FTooFew);
    uint8_t bytes[9];
    for (int32_t i = 0; i < 9; ++i) {
        if (const Status s = OneByteElement(String(p, i), bytes[i]); s.refused) return s;
    }
    constexpr int32_t kOrder[] = {0, 1, 2, 3, 4, 5, 7, 6, 8};
    for (const int32_t i : kOrder) out.Put(bytes[i]);
    for (int32_t i = 9; i < 11; ++i) {
        if (const Status s = PutReading(String(p, i), out); s.refused) return s;
    }
    return kOk;
}

// C21F: C211, the pulse width (4 digits, "0" in front), and C212, the password
// and level number (8 digits, "0" added at the end: a short number moves to
// the most significant digits).
Status PulsePayload(PROTOCOL_PARAM &p, Identifier, DataField &out) noexcept {
    if (DWordCount(p) < 2) return Refusal(Text::kC21FTooFew);
    const int32_t width = DWord(p, 0);
    const int32_t number = DWord(p, 1);
    if (width < 0 || width > 9999) return Refusal(Text::kValueOutOfRange);
    if (number < 0 || number > 99999999) return Refusal(Text::kValueOutOfRange);

    char text[12];
    char padded[8];
    uint8_t bytes[4];
    size_t n = DecimalText(width, text);
    PadText(std::string_view(text, n), 4, '0', true, padded);
    CMeterProtocol::HexTextToBytes(std::string_view(padded, 4), 2, bytes);
    out.Put(bytes, 2);
    n = DecimalText(number, text);
    PadText(std::string_view(text, n), 8, '0', false, padded);
    CMeterProtocol::HexTextToBytes(std::string_view(padded, 8), 4, bytes);
    out.Put(bytes, 4);
    return kOk;
}

// C31F, CB1F: C310 to C314 from aDWord[0..4]. The tariff and time-zone counts
// are limited to 10 and 14 in the caller's array before they are sent.
Status CountsPayload(PROTOCOL_PARAM &p, Identifier id, DataField &out) noexcept {
    if (DWordCount(p) < 5) {
        return Refusal(id.di1 == 0xCB ? Text::kCB1FTooFew : Text::kC31FTooFew);
    }
    if (DWord(p, 2) > 10) dlt645_dwords_set(&p.aDWord, 2, 10);
    if (DWord(p, 3) > 14) dlt645_dwords_set(&p.aDWord, 3, 14);
    for (int32_t i = 0; i < 5; ++i) PutBcd(DWord(p, i), out);
    return kOk;
}

Status TimeGroupsPayload(PROTOCOL_PARAM &p, Identifier, DataField &out) noexcept {
    return Groups(p, false, out);
}

Status HolidayGroupsPayload(PROTOCOL_PARAM &p, Identifier, DataField &out) noexcept {
    return Groups(p, true, out);
}

}  // namespace dlt645
