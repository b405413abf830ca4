// The digit text of reply data: bytes from the last to the first, 0x33
// removed, two upper-case hexadecimal digits each, so that BCD reads as its
// value; a byte 0xBB (an unset item) reads as 00. Its leading decimal digits
// give the item's value.
#include <cstring>

#include "decode/decode.h"
#include "meter_protocol.h"
#include "record_arrays.h"

namespace dlt645 {

void MakeDigitText(const PROTOCOL_PARAM &record, size_t first, size_t count,
                   DigitText &out) noexcept {
    if (count > kMaxReplyData) count = kMaxReplyData;
    size_t n = 0;
    for (size_t i = count; i-- > 0;) {
        const uint8_t byte = DataByte(record, first + i);
        const uint8_t shown = byte == 0xBB ? 0x00 : byte;
        WriteHexPair(shown, out.digits + n);
        n += 2;
    }
    out.digits[n] = '\0';
    out.size = n;
}

void StoreDigitText(PROTOCOL_PARAM &record, size_t first, size_t count) noexcept {
    DigitText text;
    MakeDigitText(record, first, count, text);
    EmptyStrings(record.aString);
    dlt645_strings_add(&record.aString, text.digits);
    const size_t kept = text.size < sizeof record.cMessage ? text.size : sizeof record.cMessage - 1;
    std::memcpy(record.cMessage, text.digits, kept);
    record.cMessage[kept] = '\0';
}

uint64_t LongDigitTextValue(const uint8_t *sent, size_t count) noexcept {
    if (count > kMaxReplyData) count = kMaxReplyData;
    // The last nine bytes give two digits each, the byte before them the
    // 19th digit: its high one.
    const PairRun run = ReadPairs(sent + count, sent + count - kWholePairs);
    if ((run.pair & kHighDigitOnlyBit) != 0) return WithHighDigit(run.value, run.pair);
    const uint8_t pair = kPairValues.value[run.next[-1]];
    if ((pair & kHighDigitOnlyBit) == 0) return run.value * 10 + pair / 10;
    return WithHighDigit(run.value, pair);
}

uint64_t LeadingDecimal(std::string_view text) noexcept {
    constexpr size_t kMaxDigits = 19;  // 10^19 - 1 < 2^64
    uint64_t value = 0;
    for (size_t i = 0; i < text.size() && i < kMaxDigits; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') break;
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    return value;
}

}  // namespace dlt645
