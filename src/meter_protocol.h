// CMeterProtocol: the stateless codec between the exchange record and
// DL/T 645-1997 frames, and the constants both roads share. Internal; never
// installed.
#ifndef DLT645_METER_PROTOCOL_H
#define DLT645_METER_PROTOCOL_H

#include <dlt645/dlt645.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace dlt645 {

// Error codes left in nErrCode.
constexpr int32_t kEntryRefused = -7;   // the request entry refuses the record
constexpr int32_t kCodecRefused = -77;  // the frame builder or a decoder refuses

// Frame layout: 68 A0..A5 68 C L DATA CS 16. L counts the data bytes only;
// the whole frame is L + 12 bytes, 0x68 to 0x16.
constexpr uint8_t kStartByte = 0x68;
constexpr uint8_t kEndByte = 0x16;
constexpr uint8_t kWakeUpByte = 0xFE;
constexpr uint8_t kDataOffset = 0x33;  // added to every data byte on the wire
constexpr size_t kFrameOverhead = 12;
constexpr size_t kDataPosition = 10;
constexpr size_t kAddressBytes = 6;
constexpr size_t kAddressDigits = 2 * kAddressBytes;
constexpr size_t kWakeUpBytes = 4;
// A request frame is counted in one byte: at most 255 bytes, L at most 243.
constexpr size_t kMaxRequestFrame = 255;
constexpr size_t kMaxRequestData = kMaxRequestFrame - kFrameOverhead;
constexpr size_t kFrameBufferSize = sizeof(PROTOCOL_PARAM::cFrame);  // 2048
// Frame positions of the control byte, L and the identifier (DI0, DI1).
constexpr size_t kControlPosition = 8;
constexpr size_t kLengthPosition = 9;
constexpr size_t kDi0Position = 10;
constexpr size_t kDi1Position = 11;
// Reply control bytes that carry no identifier in their data: the rate-change,
// read-address and password-change confirmations; and the abnormal-reply bit.
constexpr uint8_t kRateConfirmation = 0x8C;
constexpr uint8_t kReadAddressReply = 0x8D;
constexpr uint8_t kPasswordConfirmation = 0x8F;
constexpr uint8_t kAbnormalBit = 0x40;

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
    static char HexChar(uint8_t value) noexcept { return "0123456789ABCDEF"[value & 0x0F]; }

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
