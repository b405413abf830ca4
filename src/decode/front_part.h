// The front part both decoders share, in its fixed order: length, start bytes,
// checksum, the address rebuilt as text, then the confirmations (item decoder
// only), replies without data, the meter's error replies and the presets of
// the result fields. The control fields are the reply entry's to store. The
// path of a reply with data is inline in both decoders; the refusals and the
// short replies are in front_part.cpp.
#ifndef DLT645_DECODE_FRONT_PART_H
#define DLT645_DECODE_FRONT_PART_H

#include <dlt645/dlt645.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "decode/decode.h"
#include "frame.h"
#include "record_arrays.h"
#include "texts.h"

namespace dlt645 {

// The refusal of a frame that fails a check: nErrCode -77 and the text; 0.
int RefuseFrame(PROTOCOL_PARAM &record, Text text) noexcept;

// A sound reply with L <= 2, after the confirmations: a write confirmation
// (L = 0), an error reply (L = 1, abnormal), or the presets and the refusal
// of a reply without item data.
int ReplyWithoutItemData(PROTOCOL_PARAM &record, uint8_t control) noexcept;

inline void ClearArrays(PROTOCOL_PARAM &p) noexcept {
    EmptyDWords(p.aDWord);
    EmptyStrings(p.aString);
}

// Length and both start bytes; Text::kCount when they hold.
inline Text FrameShapeProblem(const PROTOCOL_PARAM &p) noexcept {
    // A count of L + 12 is at least 12: the shortness test runs only on a mismatch.
    const int32_t whole = static_cast<int32_t>(p.cFrame[kLengthPosition] + kFrameOverhead);
    if (p.nFrameLen != whole) {
        return p.nFrameLen < static_cast<int32_t>(kFrameOverhead) ? Text::kTooShort
                                                                  : Text::kLengthMismatch;
    }
    if (p.cFrame[0] != kStartByte) return Text::kBadStartByte;
    if (p.cFrame[kSecondStartPosition] != kStartByte) return Text::kBadSecondStartByte;
    return Text::kCount;
}

// The sum of the bytes from the first 0x68 to the last data byte against the
// byte after them, in a frame of L + 12 bytes.
inline bool SumHolds(const PROTOCOL_PARAM &p) noexcept {
    const size_t length = p.cFrame[kLengthPosition] + kFrameOverhead;
    return Checksum(p.cFrame, length - 2) == p.cFrame[length - 2];
}

// Length, both start bytes and the sum; Text::kCount when all hold. The end
// byte is not tested.
inline Text FrameProblem(const PROTOCOL_PARAM &p) noexcept {
    if (const Text problem = FrameShapeProblem(p); problem != Text::kCount) return problem;
    return SumHolds(p) ? Text::kCount : Text::kBadChecksum;
}

// A5 A4 A3 A2 A1 A0 as 12 upper-case digits, a digit pair a byte from the
// pair table; the rest of the field zero.
inline void RebuildAddress(PROTOCOL_PARAM &p) noexcept {
    static_assert(kAddressBytes == 6, "six address bytes, A0 at frame position 1");
    WriteHexPair(p.cFrame[6], p.cAddress);
    WriteHexPair(p.cFrame[5], p.cAddress + 2);
    WriteHexPair(p.cFrame[4], p.cAddress + 4);
    WriteHexPair(p.cFrame[3], p.cAddress + 6);
    WriteHexPair(p.cFrame[2], p.cAddress + 8);
    WriteHexPair(p.cFrame[1], p.cAddress + 10);
    std::memset(p.cAddress + kAddressDigits, 0, sizeof p.cAddress - kAddressDigits);
}

inline void Preset(PROTOCOL_PARAM &p) noexcept {
    p.nValue = -1;
    p.dValue = -1.0;
    p.nYear = p.nMonth = p.nDay = p.nHour = p.nMinute = p.nSecond = p.nWeek = -1;
    p.nExtra = -1;
    SplitIdentifier(p, DataByte(p, kDi1Position), DataByte(p, kDi0Position));
    std::memcpy(p.cMessage, kPresetMessageBytes, kPresetMessageSize + 1);
}

inline int RunFrontPart(PROTOCOL_PARAM &p, Decoder decoder) noexcept {
    if (decoder == Decoder::kBlock) ClearArrays(p);
    if (const Text problem = FrameProblem(p); problem != Text::kCount) return RefuseFrame(p, problem);
    RebuildAddress(p);

    const uint8_t control = p.cFrame[kControlPosition];
    if (decoder == Decoder::kItem) {
        ClearArrays(p);
        if (control == kRateConfirmation || control == kPasswordConfirmation) {
            return DecodeConfirmation(p, control);
        }
    }
    // The reply entry has stored the control fields; the decoders read the
    // control byte itself.
    if (p.cFrame[kLengthPosition] <= 2) return ReplyWithoutItemData(p, control);
    Preset(p);
    return kDecodeData;
}

}  // namespace dlt645

#endif  // DLT645_DECODE_FRONT_PART_H
