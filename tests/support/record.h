// A guarded run of Param2Protocol for the request tests.
//
// Every run starts from a value-initialised record on the heap filled from
// one row's Request (frames/request.h): its request fields, the reserved
// regions, all of cFrame and the bytes after the NUL of cAddress, cPassword
// and cMessage hold guard bytes. After the call the guard checks that the
// reserved regions and every field the request entry never writes still hold
// what they held: an AddressSanitizer build cannot see one record field
// overrunning the next.
#ifndef DLT645_TESTS_SUPPORT_RECORD_H
#define DLT645_TESTS_SUPPORT_RECORD_H

#include <gtest/gtest.h>

#include <dlt645/dlt645.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "frames/fields.h"
#include "frames/regions.h"
#include "frames/request.h"

namespace dlt645test {

// One record, filled from a Request, run once through Param2Protocol.
class GuardedRecord {
public:
    explicit GuardedRecord(const Request &request);
    GuardedRecord(const GuardedRecord &) = delete;
    GuardedRecord &operator=(const GuardedRecord &) = delete;

    // Runs Param2Protocol (once; later calls give the first result).
    int Call();

    // Result 1, nFrameLen and every byte of the frame, wake-up bytes included;
    // then the guard for a built request (see record.cpp).
    void ExpectFrame(const std::string &hex);
    // Result 0, nErrCode, cMessage as the GBK form of utf8_message with its
    // NUL inside the field, nFrameLen 0; then the guard for a refusal.
    void ExpectRefusal(int32_t code, const std::string &utf8_message);

    PROTOCOL_PARAM &operator*() { return *record_; }
    PROTOCOL_PARAM *operator->() { return record_.get(); }
    // The record as it was just before the call.
    const std::vector<uint8_t> &before() const { return before_; }

private:
    void ExpectGuardHolds(bool built);

    Request request_;
    std::unique_ptr<PROTOCOL_PARAM> record_;
    std::vector<uint8_t> before_;
    std::vector<std::string> strings_before_;
    std::vector<uint32_t> dwords_before_;
    bool called_ = false;
    int result_ = -1;
};

void ExpectFrame(const Request &request, const std::string &hex);
void ExpectRefusal(const Request &request, int32_t code, const std::string &utf8_message);

// Table rows for TEST_P.
struct FrameCase {
    std::string name;
    Request request;
    std::string frame;
};
struct RefusalCase {
    std::string name;
    Request request;
    int32_t code;
    std::string message;  // UTF-8
};
inline void PrintTo(const FrameCase &c, std::ostream *os) { *os << c.name; }
inline void PrintTo(const RefusalCase &c, std::ostream *os) { *os << c.name; }

// The two table tests of the request files, instantiated there with their
// rows: RequestFrame runs ExpectFrame, RequestRefusal ExpectRefusal.
class RequestFrame : public testing::TestWithParam<FrameCase> {};
class RequestRefusal : public testing::TestWithParam<RefusalCase> {};

// A preset for passwords of 16 characters: nErrCode, which follows cPassword,
// holds "ZZZZ", so a password read past its 16 bytes meets non-hexadecimal
// characters.
inline void BusyErrCode(PROTOCOL_PARAM &p) { p.nErrCode = 0x5A5A5A5A; }

struct CaseName {
    template <class Case>
    std::string operator()(const testing::TestParamInfo<Case> &info) const {
        return info.param.name;
    }
};

}  // namespace dlt645test

#endif  // DLT645_TESTS_SUPPORT_RECORD_H
