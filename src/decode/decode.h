// Pieces of the two decoders: the front part they share, the digit text and
// value of a reply's data, and the status-word lines. Internal to src/decode/.
#ifndef DLT645_DECODE_DECODE_H
#define DLT645_DECODE_DECODE_H

#include <dlt645/dlt645.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "frame.h"
#include "meter_protocol.h"

namespace dlt645 {

enum class Decoder : uint8_t { kItem, kBlock };

// Outcome of the front part: either the call ends here with `result`, or the
// reply carries data to decode (at least one byte after DI0 DI1).
struct FrontPart {
    bool finished;
    int result;
};

// Frame tests, address, confirmations (item decoder), replies without data,
// error replies, presets.
FrontPart RunFrontPart(PROTOCOL_PARAM &record, Decoder decoder) noexcept;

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

// The number of the leading decimal digits of a text (at most 19, so it fits
// 64 bits); 0 when the text starts with anything else.
uint64_t LeadingDecimal(std::string_view text) noexcept;

// Status words C018, C020 to C023 and C025: cMessage cleared, then one line
// for each set bit of the status byte, in table order.
void DescribeStatus(PROTOCOL_PARAM &record, uint8_t di0, uint8_t status) noexcept;

// A 32-bit field that receives a wider value takes its low 32 bits.
inline int32_t Low32(uint64_t value) noexcept {
    return static_cast<int32_t>(static_cast<uint32_t>(value & 0xFFFFFFFFu));
}

}  // namespace dlt645

#endif  // DLT645_DECODE_DECODE_H
