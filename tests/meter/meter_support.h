// Support of the meter-side tests: a bus from a profile, requests built by
// Param2Protocol and sent through the bus, replies decoded by Protocol2Param,
// and the record fields a decoded reply is expected to hold.
#ifndef DLT645_TESTS_METER_SUPPORT_H
#define DLT645_TESTS_METER_SUPPORT_H

#include <gtest/gtest.h>

#include <dlt645/dlt645.h>
#include <dlt645/meter.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace dlt645metertest {

using dlt645::meter::Bus;
using dlt645::meter::Bytes;
using dlt645::meter::Exchange;
using dlt645::meter::Outcome;

// The clock of every test meter: a Friday.
inline constexpr char kClock[] = R"("clock": {"at": "2026-12-25T10:00:00", "running": false})";

// A bus of the profile's meters; a refused profile fails the test.
Bus LoadBus(const std::string &json);
// One meter at 000000000001 with password 12345602, the test clock, the
// catalogue's initial values (or none with defaults false) and these items
// (the text inside "items": {...}).
Bus OneMeter(const std::string &items, bool defaults = true);

// A zeroed record on the heap.
std::unique_ptr<PROTOCOL_PARAM> NewRecord();
std::unique_ptr<PROTOCOL_PARAM> ReadRecord(uint16_t id, const char *address = "000000000001");
std::unique_ptr<PROTOCOL_PARAM> WriteRecord(uint16_t id, const char *password = "12345602",
                                            const char *address = "000000000001");

// The frame Param2Protocol builds (the test fails on a refusal), without the
// four FE wake-up bytes.
Bytes RequestFrame(PROTOCOL_PARAM &request);
// The request through the bus.
Exchange Send(Bus &bus, PROTOCOL_PARAM &request);

struct Decoded {
    int result = 0;
    std::unique_ptr<PROTOCOL_PARAM> record;
    const PROTOCOL_PARAM &operator*() const { return *record; }
    const PROTOCOL_PARAM *operator->() const { return record.get(); }
};
// Protocol2Param on a fresh record holding the reply.
Decoded Decode(const Bytes &reply);

// Expectations on a decoded record, "FIELD=VALUE": nValue, dValue (compared as
// a number), nYear ... nSecond, nWeek, nExtra, byDi1High, byDi1Mid, byDi0High,
// byDi0Low, byFunction, wDataId (hexadecimal), nErrCode, cPassword, cMessage
// (UTF-8), aString (elements joined by '|') and aDWord (joined by ',').
void ExpectFields(const PROTOCOL_PARAM &record, const std::vector<std::string> &fields);
// A refusal: result 0, nErrCode -77, cMessage the GBK form of the text.
void ExpectRefused(const Decoded &decoded, const std::string &utf8_message);

std::string Hex(const Bytes &bytes);
Bytes FromHex(const std::string &text);

// The codec's texts of the meter's error replies and of a refused rate change.
inline constexpr char kIllegalDataText[] = "非法数据！？";
inline constexpr char kIdentifierText[] = "数据标识符错！？！？";
inline constexpr char kPasswordText[] = "密码错！？";
inline constexpr char kRateRefusedText[] = "更改速率已被对方否认！？";

}  // namespace dlt645metertest

#endif  // DLT645_TESTS_METER_SUPPORT_H
