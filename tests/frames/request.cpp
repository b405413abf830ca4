// Filling a record from its request fields, with the guard bytes around them.
#include "frames/request.h"

#include <cstddef>
#include <cstring>
#include <new>
#include <stdexcept>

#include "frames/regions.h"

namespace dlt645test {
namespace {

// Turns a Request into a filled record in three stages: the fields, the guard bytes, the presets.
// PutText writes no NUL itself, so GuardTail depends on the zeros of a value-initialised record to
// find where a text ends. Read and Write give ready-made builders to start from.
void PutText(char *field, size_t size, const std::string &text, const char *name) {
    if (text.size() > size) {
        throw std::invalid_argument(std::string(name) + " text longer than its field");
    }
    std::memcpy(field, text.data(), text.size());
}

// kGuardByte after the first NUL of a text field; a text that fills its field
// has no bytes after it.
void GuardTail(char *field, size_t size) {
    // For the text "1" in a 32-byte field the NUL is at 1, and the 30 bytes from 2 to 31 are
    // filled.
    const void *nul = std::memchr(field, 0, size);
    if (nul == nullptr) return;
    const size_t at = static_cast<size_t>(static_cast<const char *>(nul) - field);
    std::memset(field + at + 1, kGuardByte, size - at - 1);
}

}  // namespace

void Request::FillInto(PROTOCOL_PARAM &record) const {
    record.wDataId = data_id_;
    PutText(record.cAddress, sizeof record.cAddress, address_, "cAddress");
    PutText(record.cPassword, sizeof record.cPassword, password_, "cPassword");
    PutText(record.cMessage, sizeof record.cMessage, message_, "cMessage");
    record.nValue = value_;
    record.dValue = real_;
    record.nYear = year_;
    record.nMonth = month_;
    record.nDay = day_;
    record.nHour = hour_;
    record.nMinute = minute_;
    record.nSecond = second_;
    record.nWeek = week_;
    for (const std::string &text : strings_) {
        // A negative result is taken as a failed allocation; the throw leaves the record partly
        // filled.
        if (record.aString.Add(text) < 0) throw std::bad_alloc();
    }
    for (uint32_t value : dwords_) {
        if (record.aDWord.Add(value) < 0) throw std::bad_alloc();
    }
    record.byReadFlag = read_flag_;
    record.nAltDataId = alt_id_;

    FillReserved(record);
    std::memset(record.cFrame, kGuardByte, sizeof record.cFrame);
    // The guards must come after the texts: set earlier, they would remove the zeros that end
    // them.
    GuardTail(record.cAddress, sizeof record.cAddress);
    GuardTail(record.cPassword, sizeof record.cPassword);
    GuardTail(record.cMessage, sizeof record.cMessage);

    // Presets run in the order they were added, so a later one wins, and being last they can
    // overwrite fields, reserved regions and guard bytes.
    for (const auto &change : presets_) change(record);
}

Request Read(uint16_t data_id, std::string address) {
    // The chain ends in a reference to a temporary; returning by value copies the builder before
    // that temporary goes.
    return Request(data_id).Read().Address(std::move(address));
}

Request Write(uint16_t data_id) { return Request(data_id).Address("1").Password("12345678"); }

}  // namespace dlt645test
