// The records the request tests, the benchmarks and the threads test start
// from: a builder of the request fields, and the common starting points of a
// read and of a write.
#ifndef DLT645_TESTS_FRAMES_REQUEST_H
#define DLT645_TESTS_FRAMES_REQUEST_H

#include <dlt645/dlt645.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace dlt645test {

// The request fields of one record. Unset fields stay as value-initialisation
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
    // C31F/CB1F (aDWord). Without these a guard wants both unchanged.
    Request &ValueMayChange() {
        value_may_change_ = true;
        return *this;
    }
    Request &DwordsMayChange() {
        dwords_may_change_ = true;
        return *this;
    }

    // Fills a value-initialised record: the fields above, then the reserved
    // regions (FillReserved), all of cFrame and the bytes after the NUL of
    // cAddress, cPassword and cMessage with kGuardByte, then the presets.
    // Throws std::invalid_argument for a text longer than its field.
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

// A read (byReadFlag 1) of data_id from a meter, by default 000000000001.
Request Read(uint16_t data_id, std::string address = "000000000001");

// A write (byReadFlag 0) of data_id to meter "1" with the password 12345678,
// whose bytes go out as 78 56 34 12 (AB 89 67 45 after +0x33).
Request Write(uint16_t data_id);

}  // namespace dlt645test

#endif  // DLT645_TESTS_FRAMES_REQUEST_H
