// Pieces of the two decoders: the front part they share, the digit text and
// value of a reply's data, and the status-word lines. Internal to src/decode/.
#ifndef DLT645_DECODE_DECODE_H
#define DLT645_DECODE_DECODE_H

#include <dlt645/dlt645.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "compiler.h"
#include "frame.h"
#include "meter_protocol.h"

namespace dlt645 {

enum class Decoder : uint8_t { kItem, kBlock };

// What the front part returns when the reply carries data to decode (at least
// one byte after DI0 DI1); otherwise the call ends with the result it returns,
// 1 or 0.
constexpr int kDecodeData = -1;

// RunFrontPart (decode/front_part.h): frame tests, address, confirmations
// (item decoder), replies without data, error replies, presets.

// 0x8C and 0x8F replies: confirmations of a rate change and a password change.
int DecodeConfirmation(PROTOCOL_PARAM &record, uint8_t control) noexcept;

// The data byte at a frame position, 0x33 removed.
inline uint8_t DataByte(const PROTOCOL_PARAM &record, size_t position) noexcept {
    return RemoveOffset(record.cFrame[position]);
}

// The digit text of the item data: the data bytes from the last to the first,
// 0x33 removed, two upper-case digits each, high digit first; a byte 0xBB
// reads as 00. At most 253 bytes, 506 digits.
constexpr size_t kMaxReplyData = 253;
struct DigitText {
    char digits[2 * kMaxReplyData + 1];
    size_t size;
    std::string_view view() const noexcept { return std::string_view(digits, size); }
};
// The bytes at positions first .. first + count - 1 of cFrame.
void MakeDigitText(const PROTOCOL_PARAM &record, size_t first, size_t count,
                   DigitText &out) noexcept;

// The digit text itself as an item's value (C032 to C034): the one element of
// aString, and cMessage as far as it holds it.
void StoreDigitText(PROTOCOL_PARAM &record, size_t first, size_t count) noexcept;

// The number of the leading decimal digits of a text (at most 19, so it fits
// 64 bits); 0 when the text starts with anything else.
uint64_t LeadingDecimal(std::string_view text) noexcept;

// For every byte as sent (0x33 added): the value 0..99 of the byte 0x33 less
// when both its digits are decimal, 0xBB reading as 00; kHighDigitOnlyBit
// with the high digit when only the high digit is; kNoDigit when the high
// digit is a letter already.
constexpr uint8_t kHighDigitOnlyBit = 0x80;
constexpr uint8_t kNoDigit = 0xFF;
struct PairValueTable {
    uint8_t value[256];
    constexpr PairValueTable() : value() {
        for (int sent = 0; sent < 256; ++sent) {
            const int byte = (sent - kDataOffset) & 0xFF;
            const int shown = byte == 0xBB ? 0x00 : byte;
            const int high = shown >> 4;
            const int low = shown & 0x0F;
            value[sent] = high > 9  ? kNoDigit
                          : low > 9 ? static_cast<uint8_t>(kHighDigitOnlyBit | high)
                                    : static_cast<uint8_t>(10 * high + low);
        }
    }
};
inline constexpr PairValueTable kPairValues{};

// The value of the four BCD bytes before `next`, the byte before it the most
// significant, and whether all eight digits are decimal (else the value is
// of no use).
struct FourPairs {
    uint32_t value;
    bool decimal;
};
DLT645_ALWAYS_INLINE FourPairs ReadFourPairs(const uint8_t *next) noexcept {
    const uint32_t a = kPairValues.value[next[-1]];
    const uint32_t b = kPairValues.value[next[-2]];
    const uint32_t c = kPairValues.value[next[-3]];
    const uint32_t d = kPairValues.value[next[-4]];
    return FourPairs{((a * 100 + b) * 100 + c) * 100 + d,
                     ((a | b | c | d) & kHighDigitOnlyBit) == 0};
}

// The value of the BCD bytes from `next` - 1 down to `end`, two digits each
// while both are decimal, four bytes a step while there are four. Stops at
// the first byte with a letter, which the caller may take the high digit of:
// `next` is left at the last byte read and `pair` holds its table value (0
// when no byte was read).
struct PairRun {
    uint64_t value;
    const uint8_t *next;
    uint8_t pair;
};
DLT645_ALWAYS_INLINE PairRun ReadPairs(const uint8_t *next, const uint8_t *end) noexcept {
    uint64_t value = 0;
    while (next - end >= 4) {
        const FourPairs four = ReadFourPairs(next);
        if (!four.decimal) break;
        value = value * 100000000 + four.value;
        next -= 4;
    }
    uint8_t pair = 0;
    while (next > end) {
        pair = kPairValues.value[*--next];
        if ((pair & kHighDigitOnlyBit) != 0) break;
        value = value * 100 + pair;
    }
    return PairRun{value, next, pair};
}

// The value after a byte whose high digit only is decimal (or neither is).
constexpr uint64_t WithHighDigit(uint64_t value, uint8_t pair) noexcept {
    return pair == kNoDigit ? value : value * 10 + (pair & ~kHighDigitOnlyBit);
}

constexpr size_t kWholePairs = 9;  // 18 digits; a tenth byte gives its high digit only

// DigitTextValue of more than nine bytes, where the 19 digits run out.
uint64_t LongDigitTextValue(const uint8_t *sent, size_t count) noexcept;

// DigitTextValue of nine bytes or fewer, which never reach the 19th digit.
DLT645_ALWAYS_INLINE uint64_t ShortDigitTextValue(const PROTOCOL_PARAM &record, size_t first,
                                                  size_t count) noexcept {
    const uint8_t *const sent = record.cFrame + first;
    const PairRun run = ReadPairs(sent + count, sent);
    return (run.pair & kHighDigitOnlyBit) == 0 ? run.value : WithHighDigit(run.value, run.pair);
}

// LeadingDecimal of the digit text of the bytes at positions first .. first +
// count - 1, worked out from the bytes as sent without writing the text: BCD
// bytes from the last, two digits each (0xBB as 00), up to the first digit
// that is a letter, at most 19 digits. Nine bytes or fewer, the usual items,
// never reach the 19th digit.
inline uint64_t DigitTextValue(const PROTOCOL_PARAM &record, size_t first, size_t count) noexcept {
    if (count > kWholePairs) return LongDigitTextValue(record.cFrame + first, count);
    return ShortDigitTextValue(record, first, count);
}

// The item bytes after DI0 DI1 of a plain reply (see the reply entry).
constexpr size_t kPlainItemBytes = 4;

// A plain reply, once the entry has checked it and stored its identifier,
// family and control fields: the address, the presets and the item, as the
// item decoder leaves them for the same reply.
int DecodePlainItem(PROTOCOL_PARAM &record) noexcept;

// Status words C018, C020 to C023 and C025: cMessage cleared, then one line
// for each set bit of the status byte, in table order.
void DescribeStatus(PROTOCOL_PARAM &record, uint8_t di0, uint8_t status) noexcept;

// A 32-bit field that receives a wider value takes its low 32 bits.
inline int32_t Low32(uint64_t value) noexcept {
    return static_cast<int32_t>(static_cast<uint32_t>(value & 0xFFFFFFFFu));
}

}  // namespace dlt645

#endif  // DLT645_DECODE_DECODE_H
