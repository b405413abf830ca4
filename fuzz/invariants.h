// What every call must leave in a record, whatever bytes it was given: the
// checks both harnesses run after Param2Protocol and Protocol2Param. A broken
// check prints what broke and aborts, so that libFuzzer keeps the input.
#ifndef DLT645_FUZZ_INVARIANTS_H
#define DLT645_FUZZ_INVARIANTS_H

#include <dlt645/dlt645.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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

// The fields a check compares with their state after the call.
struct Snapshot {
    std::vector<uint8_t> address, password, message;
    std::vector<std::string> strings;
    std::vector<uint32_t> dwords;
    int32_t err_code = 0;
};
Snapshot Take(const PROTOCOL_PARAM &p);

// The checks want the reserved regions filled by dlt645test::FillReserved
// (frames/regions.h) before the call.

// After Param2Protocol: reserved regions, texts, nFrameLen, the refusal
// fields, and on success a well-formed request frame behind FE FE FE FE.
void CheckRequest(const Snapshot &before, const PROTOCOL_PARAM &after, int result);

// After Protocol2Param: reserved regions, texts, array elements, nFrameLen and
// the refusal fields.
void CheckReply(const Snapshot &before, const PROTOCOL_PARAM &after, int result);

// Two decodings of the same reply on records that were equal before the call
// leave equal records: every byte outside the arrays, and the arrays'
// elements.
void CheckSameOutcome(const PROTOCOL_PARAM &a, int result_a, const PROTOCOL_PARAM &b,
                      int result_b);

}  // namespace dlt645fuzz

#endif  // DLT645_FUZZ_INVARIANTS_H
