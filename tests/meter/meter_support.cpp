/*
 * Turns profile text into a bus, records into request frames and replies into decoded records, so
 * a meter test can be written as a short chain. A test fills a record, passes it to Send, hands
 * the reply to Decode and ends in ExpectFields or ExpectRefused. The only state that lasts between
 * calls is the Bus, which the caller owns and Send takes by reference. Apart from one ASSERT in
 * ExpectFields the checks do not stop anything: a helper records the failure and still returns a
 * value, which may be empty.
 */
#include "meter/meter_support.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "support/gbk.h"
#include "support/hex.h"

namespace dlt645metertest {

Bus LoadBus(const std::string &json) {
    std::vector<dlt645::meter::Meter> meters;
    const std::string why = dlt645::meter::LoadProfile(json, meters);
    // An empty reason means success. After a refusal the Bus is still built, from whatever the
    // vector then holds, so the test goes on with this failure recorded.
    EXPECT_EQ(why, "") << json;
    return Bus(std::move(meters));
}

Bus OneMeter(const std::string &items, bool defaults) {
    // The items text is pasted in as it is, so it must be a list of JSON members without the outer
    // braces; an empty text gives "items": {}.
    return LoadBus(std::string(R"({"meters": [{"address": "000000000001", "password": "12345602", )") +
                   kClock + ", \"defaults\": " + (defaults ? "true" : "false") +
                   ", \"items\": {" + items + "}}]}");
}

// ReadRecord, WriteRecord and Decode set just a few fields and rely on the rest starting at zero.
std::unique_ptr<PROTOCOL_PARAM> NewRecord() { return std::make_unique<PROTOCOL_PARAM>(); }

std::unique_ptr<PROTOCOL_PARAM> ReadRecord(uint16_t id, const char *address) {
    auto p = NewRecord();
    p->wDataId = id;
    p->byReadFlag = 1;
    std::strcpy(p->cAddress, address);
    return p;
}

// The value to write is left at zero; the caller sets fields such as nHour before passing the
// record to Send.
std::unique_ptr<PROTOCOL_PARAM> WriteRecord(uint16_t id, const char *password,
                                            const char *address) {
    auto p = NewRecord();
    p->wDataId = id;
    p->byReadFlag = 0;
    std::strcpy(p->cAddress, address);
    std::strcpy(p->cPassword, password);
    return p;
}

Bytes RequestFrame(PROTOCOL_PARAM &request) {
    EXPECT_EQ(Param2Protocol(&request), 1) << dlt645test::Utf8FromGbk(request.cMessage);
    // The copy below starts at offset 4, so a shorter frame would give a range that runs
    // backwards.
    if (request.nFrameLen < 4) return {};
    // With nFrameLen 18, bytes 4 to 17 are copied, 14 in all.
    return Bytes(request.cFrame + 4, request.cFrame + request.nFrameLen);
}

Exchange Send(Bus &bus, PROTOCOL_PARAM &request) {
    const Bytes frame = RequestFrame(request);
    // Without a frame the bus is left untouched and the caller gets a default Exchange.
    if (frame.empty()) return Exchange{};
    return bus.Handle(frame.data(), frame.size(), true);
}

Decoded Decode(const Bytes &reply) {
    Decoded d;
    d.record = NewRecord();
    EXPECT_LE(reply.size(), sizeof d.record->cFrame);
    // An empty vector may return a null data(), which memcpy must not be given even for zero
    // bytes.
    if (!reply.empty()) std::memcpy(d.record->cFrame, reply.data(), reply.size());
    // The length has to be set before Protocol2Param runs on the record, which holds both the raw
    // frame and the decoded fields.
    d.record->nFrameLen = static_cast<int32_t>(reply.size());
    d.result = Protocol2Param(d.record.get());
    return d;
}

namespace {

// For example aDWord 3, 1, 1 gives "3,1,1"; an empty array gives an empty text.
std::string Joined(const PROTOCOL_PARAM &p, bool strings) {
    std::string text;
    const int32_t n = strings ? p.aString.GetSize() : p.aDWord.GetSize();
    for (int32_t i = 0; i < n; ++i) {
        if (i != 0) text += strings ? "|" : ",";
        text += strings ? dlt645test::Utf8FromGbk(p.aString.GetAt(i)) : std::to_string(p.aDWord.GetAt(i));
    }
    return text;
}

// Numbers become plain decimal text without leading zeros, so a month of 1 matches "nMonth=1" and
// not "nMonth=01". Only wDataId is padded, to four capital hexadecimal digits.
std::string Field(const PROTOCOL_PARAM &p, const std::string &name) {
    if (name == "nValue") return std::to_string(p.nValue);
    if (name == "nYear") return std::to_string(p.nYear);
    if (name == "nMonth") return std::to_string(p.nMonth);
    if (name == "nDay") return std::to_string(p.nDay);
    if (name == "nHour") return std::to_string(p.nHour);
    if (name == "nMinute") return std::to_string(p.nMinute);
    if (name == "nSecond") return std::to_string(p.nSecond);
    if (name == "nWeek") return std::to_string(p.nWeek);
    if (name == "nExtra") return std::to_string(p.nExtra);
    if (name == "nErrCode") return std::to_string(p.nErrCode);
    if (name == "byDi1High") return std::to_string(p.byDi1High);
    if (name == "byDi1Mid") return std::to_string(p.byDi1Mid);
    if (name == "byDi0High") return std::to_string(p.byDi0High);
    if (name == "byDi0Low") return std::to_string(p.byDi0Low);
    if (name == "byFunction") return std::to_string(p.byFunction);
    if (name == "wDataId") {
        char text[8];
        std::snprintf(text, sizeof text, "%04X", p.wDataId);
        return text;
    }
    // strnlen stops at the end of the array, so a field filled to its last byte without a
    // terminator is still read within bounds.
    if (name == "cAddress") return std::string(p.cAddress, strnlen(p.cAddress, sizeof p.cAddress));
    if (name == "cPassword") return std::string(p.cPassword, strnlen(p.cPassword, sizeof p.cPassword));
    if (name == "cMessage") {
        return dlt645test::Utf8FromGbk(std::string(p.cMessage, strnlen(p.cMessage, sizeof p.cMessage)));
    }
    if (name == "aString") return Joined(p, true);
    if (name == "aDWord") return Joined(p, false);
    // An unknown name has to fail here, because the empty text returned would match an expectation
    // with nothing after its '='.
    ADD_FAILURE() << "no field " << name;
    return "";
}

}  // namespace

void ExpectFields(const PROTOCOL_PARAM &record, const std::vector<std::string> &fields) {
    for (const std::string &field : fields) {
        // The split is at the first '=', so the value may hold further ones: "nValue=-1" gives
        // nValue and -1.
        const size_t equals = field.find('=');
        // ASSERT leaves this function only: the remaining fields go unchecked, but the calling
        // test carries on.
        ASSERT_NE(equals, std::string::npos) << field;
        const std::string name = field.substr(0, equals);
        const std::string want = field.substr(equals + 1);
        if (name == "dValue") {
            const double expected = std::strtod(want.c_str(), nullptr);
            // The tolerance grows with the value and never falls below 1e-9: for 1201 it is about
            // 1.2e-6.
            EXPECT_NEAR(record.dValue, expected, 1e-9 * (1.0 + std::fabs(expected))) << field;
            continue;
        }
        EXPECT_EQ(Field(record, name), want) << name;
    }
}

void ExpectRefused(const Decoded &decoded, const std::string &utf8_message) {
    EXPECT_EQ(decoded.result, 0);
    EXPECT_EQ(decoded->nErrCode, -77);
    // The comparison is made on GBK bytes, so the expected text is converted and the record's
    // message is not.
    EXPECT_EQ(std::string(decoded->cMessage), dlt645test::Gbk(utf8_message));
}

std::string Hex(const Bytes &bytes) { return dlt645test::BytesToHex(bytes); }
Bytes FromHex(const std::string &text) { return dlt645test::HexToBytes(text); }

}  // namespace dlt645metertest
