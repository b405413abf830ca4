// The two replies whose data start with no identifier: the confirmation of a
// rate change (0x8C, one rate byte, 0xFF when the meter refuses) and of a
// password change (0x8F, the four bytes of the new password).
#include <iterator>

#include "decode/decode.h"
#include "meter_protocol.h"
#include "rate_codes.h"
#include "refusal.h"

namespace dlt645 {
namespace {

int DecodeRate(PROTOCOL_PARAM &p) noexcept {
    if (p.cFrame[kLengthPosition] < 1) return WriteRefusal(p, kCodecRefused, Refusal(Text::kLengthMismatch));
    const uint8_t code = DataByte(p, kDataPosition);
    if (code == kRateRefusedByte) return WriteRefusal(p, kCodecRefused, Refusal(Text::kRateChangeDenied));
    for (const RateCode &rate : kRateCodes) {
        if (rate.code == code) {
            p.nValue = rate.bits_per_second;
            return 1;
        }
    }
    return WriteRefusal(p, kCodecRefused, Refusal(Text::kUnknownRate));
}

// The new password as the request wrote it: the byte at position 13 first,
// high digit first, so the text reads as characters 9-16 of the password text.
int DecodePassword(PROTOCOL_PARAM &p) noexcept {
    constexpr size_t kBytes = 4;
    if (p.cFrame[kLengthPosition] < kBytes) {
        return WriteRefusal(p, kCodecRefused, Refusal(Text::kLengthMismatch));
    }
    for (size_t i = 0; i < kBytes; ++i) {
        const uint8_t byte = DataByte(p, kDataPosition + kBytes - 1 - i);
        WriteHexPair(byte, p.cPassword + 2 * i);
    }
    p.cPassword[2 * kBytes] = '\0';
    return 1;
}

}  // namespace

int DecodeConfirmation(PROTOCOL_PARAM &record, uint8_t control) noexcept {
    return control == kRateConfirmation ? DecodeRate(record) : DecodePassword(record);
}

}  // namespace dlt645
