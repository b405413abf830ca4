// The request entry's identifier rows: the special identifiers of the write
// family and their control codes, the read rows, the whole-block energy reads
// and the read-any identifiers. Internal; the entry maps by them, the tool
// and the catalogue read them.
#ifndef DLT645_INTERFACE_REQUEST_ROWS_H
#define DLT645_INTERFACE_REQUEST_ROWS_H

#include <cstdint>

#include "frame.h"
#include "texts.h"

namespace dlt645 {

// The special identifiers a host puts into wDataId.
constexpr uint16_t kBroadcastTimeId = 0xFC08;   // broadcast time (byReadFlag 0)
constexpr uint16_t kWriteAddressId = 0xFC0A;    // write meter address (broadcast)
constexpr uint16_t kChangeRateId = 0xFC0C;      // change communication rate
constexpr uint16_t kReadAddressId = 0xFC0D;     // read meter address: read C011 from AAAAAAAAAAAA
constexpr uint16_t kChangePasswordId = 0xFC0F;  // change password
constexpr uint16_t kClearDemandId = 0xFC10;     // clear maximum demand
constexpr uint16_t kAlternateId = 0xFE00;       // the identifier is in nAltDataId
constexpr uint16_t kReadAddressSent = 0xC011;

// Whole-block energy reads, which a host confirms with nAltDataId = wDataId.
inline constexpr uint16_t kBlockEnergyReads[] = {0x901F, 0x911F, 0x921F, 0x941F,
                                                 0x961F, 0x981F, 0x9A1F};

// Read any item of a class: the item is the low 16 bits of nValue and must be
// of the same class.
struct ReadAnyRow {
    uint16_t id;
    Text mismatch;
};
inline constexpr ReadAnyRow kReadAny[] = {
    {0x9000, Text::kReadAnyEnergyClass},      // any energy item
    {0xA000, Text::kReadAnyDemandClass},      // any maximum-demand item
    {0xB000, Text::kReadAnyDemandTimeClass},  // any maximum-demand time item
};

// The read family: control code 1 unless a row gives the identifier sent
// another one.
struct ReadRow {
    uint16_t first, last;  // the identifier sent, both ends included
    uint8_t control;
};
inline constexpr ReadRow kReads[] = {
    {0xE000, 0xE2FF, kReadExtension},  // the extension read of the classes E0 to E2
};

// The write family: identifiers with their own control code or identifier;
// every other write goes out as control code 4 with a class-C identifier.
struct WriteRow {
    uint16_t id;
    uint8_t control;
    uint16_t sent;
};
// clang-format off
inline constexpr WriteRow kWrites[] = {
    {0xF634,            kWriteData,      0xB634},  // the high digit replaced by B
    {0xF635,            kWriteData,      0xB635},
    {kBroadcastTimeId,  kBroadcastTime,  kBroadcastTimeId},
    {kWriteAddressId,   kWriteAddress,   kWriteAddressId},
    {kChangeRateId,     kChangeRate,     kChangeRateId},
    {kChangePasswordId, kChangePassword, kChangePasswordId},
    {kClearDemandId,    kClearDemand,    kClearDemandId},
    {0xFE15,            kExtension15,    0xFE15},  // extension commands
    {0xFE16,            kExtension16,    0xFE16},
    {kAlternateId,      kWriteData,      kAlternateId},  // only when nAltDataId itself holds FE00
};
// clang-format on

// The control code and the identifier sent for a write-family identifier.
struct WriteSent {
    uint8_t control;
    uint16_t sent;
};
constexpr WriteSent MapWriteId(uint16_t id) noexcept {
    for (const WriteRow &row : kWrites) {
        if (row.id == id) return WriteSent{row.control, row.sent};
    }
    return WriteSent{kWriteData, static_cast<uint16_t>((id & 0x0FFF) | 0xC000)};
}

}  // namespace dlt645

#endif  // DLT645_INTERFACE_REQUEST_ROWS_H
