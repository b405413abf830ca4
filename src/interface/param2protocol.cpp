// The request entry: checks the record, maps (wDataId, byReadFlag, nAltDataId,
// nValue) to the control code and the identifier sent, has the frame builder
// write the frame and puts the four FE wake-up bytes in front of it.
#include <cstdint>
#include <cstring>
#include <iterator>

#include "frame.h"
#include "meter_protocol.h"
#include "record_text.h"
#include "refusal.h"

namespace dlt645 {
namespace {

constexpr char kDefaultAddress[] = "AAAAAAAAAAAA";
constexpr uint16_t kAlternateId = 0xFE00;    // the identifier is in nAltDataId
constexpr uint16_t kWriteAddressId = 0xFC0A;  // write meter address (broadcast)
constexpr uint16_t kReadAddressId = 0xFC0D;   // read meter address: read C011 from AAAAAAAAAAAA
constexpr uint16_t kReadAddressSent = 0xC011;

// Whole-block energy reads, which a host confirms with nAltDataId = wDataId.
constexpr uint16_t kBlockEnergyReads[] = {0x901F, 0x911F, 0x921F, 0x941F, 0x961F, 0x981F, 0x9A1F};

// Read any item of a class: the item is the low 16 bits of nValue and must be
// of the same class.
struct ReadAnyRow {
    uint16_t id;
    Text mismatch;
};
constexpr ReadAnyRow kReadAny[] = {
    {0x9000, Text::kReadAnyEnergyClass},      // any energy item
    {0xA000, Text::kReadAnyDemandClass},      // any maximum-demand item
    {0xB000, Text::kReadAnyDemandTimeClass},  // any maximum-demand time item
};

// The write family: identifiers with their own control code or identifier;
// every other write goes out as control code 4 with a class-C identifier.
struct WriteRow {
    uint16_t id;
    uint8_t control;
    uint16_t sent;
};
// clang-format off
constexpr WriteRow kWrites[] = {
    {0xF634, 0x04, 0xB634},  // the high digit replaced by B
    {0xF635, 0x04, 0xB635},
    {0xFC08, 0x08, 0xFC08},  // broadcast time
    {0xFC0A, 0x0A, 0xFC0A},  // write meter address
    {0xFC0C, 0x0C, 0xFC0C},  // change communication rate
    {0xFC0F, 0x0F, 0xFC0F},  // change password
    {0xFC10, 0x10, 0xFC10},  // clear maximum demand
    {0xFE15, 0x15, 0xFE15},  // extension commands
    {0xFE16, 0x16, 0xFE16},
    {0xFE00, 0x04, 0xFE00},  // only when nAltDataId itself holds FE00
};
// clang-format on

// The read family: control code 1 unless a row gives the identifier sent
// another one.
struct ReadRow {
    uint16_t first, last;  // the identifier sent, both ends included
    uint8_t control;
};
constexpr ReadRow kReads[] = {
    {0xE000, 0xE2FF, kReadExtension},  // the extension read of the classes E0 to E2
};

uint16_t Low16(int32_t value) noexcept {
    return static_cast<uint16_t>(static_cast<uint32_t>(value) & 0xFFFF);
}

uint16_t RequestedId(const PROTOCOL_PARAM &p) noexcept {
    return p.wDataId == kAlternateId ? Low16(p.nAltDataId) : p.wDataId;
}

// An address text is usable with 1 to 12 characters; 32 bytes without a NUL
// count as over-long.
bool AddressFits(const PROTOCOL_PARAM &p) noexcept {
    const std::string_view address = FieldText(p.cAddress);
    return !address.empty() && address.size() <= kAddressDigits;
}

void SetDefaultAddress(PROTOCOL_PARAM &p) noexcept {
    std::memcpy(p.cAddress, kDefaultAddress, sizeof kDefaultAddress);
}

bool IsBlockEnergyRead(uint16_t id) noexcept {
    for (const uint16_t block : kBlockEnergyReads) {
        if (block == id) return true;
    }
    return false;
}

// Read family: control code 1, or the code of the read row of the identifier.
Status MapRead(PROTOCOL_PARAM &p, uint16_t &sent) noexcept {
    p.byFunction = kReadData;
    for (const ReadAnyRow &row : kReadAny) {
        if (sent != row.id) continue;
        const uint16_t item = Low16(p.nValue);
        if ((item >> 12) != (row.id >> 12)) return Refusal(row.mismatch, item);
        sent = item;
        return kOk;
    }
    if (sent == kReadAddressId) {
        SetDefaultAddress(p);
        p.wDataId = kReadAddressSent;
        sent = kReadAddressSent;
    }
    for (const ReadRow &row : kReads) {
        if (sent >= row.first && sent <= row.last) p.byFunction = row.control;
    }
    return kOk;
}

// Write family: control code 4 with a class-C identifier unless a row says otherwise.
void MapWrite(PROTOCOL_PARAM &p, uint16_t &sent) noexcept {
    for (const WriteRow &row : kWrites) {
        if (sent == row.id) {
            p.byFunction = row.control;
            sent = row.sent;
            return;
        }
    }
    p.byFunction = kWriteData;
    sent = static_cast<uint16_t>((sent & 0x0FFF) | 0xC000);
}

// Every refusal leaves nFrameLen 0, so a host that ignores the result sends nothing.
int RefuseRequest(PROTOCOL_PARAM &p, int32_t code, const Status &status) noexcept {
    p.nFrameLen = 0;
    return WriteRefusal(p, code, status);
}

}  // namespace
}  // namespace dlt645

extern "C" int DLT645_CALL Param2Protocol(PROTOCOL_PARAM *record) {
    using namespace dlt645;
    if (record == nullptr) return 0;
    PROTOCOL_PARAM &p = *record;

    // Write meter address goes to the broadcast address: with no usable new
    // address every meter on the line would take AAAAAAAAAAAA.
    if (p.byReadFlag == 0 && RequestedId(p) == kWriteAddressId && !AddressFits(p)) {
        return RefuseRequest(p, kEntryRefused, Refusal(Text::kWriteAddressInvalid));
    }
    if (!AddressFits(p)) SetDefaultAddress(p);

    if (IsBlockEnergyRead(p.wDataId) && p.nAltDataId != p.wDataId) {
        return RefuseRequest(p, kEntryRefused, Refusal(Text::kBlockEnergyUnconfirmed));
    }
    if (p.wDataId == kAlternateId) p.wDataId = Low16(p.nAltDataId);

    p.byDirection = 0;
    uint16_t sent = p.wDataId;
    if (p.byReadFlag != 0) {
        if (const Status s = MapRead(p, sent); s.refused) return RefuseRequest(p, kEntryRefused, s);
    } else {
        MapWrite(p, sent);
    }
    SplitIdentifier(p, sent);

    // The frame is built four bytes on, behind the wake-up bytes.
    if (CMeterProtocol::BuildRequestAt(&p, kWakeUpBytes) != 1) {
        p.nFrameLen = 0;
        return 0;
    }
    std::memset(p.cFrame, kWakeUpByte, kWakeUpBytes);
    p.nFrameLen += static_cast<int32_t>(kWakeUpBytes);
    return 1;
}
