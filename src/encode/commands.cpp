// Data fields of the fixed-form commands: broadcast time, write meter address,
// change of communication rate, change of password and the password-only
// commands (clear maximum demand, 0x15, 0x16). The reads' DI0 DI1 the frame
// builder writes itself.
#include <iterator>

#include "encode/encode.h"
#include "meter_protocol.h"
#include "rate_codes.h"
#include "record_text.h"

namespace dlt645 {
namespace {

constexpr size_t kPasswordDigits = 8;       // level and password, 4 bytes
constexpr size_t kPasswordPairDigits = 16;  // old and new for a password change

void PutHexText(std::string_view text, size_t n, DataField &out) noexcept {
    uint8_t bytes[kAddressBytes];
    CMeterProtocol::HexTextToBytes(text, n, bytes);
    out.Put(bytes, n);
}

}  // namespace

void PasswordBytes(std::string_view password, uint8_t out[4]) noexcept {
    const std::string_view first = password.substr(0, kPasswordDigits);
    char digits[kPasswordDigits];
    PadText(first, kPasswordDigits, '0', false, digits);
    CMeterProtocol::HexTextToBytes(std::string_view(digits, kPasswordDigits), 4, out);
}

// Second, minute, hour, day, month, year, each reduced by its signed remainder
// (a two-digit year from nYear % 100).
Status BroadcastTimeField(PROTOCOL_PARAM &record, DataField &out) noexcept {
    out.Put(CMeterProtocol::ToBcd(record.nSecond % 60));
    out.Put(CMeterProtocol::ToBcd(record.nMinute % 60));
    out.Put(CMeterProtocol::ToBcd(record.nHour % 24));
    out.Put(CMeterProtocol::ToBcd(record.nDay % 32));
    out.Put(CMeterProtocol::ToBcd(record.nMonth % 13));
    out.Put(CMeterProtocol::ToBcd(record.nYear % 100));
    return kOk;
}

// The new address is cAddress with "A" put in front up to 12 digits, so a
// short address ends in AA bytes at its high end ("1234" -> 34 12 AA AA AA AA).
Status NewAddressField(PROTOCOL_PARAM &record, DataField &out) noexcept {
    const std::string_view address = FieldText(record.cAddress);
    char digits[kAddressDigits];
    PadText(address, kAddressDigits, 'A', true, digits);
    PutHexText(std::string_view(digits, kAddressDigits), kAddressBytes, out);
    return kOk;
}

Status RateField(PROTOCOL_PARAM &record, DataField &out) noexcept {
    for (const RateCode &rate : kRateCodes) {
        if (rate.bits_per_second == record.nValue) {
            out.Put(rate.code);
            return kOk;
        }
    }
    return Refusal(Text::kUnknownRate);
}

// Characters 1-8 and 9-16 of cPassword, each group lowest pair first.
Status PasswordChangeField(PROTOCOL_PARAM &record, DataField &out) noexcept {
    const std::string_view password = FieldText(record.cPassword);
    if (password.size() < kPasswordPairDigits) return Refusal(Text::kPasswordTooShort);
    if (!IsHexText(password)) return Refusal(Text::kPasswordNotHex);
    PutHexText(password.substr(0, kPasswordDigits), 4, out);
    PutHexText(password.substr(kPasswordDigits, kPasswordDigits), 4, out);
    return kOk;
}

// An empty password is sent as eight "0" digits here.
Status PasswordOnlyField(PROTOCOL_PARAM &record, DataField &out) noexcept {
    const std::string_view password = FieldText(record.cPassword);
    if (!IsHexText(password)) return Refusal(Text::kPasswordNotHex);
    uint8_t bytes[4];
    PasswordBytes(password, bytes);
    out.Put(bytes, 4);
    return kOk;
}

}  // namespace dlt645
