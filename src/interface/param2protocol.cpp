// The request entry: checks the record, maps (wDataId, byReadFlag, nAltDataId,
// nValue) to the control code and the identifier sent, has the frame builder
// write the frame and puts the four FE wake-up bytes in front of it.
#include <cstdint>
#include <cstring>
#include <iterator>

#include "frame.h"
#include "interface/request_rows.h"
#include "meter_protocol.h"
#include "record_text.h"
#include "refusal.h"

namespace dlt645 {
namespace {

constexpr char kDefaultAddress[] = "AAAAAAAAAAAA";

uint16_t Low16(int32_t value) noexcept {
    return static_cast<uint16_t>(static_cast<uint32_t>(value) & 0xFFFF);
}

uint16_t RequestedId(const PROTOCOL_PARAM &p) noexcept {
    return p.wDataId == kAlternateId ? Low16(p.nAltDataId) : p.wDataId;
}

// An address text is usable with 1 to 12 characters; 32 bytes without a NUL
// count as over-long.
bool AddressFits(const PROTOCOL_PARAM &p) noexcept {
    // A NUL at position 12 leaves at most 12 characters before it.
    if (p.cAddress[kAddressDigits] == '\0' && p.cAddress[0] != '\0') return true;
    const std::string_view address = FieldText(p.cAddress);
    return !address.empty() && address.size() <= kAddressDigits;
}

void SetDefaultAddress(PROTOCOL_PARAM &p) noexcept {
    std::memcpy(p.cAddress, kDefaultAddress, sizeof kDefaultAddress);
}

// The whole-block energy reads all read 9x1F.
constexpr bool MayBeBlockEnergyRead(uint16_t id) noexcept { return (id & 0xF0FF) == 0x901F; }

bool IsBlockEnergyRead(uint16_t id) noexcept {
    if (!MayBeBlockEnergyRead(id)) return false;
    for (const uint16_t block : kBlockEnergyReads) {
        if (block == id) return true;
    }
    return false;
}

constexpr bool PretestsCoverTheirRows() {
    for (const uint16_t block : kBlockEnergyReads) {
        if (!MayBeBlockEnergyRead(block)) return false;
    }
    for (const ReadAnyRow &row : kReadAny) {
        if ((row.id & 0x0FFF) != 0) return false;
    }
    return true;
}
static_assert(PretestsCoverTheirRows(), "the pretests cover every row");

// Every refusal leaves nFrameLen 0, so a host that ignores the result sends nothing.
int RefuseRequest(PROTOCOL_PARAM &p, int32_t code, Status status) noexcept {
    p.nFrameLen = 0;
    return WriteRefusal(p, code, status);
}

// Read family: control code 1, or the code of the read row of the identifier;
// false when the record is refused, the refusal written.
bool MapRead(PROTOCOL_PARAM &p, uint16_t &sent) noexcept {
    p.byFunction = kReadData;
    // The read-any identifiers all read x000.
    for (const ReadAnyRow &row : kReadAny) {
        if ((sent & 0x0FFF) != 0) break;
        if (sent != row.id) continue;
        const uint16_t item = Low16(p.nValue);
        if ((item >> 12) != (row.id >> 12)) {
            RefuseRequest(p, kEntryRefused, Refusal(row.mismatch, item));
            return false;
        }
        sent = item;
        return true;
    }
    if (sent == kReadAddressId) {
        SetDefaultAddress(p);
        p.wDataId = kReadAddressSent;
        sent = kReadAddressSent;
    }
    for (const ReadRow &row : kReads) {
        if (sent >= row.first && sent <= row.last) p.byFunction = row.control;
    }
    return true;
}

// Write family: control code 4 with a class-C identifier unless a row says otherwise.
void MapWrite(PROTOCOL_PARAM &p, uint16_t &sent) noexcept {
    const WriteSent write = MapWriteId(sent);
    p.byFunction = write.control;
    sent = write.sent;
}


}  // namespace
}  // namespace dlt645

extern "C" int DLT645_CALL Param2Protocol(PROTOCOL_PARAM *record) {
    using namespace dlt645;
    if (record == nullptr) return 0;
    PROTOCOL_PARAM &p = *record;

    // Write meter address goes to the broadcast address: with no usable new
    // address every meter on the line would take AAAAAAAAAAAA.
    const bool address_fits = AddressFits(p);
    if (p.byReadFlag == 0 && RequestedId(p) == kWriteAddressId && !address_fits) {
        return RefuseRequest(p, kEntryRefused, Refusal(Text::kWriteAddressInvalid));
    }
    if (!address_fits) SetDefaultAddress(p);

    if (IsBlockEnergyRead(p.wDataId) && p.nAltDataId != p.wDataId) {
        return RefuseRequest(p, kEntryRefused, Refusal(Text::kBlockEnergyUnconfirmed));
    }
    if (p.wDataId == kAlternateId) p.wDataId = Low16(p.nAltDataId);

    p.byDirection = 0;
    uint16_t sent = p.wDataId;
    if (p.byReadFlag != 0) {
        if (!MapRead(p, sent)) return 0;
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
