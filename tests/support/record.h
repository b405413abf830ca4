// A record builder for request tests, and a guarded run of Param2Protocol.
//
// Every run starts from a value-initialised record on the heap, fills the
// request fields of one row, then fills the five reserved regions, all of
// cFrame and the bytes after the NUL of cAddress, cPassword and cMessage with
// 0xA5. After the call the guard checks that the reserved regions and every
// field the request entry never writes still hold what they held: an
// AddressSanitizer build cannot see one record field overrunning the next.
#ifndef DLT645_TESTS_SUPPORT_RECORD_H
#define DLT645_TESTS_SUPPORT_RECORD_H

#include <gtest/gtest.h>

#include <dlt645/dlt645.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace dlt645test {

inline constexpr int32_t kEntryRefused = -7;
inline constexpr int32_t kCodecRefused = -77;
inline constexpr uint8_t kGuardByte = 0xA5;

// The request fields of one row. Unset fields stay as value-initialisation
// left them (zero, empty texts, empty arrays); byReadFlag 0 is the write family.
class Request {
public:
    explicit Request(uint16_t data_id) : data_id_(data_id) {}

    Request &ReadFlag(uint8_t flag) {
        read_flag_ = flag;
        return *this;
    }
    Request &Read() { return ReadFlag(1); }
    // Texts are stored as given, up to their field's size: 32 bytes of
    // cAddress, 16 of cPassword or 256 of cMessage leave no NUL.
    Request &Address(std::string text) {
        address_ = std::move(text);
        return *this;
    }
    Request &Password(std::string text) {
        password_ = std::move(text);
        return *this;
    }
    Request &Message(std::string text) {
        message_ = std::move(text);
        return *this;
    }
    Request &Value(int32_t value) {
        value_ = value;
        return *this;
    }
    Request &Real(double value) {
        real_ = value;
        return *this;
    }
    Request &Date(int32_t year, int32_t month, int32_t day) {
        year_ = year;
        month_ = month;
        day_ = day;
        return *this;
    }
    Request &Time(int32_t hour, int32_t minute, int32_t second) {
        hour_ = hour;
        minute_ = minute;
        second_ = second;
        return *this;
    }
    Request &Week(int32_t week) {
        week_ = week;
        return *this;
    }
    Request &Strings(std::vector<std::string> texts) {
        strings_ = std::move(texts);
        return *this;
    }
    Request &Dwords(std::vector<uint32_t> values) {
        dwords_ = std::move(values);
        return *this;
    }
    Request &Alt(int32_t alt_id) {
        alt_id_ = alt_id;
        return *this;
    }
    // Any other preset (control fields, nErrCode, bytes after a NUL...),
    // applied after the guard bytes.
    Request &Preset(std::function<void(PROTOCOL_PARAM &)> change) {
        presets_.push_back(std::move(change));
        return *this;
    }
    // The two payloads that write back into the record: C212 (nValue) and
    // C31F/CB1F (aDWord). Without these the guard wants both unchanged.
    Request &ValueMayChange() {
        value_may_change_ = true;
        return *this;
    }
    Request &DwordsMayChange() {
        dwords_may_change_ = true;
        return *this;
    }

    // Fills a value-initialised record and its guard bytes.
    void FillInto(PROTOCOL_PARAM &record) const;

    uint16_t data_id() const { return data_id_; }
    uint8_t read_flag() const { return read_flag_; }
    int32_t alt_id() const { return alt_id_; }
    bool value_may_change() const { return value_may_change_; }
    bool dwords_may_change() const { return dwords_may_change_; }

private:
    uint16_t data_id_;
    uint8_t read_flag_ = 0;
    std::string address_, password_, message_;
    int32_t value_ = 0;
    double real_ = 0.0;
    int32_t year_ = 0, month_ = 0, day_ = 0, hour_ = 0, minute_ = 0, second_ = 0, week_ = 0;
    std::vector<std::string> strings_;
    std::vector<uint32_t> dwords_;
    int32_t alt_id_ = 0;
    std::vector<std::function<void(PROTOCOL_PARAM &)>> presets_;
    bool value_may_change_ = false;
    bool dwords_may_change_ = false;
};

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

// The text of a record field up to its NUL, never past the field.
std::string FieldText(const char *field, size_t size);
std::vector<std::string> StringsOf(const PROTOCOL_PARAM &record);
std::vector<uint32_t> DwordsOf(const PROTOCOL_PARAM &record);

// The wake-up bytes and a frame worked out from its parts: address bytes
// lowest first, the control code and the data bytes before +0x33. Used where
// a frame is too long to write out by hand (groups of a block write).
std::string ExpectedFrame(const std::vector<uint8_t> &address, uint8_t control,
                          const std::vector<uint8_t> &data);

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

struct CaseName {
    template <class Case>
    std::string operator()(const testing::TestParamInfo<Case> &info) const {
        return info.param.name;
    }
};

}  // namespace dlt645test

#endif  // DLT645_TESTS_SUPPORT_RECORD_H
