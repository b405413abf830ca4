// CMeterProtocol: the stateless codec between the exchange record and
// DL/T 645-1997 frames, and the error codes of its refusals. Internal; never
// installed.
#ifndef DLT645_METER_PROTOCOL_H
#define DLT645_METER_PROTOCOL_H

#include <dlt645/dlt645.h>

#include "frame.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace dlt645 {

// Error codes left in nErrCode.
constexpr int32_t kEntryRefused = -7;   // the request entry refuses the record
constexpr int32_t kCodecRefused = -77;  // the frame builder or a decoder refuses

class CMeterProtocol {
public:
    // Writes the request frame chosen by byFunction and the five DI fields
    // from cFrame[0] and sets nFrameLen. 1: frame built; 0: refused, with
    // nErrCode -77 and the reason in cMessage.
    static int BuildRequest(PROTOCOL_PARAM *record) noexcept { return BuildRequestAt(record, 0); }
    // The same, the frame written from cFrame[offset] (offset <= 4, room for
    // the wake-up bytes in front); nFrameLen counts the frame only.
    static int BuildRequestAt(PROTOCOL_PARAM *record, size_t offset) noexcept;

    // Check a reply aligned at cFrame[0] with nFrameLen = L + 12, rebuild the
    // address, and decode one item (DecodeItem) or a data block (DecodeBlock)
    // into the record. 1: accepted; 0: refused, with nErrCode -77 and the
    // reason in cMessage.
    static int DecodeItem(PROTOCOL_PARAM *record) noexcept;
    static int DecodeBlock(PROTOCOL_PARAM *record) noexcept;

    // Upper-case hexadecimal digit of the low four bits of a byte.
    static char HexChar(uint8_t value) noexcept { return HexDigit(value); }

    // Packed BCD of a byte read as a signed 8-bit number v: with q = v / 10
    // (truncated) and r = v - 10q, ((q * 16) & 0xFF) | (r & 0x0F). Exact
    // for 0..99; other values follow the same arithmetic (100 -> 0xA0,
    // -1 -> 0x0F). Only the low byte of the argument counts.
    static uint8_t ToBcd(int32_t value) noexcept;

    // A text written most significant pair first, cut into n groups (n - 1
    // pairs and the rest), each group's low byte given lowest group last:
    // "123456789012", 6 -> 12 90 78 56 34 12. The text must hold hexadecimal
    // digits only.
    static void HexTextToBytes(std::string_view text, size_t n, uint8_t *out) noexcept;
};

}  // namespace dlt645

#endif  // DLT645_METER_PROTOCOL_H
