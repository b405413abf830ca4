// The DL/T 645-1997 frame as both roads see it: 68 A0..A5 68 C L DATA CS 16.
// The positions, the control byte and its fields, the +0x33 of every data
// byte, the sum, the identifier and its five DI fields, and the hexadecimal
// digit pairs of addresses and passwords. The request builder, the reply
// entry, the decoders and the tool all take these from here.
#ifndef DLT645_FRAME_H
#define DLT645_FRAME_H

#include <dlt645/dlt645.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "compiler.h"

namespace dlt645 {

// L counts the data bytes only; the whole frame is L + 12 bytes, 0x68 to 0x16.
constexpr uint8_t kStartByte = 0x68;
constexpr uint8_t kEndByte = 0x16;
constexpr uint8_t kWakeUpByte = 0xFE;
constexpr uint8_t kDataOffset = 0x33;  // added to every data byte on the wire
constexpr size_t kFrameOverhead = 12;
constexpr size_t kAddressBytes = 6;
constexpr size_t kAddressDigits = 2 * kAddressBytes;
constexpr size_t kWakeUpBytes = 4;
// Frame positions: the second start byte, the control byte, L, the data
// (which starts with DI0 DI1 where the data carry an identifier).
constexpr size_t kSecondStartPosition = 7;
constexpr size_t kControlPosition = 8;
constexpr size_t kLengthPosition = 9;
constexpr size_t kDataPosition = 10;
constexpr size_t kDi0Position = 10;
constexpr size_t kDi1Position = 11;
// A request frame is counted in one byte: at most 255 bytes, L at most 243.
constexpr size_t kMaxRequestFrame = 255;
constexpr size_t kMaxRequestData = kMaxRequestFrame - kFrameOverhead;
constexpr size_t kFrameBufferSize = sizeof(PROTOCOL_PARAM::cFrame);  // 2048
// The six address bytes of a broadcast: every meter takes the frame.
constexpr uint8_t kBroadcastAddressByte = 0x99;

// The control byte: D7 direction (1 in a reply), D6 abnormal reply, D5
// follow-up data, D4..D0 the function.
constexpr uint8_t kDirectionBit = 0x80;
constexpr uint8_t kAbnormalBit = 0x40;
constexpr uint8_t kFollowUpBit = 0x20;
constexpr uint8_t kFunctionMask = 0x1F;

// The functions (control codes) of the requests the library builds.
constexpr uint8_t kReadData = 0x01;
constexpr uint8_t kWriteData = 0x04;
constexpr uint8_t kBroadcastTime = 0x08;
constexpr uint8_t kReadExtension = 0x09;  // read data of the classes E0 to E2
constexpr uint8_t kWriteAddress = 0x0A;
constexpr uint8_t kChangeRate = 0x0C;
constexpr uint8_t kChangePassword = 0x0F;
constexpr uint8_t kClearDemand = 0x10;
constexpr uint8_t kExtension15 = 0x15;
constexpr uint8_t kExtension16 = 0x16;

// Reply control bytes whose data carry no identifier: the rate-change,
// read-address and password-change confirmations.
constexpr uint8_t kRateConfirmation = kDirectionBit | kChangeRate;          // 0x8C
constexpr uint8_t kReadAddressReply = kDirectionBit | 0x0D;                 // 0x8D
constexpr uint8_t kPasswordConfirmation = kDirectionBit | kChangePassword;  // 0x8F

// The rate byte of a 0x8C confirmation from a meter that refuses the change.
constexpr uint8_t kRateRefusedByte = 0xFF;

// The four fields of a control byte, each kept in its own bit positions.
struct ControlFields {
    uint8_t direction;
    uint8_t abnormal;
    uint8_t follow_up;
    uint8_t function;
};

constexpr ControlFields SplitControl(uint8_t control) noexcept {
    return ControlFields{static_cast<uint8_t>(control & kDirectionBit),
                         static_cast<uint8_t>(control & kAbnormalBit),
                         static_cast<uint8_t>(control & kFollowUpBit),
                         static_cast<uint8_t>(control & kFunctionMask)};
}

inline void StoreControlFields(PROTOCOL_PARAM &record, uint8_t control) noexcept {
    const ControlFields fields = SplitControl(control);
    record.byDirection = fields.direction;
    record.byAbnormal = fields.abnormal;
    record.byFollowUp = fields.follow_up;
    record.byFunction = fields.function;
}

// A data byte on the wire carries its value + 0x33, modulo 256.
constexpr uint8_t AddOffset(uint8_t value) noexcept {
    return static_cast<uint8_t>(value + kDataOffset);
}
constexpr uint8_t RemoveOffset(uint8_t sent) noexcept {
    return static_cast<uint8_t>(sent - kDataOffset);
}

// Eight bytes as one word, the first byte lowest: a single load where the
// host keeps its words that way, byte by byte elsewhere.
inline uint64_t LoadLittle64(const uint8_t *bytes) noexcept {
    uint64_t word = 0;
    if (DLT645_BIG_ENDIAN) {
        for (size_t i = 0; i < 8; ++i) word |= static_cast<uint64_t>(bytes[i]) << (8 * i);
    } else {
        std::memcpy(&word, bytes, sizeof word);
    }
    return word;
}

// A word as eight or four bytes, the lowest first: a single store where the
// host keeps its words that way, byte by byte elsewhere.
inline void StoreLittle64(uint64_t word, uint8_t *bytes) noexcept {
    if (DLT645_BIG_ENDIAN) {
        for (size_t i = 0; i < 8; ++i) bytes[i] = static_cast<uint8_t>(word >> (8 * i) & 0xFF);
    } else {
        std::memcpy(bytes, &word, sizeof word);
    }
}
inline void StoreLittle32(uint32_t word, uint8_t *bytes) noexcept {
    if (DLT645_BIG_ENDIAN) {
        for (size_t i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(word >> (8 * i) & 0xFF);
    } else {
        std::memcpy(bytes, &word, sizeof word);
    }
}

// The sum of a frame, worked out on words: a word's even and odd bytes are
// added into four 16-bit lanes, and only each lane's low byte counts towards
// the sum modulo 256.
constexpr uint64_t kEvenBytes = 0x00FF00FF00FF00FFu;
constexpr uint64_t ByteLanes(uint64_t word) noexcept {
    return (word & kEvenBytes) + (word >> 8 & kEvenBytes);
}
// The sum modulo 256 of lanes each below 2^14: the four lanes added up land
// in the top lane.
constexpr uint8_t FoldLanes(uint64_t lanes) noexcept {
    return static_cast<uint8_t>((lanes * 0x0001000100010001u) >> 48 & 0xFF);
}

// The sum modulo 256 of `count` bytes (count > 16) eight bytes at a time
// into the lanes, which are cut back to their low byte before every addition
// and so never overflow. The last word overlaps the one before it, its bytes
// already counted shifted out. Out of line, so that the callers of the short
// frames' sum keep their registers.
DLT645_NOINLINE inline uint8_t LongChecksum(const uint8_t *bytes, size_t count) noexcept {
    uint64_t lanes = 0;  // each lane below 5 x 255
    size_t i = 0;
    for (; count - i >= 16; i += 16) {
        lanes = (lanes & kEvenBytes) + ByteLanes(LoadLittle64(bytes + i)) +
                ByteLanes(LoadLittle64(bytes + i + 8));
    }
    if (count - i >= 8) {
        lanes = (lanes & kEvenBytes) + ByteLanes(LoadLittle64(bytes + i));
        i += 8;
    }
    if (i < count) {
        const uint64_t word = LoadLittle64(bytes + count - 8) >> (8 * (8 - (count - i)));
        lanes = (lanes & kEvenBytes) + ByteLanes(word);
    }
    return FoldLanes(lanes);
}

// The sum modulo 256 of `count` bytes: of a frame, from the first 0x68 to the
// last data byte as sent. The frames of reads and of single items, 8 to 16
// bytes summed, take two words without a loop.
DLT645_ALWAYS_INLINE uint8_t Checksum(const uint8_t *bytes, size_t count) noexcept {
    if (count < 8) {
        uint32_t sum = 0;
        for (size_t i = 0; i < count; ++i) sum += bytes[i];
        return static_cast<uint8_t>(sum & 0xFF);
    }
    if (count > 16) return LongChecksum(bytes, count);
    // The last word's first 16 - count bytes lie in the first word: two
    // shifts of half that many bytes each drop them, all eight for count 8.
    const unsigned half_drop = 4 * static_cast<unsigned>(16 - count);
    const uint64_t last = LoadLittle64(bytes + count - 8) >> half_drop >> half_drop;
    return FoldLanes(ByteLanes(LoadLittle64(bytes)) + ByteLanes(last));
}

// A data identifier: DI1 in the high byte, DI0 in the low byte; on the wire
// DI0 comes first.
constexpr uint16_t JoinIdentifier(uint8_t di1, uint8_t di0) noexcept {
    return static_cast<uint16_t>(di1 << 8 | di0);
}

// The five DI fields of the record: DI1 & F0, DI1 & 0C, DI1 & 03, DI0 & F0,
// DI0 & 0F.
inline void SplitIdentifier(PROTOCOL_PARAM &record, uint8_t di1, uint8_t di0) noexcept {
    record.byDi1High = di1 & 0xF0;
    record.byDi1Mid = di1 & 0x0C;
    record.byDi1Low = di1 & 0x03;
    record.byDi0High = di0 & 0xF0;
    record.byDi0Low = di0 & 0x0F;
}
inline void SplitIdentifier(PROTOCOL_PARAM &record, uint16_t id) noexcept {
    SplitIdentifier(record, static_cast<uint8_t>(id >> 8), static_cast<uint8_t>(id & 0xFF));
}

// DI1 and DI0 from the five DI fields, as the frame builder sends them.
constexpr uint8_t Di1Of(const PROTOCOL_PARAM &record) noexcept {
    return static_cast<uint8_t>(record.byDi1High | record.byDi1Mid | record.byDi1Low);
}
constexpr uint8_t Di0Of(const PROTOCOL_PARAM &record) noexcept {
    return static_cast<uint8_t>(record.byDi0High | record.byDi0Low);
}
constexpr uint16_t JoinIdentifier(const PROTOCOL_PARAM &record) noexcept {
    return JoinIdentifier(Di1Of(record), Di0Of(record));
}

// Upper-case hexadecimal digit of the low four bits of a byte.
constexpr char HexDigit(uint8_t value) noexcept { return "0123456789ABCDEF"[value & 0x0F]; }

// The two upper-case digits of every byte value, high digit first.
struct HexPairTable {
    char pair[256][2];
    constexpr HexPairTable() : pair() {
        for (int byte = 0; byte < 256; ++byte) {
            pair[byte][0] = HexDigit(static_cast<uint8_t>(byte >> 4));
            pair[byte][1] = HexDigit(static_cast<uint8_t>(byte));
        }
    }
};
inline constexpr HexPairTable kHexPairs{};

// The two upper-case digits of a byte, high digit first, at out[0] and out[1].
inline void WriteHexPair(uint8_t byte, char *out) noexcept {
    std::memcpy(out, kHexPairs.pair[byte], 2);
}

}  // namespace dlt645

#endif  // DLT645_FRAME_H
