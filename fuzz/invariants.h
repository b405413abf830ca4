// What every call must leave in a record, whatever bytes it was given: the
// checks both harnesses run after Param2Protocol and Protocol2Param. A broken
// check prints what broke and aborts, so that libFuzzer keeps the input.
#ifndef DLT645_FUZZ_INVARIANTS_H
#define DLT645_FUZZ_INVARIANTS_H

#include <dlt645/dlt645.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "frames/regions.h"

namespace dlt645fuzz {

// Reads the fuzz input from the front; past its end every read gives zeros,
// so that any input, the empty one included, fills a whole record.
class Input {
public:
    Input(const uint8_t *data, size_t size) : data_(data), size_(size) {}

    uint8_t U8();
    uint16_t U16BigEndian();  // as DI1 DI0 are written
    uint32_t U32();           // lowest byte first
    int32_t I32() { return static_cast<int32_t>(U32()); }
    // Up to count bytes, fewer when the input runs out.
    std::vector<uint8_t> Bytes(size_t count);
    std::vector<uint8_t> Rest() { return Bytes(size_ - pos_); }
    size_t Left() const { return size_ - pos_; }

private:
    const uint8_t *data_;
    size_t size_;
    size_t pos_ = 0;
};

// Prints the message and aborts.
[[noreturn]] void Fail(const std::string &what);

// A heap record whose arrays are freed with it.
struct RecordDeleter {
    void operator()(PROTOCOL_PARAM *p) const;
};
using RecordPtr = std::unique_ptr<PROTOCOL_PARAM, RecordDeleter>;
// Value-initialised: every byte zero (padding included), both arrays empty.
RecordPtr NewRecord();

// A record as it was just before a call: every byte of it, padding and the
// arrays' pointers included, and the elements of the two lists.
struct Snapshot {
    std::vector<uint8_t> bytes;
    std::vector<std::string> strings;
    std::vector<uint32_t> dwords;

    const uint8_t *At(size_t offset) const { return bytes.data() + offset; }
    template <typename T>
    T Get(size_t offset) const {
        T value;
        std::memcpy(&value, At(offset), sizeof value);
        return value;
    }
};
Snapshot Take(const PROTOCOL_PARAM &p);

// The fields of the record a call may write, by offset and size; the region
// type of the test frames (frames/regions.h).
using Region = dlt645test::Region;
using Regions = std::vector<Region>;

// The checks want the reserved regions filled by dlt645test::FillReserved
// (frames/regions.h) before the call.

// After Param2Protocol: result, reserved regions, every other byte the entry
// may not write in this outcome, the address and the texts, the refusal
// fields, and on success a request frame behind FE FE FE FE that parses back
// to the record's identifier, control code and address.
void CheckRequest(const Snapshot &before, const PROTOCOL_PARAM &after, int result);

// After Protocol2Param: result and outcome against the received bytes as the
// host counted them (success only for a whole frame with both start bytes and
// its sum inside the count), the identifier, family and control fields of an
// identified reply, the address and password texts, every byte the entry may
// not write in this outcome, the texts of the lists.
void CheckReply(const Snapshot &before, const PROTOCOL_PARAM &after, int result);

// Two decodings of replies whose counted bytes and count were equal, on
// records that differed in every other byte (cFrame after the count, every
// field the call does not read, the lists): each byte outside the lists, and
// the lists, either ends equal in both or kept its value in both.
void CheckSameOutcome(const Snapshot &before_a, const PROTOCOL_PARAM &a, int result_a,
                      const Snapshot &before_b, const PROTOCOL_PARAM &b, int result_b);

// --- Shared by the two checks (invariants.cpp) -----------------------------

void CheckResult(int result);
void CheckReserved(const PROTOCOL_PARAM &p);
void CheckFrameLen(const PROTOCOL_PARAM &p);
// The arrays' sizes within their capacities, no null element.
void CheckElements(const PROTOCOL_PARAM &p);
// Every byte outside the reserved regions and the allowed regions as it was.
void CheckOnlyWritten(const Snapshot &before, const PROTOCOL_PARAM &after, const Regions &allowed,
                      const char *outcome);
// A text field the call changed ends with a NUL inside the field.
void CheckWrittenText(const Snapshot &before, const PROTOCOL_PARAM &after, size_t offset,
                      size_t size, const char *name);
// Result 0: nErrCode one of the refusal codes, cMessage a non-empty text
// ending inside its 256 bytes.
void CheckRefusal(const PROTOCOL_PARAM &p);

// The lists of a record against a snapshot's or another record's, element by
// element, without copying them.
bool SameStrings(const PROTOCOL_PARAM &p, const std::vector<std::string> &strings);
bool SameStrings(const PROTOCOL_PARAM &a, const PROTOCOL_PARAM &b);
bool SameDwords(const PROTOCOL_PARAM &p, const std::vector<uint32_t> &dwords);
bool SameDwords(const PROTOCOL_PARAM &a, const PROTOCOL_PARAM &b);

bool HasNul(const char *field, size_t size);
std::string Hex(const uint8_t *bytes, size_t size);

}  // namespace dlt645fuzz

#endif  // DLT645_FUZZ_INVARIANTS_H
