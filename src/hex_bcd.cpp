// The digit conversions shared by both roads: hexadecimal digit characters,
// the signed-byte BCD rule and hexadecimal text to frame bytes, lowest first.
#include "meter_protocol.h"
#include "record_text.h"

namespace dlt645 {

uint8_t CMeterProtocol::ToBcd(int32_t value) noexcept {
    const int32_t v = static_cast<int8_t>(static_cast<uint8_t>(value & 0xFF));
    const int32_t q = v / 10;
    const int32_t r = v - 10 * q;
    return static_cast<uint8_t>(((q * 16) & 0xFF) | (r & 0x0F));
}

void CMeterProtocol::HexTextToBytes(std::string_view text, size_t n, uint8_t *out) noexcept {
    if (n == 0) return;
    if (text.size() == 2 * n) {
        // The usual case, a text brought to exactly n pairs: pair g is byte n-1-g.
        for (size_t group = 0; group < n; ++group) {
            out[n - 1 - group] = static_cast<uint8_t>(HexValue(text[2 * group]) << 4 |
                                                      HexValue(text[2 * group + 1]));
        }
        return;
    }
    for (size_t group = 0; group < n; ++group) {
        // Groups 0..n-2 are two characters; the last group runs to the end
        // of the text and keeps the value of its last two digits.
        const size_t begin = 2 * group;
        size_t end = group + 1 < n ? begin + 2 : text.size();
        if (end > text.size()) end = text.size();
        uint8_t byte = 0;
        for (size_t i = (end >= begin + 2 ? end - 2 : begin); i < end; ++i) {
            byte = static_cast<uint8_t>((byte << 4) | HexValue(text[i]));
        }
        out[n - 1 - group] = byte;
    }
}

}  // namespace dlt645
