// The one-line summary of a decoded frame for the item layouts and replies
// that the frame table does not show: times without a year, time-zone and
// segment entries, the rate, minutes, an identifier without a row, an energy
// block, a password confirmation and a status word with no bit set. Frames
// from meter 000000000001, data +33, the sum from the first 68.
#include "reply.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace dlt645::tool {
namespace {

std::vector<uint8_t> Bytes(const std::string &hex) {
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 3) {
        bytes.push_back(static_cast<uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

struct SummaryCase {
    const char *name;
    const char *frame;
    const char *summary;
};

const SummaryCase kCases[] = {
    // B010, MMDDhhmm: data 30 10 25 12 -> 12251030.
    {"DemandTimeB010", "68 01 00 00 00 00 00 68 81 06 43 E3 63 43 58 45 C1 16",
     "B010 最大需量发生时间 time of maximum demand: 12-25 10:30"},
    // C321, MMDDNN: data 01 15 03 -> 031501.
    {"TimeZoneC321", "68 01 00 00 00 00 00 68 81 05 54 F6 34 48 36 53 16",
     "C321 年时区 yearly time zone: 03-15, table 01"},
    // C331, hhmmNN: data 02 30 08 -> 083002.
    {"SegmentC331", "68 01 00 00 00 00 00 68 81 05 64 F6 35 63 3B 84 16",
     "C331 日时段 daily time segment: 08:30, tariff 02"},
    // C222: the rate code 10 is 2400 bit/s.
    {"RateC222", "68 01 00 00 00 00 00 68 81 03 55 F5 43 E2 16",
     "C222 通信速率 communication rate: 2400 bit/s"},
    // B214, minutes: data 34 12 00 -> 001234.
    {"BatteryTimeB214", "68 01 00 00 00 00 00 68 81 05 47 E5 67 45 33 62 16",
     "B214 电池工作时间 battery working time: 1234 min"},
    // D000: no row of the item decoder; the presets stay.
    {"UnknownD000", "68 01 00 00 00 00 00 68 81 06 33 03 45 67 89 AB 6E 16",
     "D000 D类数据 class D: no value the library decodes"},
    // 902F: entries 78 56 34 12 and 00 00 00 00.
    {"EnergyBlock902F", "68 01 00 00 00 00 00 68 81 0A 62 C3 AB 89 67 45 33 33 33 33 2D 16",
     "902F 电能量数据块 energy block: 123456.78, 000000.00"},
    // 0x8F: the new password's bytes 56 34 12 02, the last first.
    {"PasswordConfirmation", "68 01 00 00 00 00 00 68 8F 04 89 67 45 35 CE 16",
     "FC0F 更改密码 change password: the new password is 02123456"},
    // C020 with the status byte 00.
    {"StatusNoBitC020", "68 01 00 00 00 00 00 68 81 03 53 F3 33 CE 16",
     "C020 电表运行状态字 meter run status word: no status bit set"},
};

class ReplySummary : public testing::TestWithParam<SummaryCase> {};

TEST_P(ReplySummary, ReadsAsAPersonReadsIt) {
    auto reply = std::make_unique<DecodedReply>();
    DecodeFrame(Bytes(GetParam().frame), reply.get());
    EXPECT_EQ(reply->kind, ReplyKind::kAccepted);
    EXPECT_EQ(Summary(*reply), GetParam().summary);
}

INSTANTIATE_TEST_SUITE_P(Layouts, ReplySummary, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<SummaryCase> &info) {
                             return std::string(info.param.name);
                         });

// The value and the unit apart, as `dlt645 poll` writes them in two columns;
// lists joined with the separator given.
struct ValueCase {
    const char *name;
    const char *frame;
    const char *value;
    const char *unit;
};

const ValueCase kValues[] = {
    // 9010: data 00 01 12 00 -> 00120100, two decimals.
    {"Energy9010", "68 01 00 00 00 00 00 68 81 06 43 C3 33 34 45 33 3D 16", "1201.00", "kWh"},
    {"RateC222", "68 01 00 00 00 00 00 68 81 03 55 F5 43 E2 16", "2400", "bit/s"},
    {"BatteryTimeB214", "68 01 00 00 00 00 00 68 81 05 47 E5 67 45 33 62 16", "1234", "min"},
    {"DemandTimeB010", "68 01 00 00 00 00 00 68 81 06 43 E3 63 43 58 45 C1 16", "12-25 10:30", ""},
    {"EnergyBlock902F", "68 01 00 00 00 00 00 68 81 0A 62 C3 AB 89 67 45 33 33 33 33 2D 16",
     "123456.78;000000.00", ""},
    // C1 01 35: error byte 02, no value.
    {"MeterErrorD000", "68 01 00 00 00 00 00 68 C1 01 35 C8 16", "", ""},
};

class ReplyValue : public testing::TestWithParam<ValueCase> {};

TEST_P(ReplyValue, ValueAndUnitApart) {
    auto reply = std::make_unique<DecodedReply>();
    DecodeFrame(Bytes(GetParam().frame), reply.get());
    const ValueParts parts = ValueOf(*reply, ";");
    EXPECT_EQ(parts.value, GetParam().value);
    EXPECT_EQ(parts.unit, GetParam().unit);
}

INSTANTIATE_TEST_SUITE_P(Columns, ReplyValue, testing::ValuesIn(kValues),
                         [](const testing::TestParamInfo<ValueCase> &info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace dlt645::tool
