// The front part both decoders share, in its fixed order: length, start bytes,
// checksum, the address rebuilt as text, then the confirmations (item decoder
// only), replies without data, the meter's error replies and the presets of
// the result fields. The control fields are the reply entry's to store.
#include <cstring>
#include <iterator>

#include "decode/decode.h"
#include "frame.h"
#include "meter_protocol.h"
#include "record_arrays.h"
#include "refusal.h"
#include "texts.h"

namespace dlt645 {
namespace {

// The error byte of an error reply: the bits of the DL/T 645-1997 error
// information word; only a byte with exactly one of them has its own text.
struct ErrorRow {
    uint8_t value;
    Text text;
};
constexpr ErrorRow kErrors[] = {
    {0x01, Text::kErrorIllegalData},  {0x02, Text::kErrorDataId},
    {0x04, Text::kErrorPassword},     {0x10, Text::kErrorYearZones},
    {0x20, Text::kErrorDaySegments},  {0x40, Text::kErrorTariffs},
};

Text ErrorText(uint8_t value) noexcept {
    for (const ErrorRow &row : kErrors) {
        if (row.value == value) return row.text;
    }
    return Text::kErrorUnknown;
}

void ClearArrays(PROTOCOL_PARAM &p) noexcept {
    EmptyDWords(p.aDWord);
    EmptyStrings(p.aString);
}

// Length, both start bytes and the sum of the bytes from the first 0x68 to the
// last data byte. The end byte is not tested.
Status CheckFrame(const PROTOCOL_PARAM &p) noexcept {
    if (p.nFrameLen < static_cast<int32_t>(kFrameOverhead)) return Refusal(Text::kTooShort);
    const size_t length = static_cast<size_t>(p.nFrameLen);
    if (length != p.cFrame[kLengthPosition] + kFrameOverhead) {
        return Refusal(Text::kLengthMismatch);
    }
    if (p.cFrame[0] != kStartByte) return Refusal(Text::kBadStartByte);
    if (p.cFrame[kSecondStartPosition] != kStartByte) return Refusal(Text::kBadSecondStartByte);
    if (Checksum(p.cFrame, length - 2) != p.cFrame[length - 2]) return Refusal(Text::kBadChecksum);
    return kOk;
}

// A5 A4 A3 A2 A1 A0 as 12 upper-case digits; the rest of the field zero.
void RebuildAddress(PROTOCOL_PARAM &p) noexcept {
    std::memset(p.cAddress, 0, sizeof p.cAddress);
    for (size_t i = 0; i < kAddressBytes; ++i) {
        WriteHexPair(p.cFrame[kAddressBytes - i], p.cAddress + 2 * i);
    }
}

void Preset(PROTOCOL_PARAM &p) noexcept {
    p.nValue = -1;
    p.dValue = -1.0;
    p.nYear = p.nMonth = p.nDay = p.nHour = p.nMinute = p.nSecond = p.nWeek = -1;
    p.nExtra = -1;
    SplitIdentifier(p, DataByte(p, kDi1Position), DataByte(p, kDi0Position));
    const std::string_view text = TextView(Text::kPresetMessage);  // NUL-terminated, fits
    std::memcpy(p.cMessage, text.data(), text.size() + 1);
}

}  // namespace

FrontPart RunFrontPart(PROTOCOL_PARAM &p, Decoder decoder) noexcept {
    if (decoder == Decoder::kBlock) ClearArrays(p);
    if (const Status s = CheckFrame(p); s.refused) return {true, WriteRefusal(p, kCodecRefused, s)};
    RebuildAddress(p);

    const uint8_t control = p.cFrame[kControlPosition];
    if (decoder == Decoder::kItem) {
        ClearArrays(p);
        if (control == kRateConfirmation || control == kPasswordConfirmation) {
            return {true, DecodeConfirmation(p, control)};
        }
    }
    // The reply entry has stored the control fields; the decoders read the
    // control byte itself.
    const bool abnormal = SplitControl(control).abnormal != 0;

    const uint8_t length = p.cFrame[kLengthPosition];
    if (length == 0) {
        // A reply without data confirms a write; flagged abnormal it reports
        // a refusal without saying why.
        if (abnormal) {
            return {true, WriteRefusal(p, kCodecRefused, Refusal(Text::kErrorUnknown))};
        }
        return {true, 1};
    }
    if (length == 1 && abnormal) {
        const Text text = ErrorText(DataByte(p, kDataPosition));
        return {true, WriteRefusal(p, kCodecRefused, Refusal(text))};
    }
    Preset(p);
    if (length <= 2) return {true, WriteRefusal(p, kCodecRefused, Refusal(Text::kNoItemData))};
    return {false, 1};
}

}  // namespace dlt645
