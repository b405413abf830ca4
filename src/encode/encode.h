// Pieces of the frame builder: the data field under construction and the
// builders of each command's data field. Internal to src/encode/.
#ifndef DLT645_ENCODE_ENCODE_H
#define DLT645_ENCODE_ENCODE_H

#include <dlt645/dlt645.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "frame.h"
#include "meter_protocol.h"
#include "refusal.h"

namespace dlt645 {

// A request's data field before +0x33, bounded to the largest one a frame can
// carry. A byte that does not fit is not stored and marks the field as
// overflowed, which the frame builder refuses; payloads check their length
// before they write, so this is the second line, not the first.
class DataField {
public:
    void Put(uint8_t byte) noexcept {
        if (size_ < kMaxRequestData) {
            bytes_[size_++] = byte;
        } else {
            overflowed_ = true;
        }
    }
    void Put(const uint8_t *bytes, size_t count) noexcept {
        for (size_t i = 0; i < count; ++i) Put(bytes[i]);
    }
    void Append(const DataField &other) noexcept { Put(other.bytes_, other.size_); }
    size_t size() const noexcept { return size_; }
    bool overflowed() const noexcept { return overflowed_; }
    const uint8_t *data() const noexcept { return bytes_; }

private:
    uint8_t bytes_[kMaxRequestData];  // bytes_[0 .. size_) are written
    size_t size_ = 0;
    bool overflowed_ = false;
};

// The identifier of a request, from the five DI fields (never from wDataId).
struct Identifier {
    uint8_t di1;
    uint8_t di0;
};

inline Identifier RequestIdentifier(const PROTOCOL_PARAM &record) noexcept {
    return Identifier{Di1Of(record), Di0Of(record)};
}

// The payload tables list class C3 once for both C3 and CB.
constexpr uint8_t TableClass(uint8_t di1) noexcept { return di1 == 0xCB ? 0xC3 : di1; }

// A table row covers DI0 from first to last (inclusive) in steps of step.
constexpr bool CoversDi0(uint8_t di0, uint8_t first, uint8_t last, uint8_t step) noexcept {
    return di0 >= first && di0 <= last && (di0 - first) % step == 0;
}

// Data fields of the fixed-form commands.
Status BroadcastTimeField(PROTOCOL_PARAM &record, DataField &out) noexcept;
Status NewAddressField(PROTOCOL_PARAM &record, DataField &out) noexcept;
Status RateField(PROTOCOL_PARAM &record, DataField &out) noexcept;
Status PasswordChangeField(PROTOCOL_PARAM &record, DataField &out) noexcept;
Status PasswordOnlyField(PROTOCOL_PARAM &record, DataField &out) noexcept;

// Data field of a write (control code 4): identifier, password, payload.
Status WriteField(PROTOCOL_PARAM &record, DataField &out) noexcept;

// The four password bytes of a write or a password-only command: the first
// eight characters, "0" added at the end of a shorter text.
void PasswordBytes(std::string_view password, uint8_t out[4]) noexcept;

// Payloads of the block writes (DI0 ending in F), one per block row of the
// payload table. Each tests the element count before it reads an element.
using BlockPayload = Status (*)(PROTOCOL_PARAM &, Identifier, DataField &) noexcept;
Status DateTimePayload(PROTOCOL_PARAM &record, Identifier id, DataField &out) noexcept;
Status IdentityPayload(PROTOCOL_PARAM &record, Identifier id, DataField &out) noexcept;
Status SettingsPayload(PROTOCOL_PARAM &record, Identifier id, DataField &out) noexcept;
Status PulsePayload(PROTOCOL_PARAM &record, Identifier id, DataField &out) noexcept;
Status CountsPayload(PROTOCOL_PARAM &record, Identifier id, DataField &out) noexcept;
Status TimeGroupsPayload(PROTOCOL_PARAM &record, Identifier id, DataField &out) noexcept;
Status HolidayGroupsPayload(PROTOCOL_PARAM &record, Identifier id, DataField &out) noexcept;

// Payload bytes a write may carry: L + 12 <= 255 leaves 243 data bytes, six of
// them for the identifier and the password.
constexpr size_t kMaxPayload = kMaxRequestData - 6;

}  // namespace dlt645

#endif  // DLT645_ENCODE_ENCODE_H
