// The frame builder: 68 A0..A5 68 C L DATA CS 16. The address goes lowest
// byte first, every data byte carries +0x33, and the sum runs from the first
// 0x68 to the last data byte as sent. The frame is built in a local buffer and
// reaches cFrame only when it is complete.
#include <cstring>
#include <iterator>

#include "encode/encode.h"
#include "meter_protocol.h"
#include "record_text.h"
#include "refusal.h"

namespace dlt645 {
namespace {

constexpr uint8_t kBroadcastAddress = 0x99;  // six bytes 99 for every meter

struct CommandRow {
    uint8_t control;
    bool broadcast;  // address field 99 99 99 99 99 99
    Status (*data_field)(PROTOCOL_PARAM &, DataField &) noexcept;
};

// The control codes the request entry selects.
constexpr CommandRow kCommands[] = {
    {0x01, false, IdentifierField},      // read data
    {0x04, false, WriteField},           // write data
    {0x08, true, BroadcastTimeField},    // broadcast time
    {0x09, false, IdentifierField},      // read data, classes 0xE0 to 0xE2
    {0x0A, true, NewAddressField},       // write meter address
    {0x0C, false, RateField},            // change communication rate
    {0x0F, false, PasswordChangeField},  // change password
    {0x10, false, PasswordOnlyField},    // clear maximum demand
    {0x15, false, PasswordOnlyField},    // extension command
    {0x16, false, PasswordOnlyField},    // extension command
};

// The request entry selects only the codes above; any other code gets the
// identifier-only data field of a read.
const CommandRow &FindCommand(uint8_t control) noexcept {
    for (const CommandRow &row : kCommands) {
        if (row.control == control) return row;
    }
    return kCommands[0];
}

// Address field from cAddress: "0" put in front up to 12 digits, lowest pair
// first on the wire ("1" -> 01 00 00 00 00 00).
Status AddressBytes(const PROTOCOL_PARAM &record, uint8_t out[kAddressBytes]) noexcept {
    const std::string_view address = FieldText(record.cAddress);
    if (address.empty() || address.size() > kAddressDigits || !IsHexText(address)) {
        return Refused(Text::kAddressNotHex);
    }
    char digits[kAddressDigits];
    PadText(address, kAddressDigits, '0', true, digits);
    CMeterProtocol::HexTextToBytes(std::string_view(digits, kAddressDigits), kAddressBytes, out);
    return kOk;
}

uint8_t Checksum(const uint8_t *bytes, size_t count) noexcept {
    uint32_t sum = 0;
    for (size_t i = 0; i < count; ++i) sum += bytes[i];
    return static_cast<uint8_t>(sum & 0xFF);
}

}  // namespace

int CMeterProtocol::BuildRequestAt(PROTOCOL_PARAM *record, size_t offset) noexcept {
    if (record == nullptr || offset > kWakeUpBytes) return 0;
    PROTOCOL_PARAM &p = *record;

    uint8_t address[kAddressBytes];
    if (const Status s = AddressBytes(p, address); s.refused) return Refuse(p, kCodecRefused, s);

    const CommandRow &command = FindCommand(p.byFunction);
    DataField data;
    if (const Status s = command.data_field(p, data); s.refused) {
        return Refuse(p, kCodecRefused, s);
    }
    if (data.overflowed()) return Refuse(p, kCodecRefused, Refused(Text::kFrameTooLong));

    // At most 4 + 259 bytes of the 2048 of cFrame.
    uint8_t *const frame = p.cFrame + offset;
    size_t n = 0;
    frame[n++] = kStartByte;
    for (size_t i = 0; i < kAddressBytes; ++i) {
        frame[n++] = command.broadcast ? kBroadcastAddress : address[i];
    }
    frame[n++] = kStartByte;
    frame[n++] = command.control;  // a request has D7..D5 clear
    frame[n++] = static_cast<uint8_t>(data.size());
    for (size_t i = 0; i < data.size(); ++i) {
        frame[n++] = static_cast<uint8_t>(data.data()[i] + kDataOffset);
    }
    frame[n] = Checksum(frame, n);
    ++n;
    frame[n++] = kEndByte;

    p.nFrameLen = static_cast<int32_t>(n);
    return 1;
}

}  // namespace dlt645
