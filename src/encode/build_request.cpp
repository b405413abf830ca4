// The frame builder: 68 A0..A5 68 C L DATA CS 16. The address goes lowest
// byte first, every data byte carries +0x33, and the sum runs from the first
// 0x68 to the last data byte as sent. The frame is built in a local buffer and
// reaches cFrame only when it is complete.
#include <cstring>
#include <iterator>

#include "encode/command_rows.h"
#include "encode/encode.h"
#include "frame.h"
#include "meter_protocol.h"
#include "record_text.h"
#include "refusal.h"

namespace dlt645 {
namespace {

// The request entry selects only the codes of the command rows; any other
// code gets the identifier-only data field of a read.
const CommandRow &FindCommand(uint8_t control) noexcept {
    for (const CommandRow &row : kCommandRows) {
        if (row.control == control) return row;
    }
    return kCommandRows[0];
}

// The usual address, 12 hexadecimal digits and a NUL, pair by pair into
// out[5] .. out[0]; false, with out unspecified, for any other text.
// Digit pair `pair` of the text (0: A5, the first two characters) as a byte,
// its digits' table values or'ed into letters.
inline uint8_t AddressPair(const char *text, size_t pair, uint8_t &letters) noexcept {
    const uint8_t high = kHexDigits.value[static_cast<unsigned char>(text[2 * pair])];
    const uint8_t low = kHexDigits.value[static_cast<unsigned char>(text[2 * pair + 1])];
    letters |= high | low;
    return static_cast<uint8_t>(high << 4 | (low & 0x0F));
}

bool TwelveDigitAddress(const PROTOCOL_PARAM &record, uint8_t out[kAddressBytes]) noexcept {
    static_assert(kAddressBytes == 6, "six pairs, A5 first in the text");
    if (record.cAddress[kAddressDigits] != '\0') return false;
    uint8_t letters = 0;  // 0xFF in it when a character is no hexadecimal digit
    out[5] = AddressPair(record.cAddress, 0, letters);
    out[4] = AddressPair(record.cAddress, 1, letters);
    out[3] = AddressPair(record.cAddress, 2, letters);
    out[2] = AddressPair(record.cAddress, 3, letters);
    out[1] = AddressPair(record.cAddress, 4, letters);
    out[0] = AddressPair(record.cAddress, 5, letters);
    return letters <= 0x0F;
}

// Address field from cAddress: "0" put in front up to 12 digits, lowest pair
// first on the wire ("1" -> 01 00 00 00 00 00).
Status AddressBytes(const PROTOCOL_PARAM &record, uint8_t out[kAddressBytes]) noexcept {
    if (TwelveDigitAddress(record, out)) return kOk;
    const std::string_view address = FieldText(record.cAddress);
    if (address.empty() || address.size() > kAddressDigits || !IsHexText(address)) {
        return Refusal(Text::kAddressNotHex);
    }
    char digits[kAddressDigits];
    PadText(address, kAddressDigits, '0', true, digits);
    CMeterProtocol::HexTextToBytes(std::string_view(digits, kAddressDigits), kAddressBytes, out);
    return kOk;
}

}  // namespace

int CMeterProtocol::BuildRequestAt(PROTOCOL_PARAM *record, size_t offset) noexcept {
    if (record == nullptr || offset > kWakeUpBytes) return 0;
    PROTOCOL_PARAM &p = *record;

    uint8_t address[kAddressBytes];
    if (const Status s = AddressBytes(p, address); s.refused) return WriteRefusal(p, kCodecRefused, s);

    const CommandRow &command = FindCommand(p.byFunction);
    DataField data;
    if (const Status s = command.data_field(p, data); s.refused) {
        return WriteRefusal(p, kCodecRefused, s);
    }
    if (data.overflowed()) return WriteRefusal(p, kCodecRefused, Refusal(Text::kFrameTooLong));

    // At most 4 + 255 bytes of the 2048 of cFrame: the data field holds at
    // most 243 bytes.
    uint8_t *const frame = p.cFrame + offset;
    size_t n = 0;
    frame[n++] = kStartByte;
    if (command.broadcast) {
        std::memset(frame + n, kBroadcastAddressByte, kAddressBytes);
    } else {
        std::memcpy(frame + n, address, kAddressBytes);
    }
    n += kAddressBytes;
    frame[n++] = kStartByte;
    frame[n++] = command.control;  // a request has D7..D5 clear
    frame[n++] = static_cast<uint8_t>(data.size());
    for (size_t i = 0; i < data.size(); ++i) {
        frame[n++] = AddOffset(data.data()[i]);
    }
    frame[n] = Checksum(frame, n);
    ++n;
    frame[n++] = kEndByte;

    p.nFrameLen = static_cast<int32_t>(n);
    return 1;
}

}  // namespace dlt645
