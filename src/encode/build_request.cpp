// The frame builder: 68 A0..A5 68 C L DATA CS 16. The address goes lowest
// byte first, every data byte carries +0x33, and the sum runs from the first
// 0x68 to the last data byte as sent. The address and the data field are
// checked and built first; the frame reaches cFrame only when nothing can
// refuse it any more. A read's frame has fixed places and is written in place.
#include <cstdint>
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

// The value of a hexadecimal digit (either case) as the high and as the low
// half of a byte; kNotHex, above any byte, for every other character.
constexpr uint16_t kNotHex = 0x100;
struct AddressNibbleTable {
    uint16_t high[256];
    uint16_t low[256];
    constexpr AddressNibbleTable() : high(), low() {
        for (int c = 0; c < 256; ++c) {
            const uint8_t value = kHexDigits.value[c];
            high[c] = value == 0xFF ? kNotHex : static_cast<uint16_t>(value << 4);
            low[c] = value == 0xFF ? kNotHex : value;
        }
    }
};
inline constexpr AddressNibbleTable kAddressNibbles{};

// Digit pair `pair` of the text (0: A5, the first two characters) as a byte,
// or a value from kNotHex up when either character is no digit.
DLT645_ALWAYS_INLINE uint32_t AddressPair(const char *text, size_t pair) noexcept {
    return kAddressNibbles.high[static_cast<unsigned char>(text[2 * pair])] |
           kAddressNibbles.low[static_cast<unsigned char>(text[2 * pair + 1])];
}

// The six address bytes as one word, A0 lowest: the order they go out in.
using AddressWord = uint64_t;

// The usual address, 12 hexadecimal digits and a NUL, pair by pair: the
// first pair is A5, the top byte of the word. False, with the word
// unspecified, for any other text (a NUL among the twelve is no digit either).
bool TwelveDigitAddress(const PROTOCOL_PARAM &record, AddressWord &out) noexcept {
    static_assert(kAddressBytes == 6, "six pairs, A5 first in the text");
    if (record.cAddress[kAddressDigits] != '\0') return false;
    const char *const text = record.cAddress;
    const uint32_t a5 = AddressPair(text, 0);
    const uint32_t a4 = AddressPair(text, 1);
    const uint32_t a3 = AddressPair(text, 2);
    const uint32_t a2 = AddressPair(text, 3);
    const uint32_t a1 = AddressPair(text, 4);
    const uint32_t a0 = AddressPair(text, 5);
    if ((a0 | a1 | a2 | a3 | a4 | a5) >= kNotHex) return false;
    out = AddressWord{a0} | AddressWord{a1} << 8 | AddressWord{a2} << 16 | AddressWord{a3} << 24 |
          AddressWord{a4} << 32 | AddressWord{a5} << 40;
    return true;
}

// Address field from any other cAddress: "0" put in front up to 12 digits,
// lowest pair first on the wire ("1" -> 01 00 00 00 00 00).
DLT645_NOINLINE Status PaddedAddress(const PROTOCOL_PARAM &record, AddressWord &out) noexcept {
    const std::string_view address = FieldText(record.cAddress);
    if (address.empty() || address.size() > kAddressDigits || !IsHexText(address)) {
        return Refusal(Text::kAddressNotHex);
    }
    char digits[kAddressDigits];
    PadText(address, kAddressDigits, '0', true, digits);
    uint8_t bytes[8] = {};  // the six address bytes, then two zero bytes
    CMeterProtocol::HexTextToBytes(std::string_view(digits, kAddressDigits), kAddressBytes, bytes);
    out = LoadLittle64(bytes);
    return kOk;
}

// A read: 68 A0..A5 68 C 02 DI0 DI1 CS 16, fourteen bytes at fixed places,
// the first twelve as two words, summed as words.
constexpr size_t kIdentifierFrame = kFrameOverhead + 2;

size_t WriteIdentifierFrame(const PROTOCOL_PARAM &record, AddressWord address, uint8_t control,
                            uint8_t *frame) noexcept {
    const Identifier id = RequestIdentifier(record);
    const uint64_t head = kStartByte | address << 8 | uint64_t{kStartByte} << 56;  // 68 A0..A5 68
    const uint32_t tail = control | uint32_t{2} << 8 | uint32_t{AddOffset(id.di0)} << 16 |
                          uint32_t{AddOffset(id.di1)} << 24;  // C L DI0 DI1
    StoreLittle64(head, frame);
    StoreLittle32(tail, frame + 8);
    frame[12] = FoldLanes(ByteLanes(head) + ByteLanes(tail));
    frame[13] = kEndByte;
    return kIdentifierFrame;
}

// Any other command: its data field built first, then the frame around it;
// 0 when the field is refused, the reason written. Out of line, so that a
// read does not set up the data field's buffer.
DLT645_NOINLINE size_t WriteBuiltFrame(PROTOCOL_PARAM &p, AddressWord address,
                                       const CommandRow &command, uint8_t *frame) noexcept {
    DataField data;
    Status status = command.data_field(p, data);
    if (!status.refused && data.overflowed()) status = Refusal(Text::kFrameTooLong);
    if (status.refused) {
        WriteRefusal(p, kCodecRefused, status);
        return 0;
    }

    // At most 4 + 255 bytes of the 2048 of cFrame: the data field holds at
    // most 243 bytes.
    size_t n = 0;
    frame[n++] = kStartByte;
    if (command.broadcast) {
        std::memset(frame + n, kBroadcastAddressByte, kAddressBytes);
    } else {
        uint8_t bytes[8];
        StoreLittle64(address, bytes);
        std::memcpy(frame + n, bytes, kAddressBytes);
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
    return n;
}

}  // namespace

int CMeterProtocol::BuildRequestAt(PROTOCOL_PARAM *record, size_t offset) noexcept {
    if (record == nullptr || offset > kWakeUpBytes) return 0;
    PROTOCOL_PARAM &p = *record;

    AddressWord address = 0;
    if (!TwelveDigitAddress(p, address)) {
        if (const Status s = PaddedAddress(p, address); s.refused) {
            return WriteRefusal(p, kCodecRefused, s);
        }
    }

    const CommandRow &command = FindCommand(p.byFunction);
    uint8_t *const frame = p.cFrame + offset;
    const size_t n = command.form == DataForm::kIdentifier
                         ? WriteIdentifierFrame(p, address, command.control, frame)
                         : WriteBuiltFrame(p, address, command, frame);
    if (n == 0) return 0;
    p.nFrameLen = static_cast<int32_t>(n);
    return 1;
}

}  // namespace dlt645
