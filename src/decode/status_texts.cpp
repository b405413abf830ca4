// The six status words as lines of text: one line for each set bit of the
// status byte, D0 first, each followed by a line feed (the last weekday line
// of C022 has none).
#include <cstring>
#include <iterator>

#include "decode/decode.h"
#include "texts.h"

namespace dlt645 {
namespace {

struct StatusLine {
    uint8_t di0;  // the item C0xx
    uint8_t bit;
    Text text;
    bool line_feed;
};

// clang-format off
constexpr StatusLine kStatusLines[] = {
    // C018 error status word: the bits of the error information word.
    {0x18, 0, Text::kStatusIllegalData,     true},
    {0x18, 1, Text::kStatusDataId,          true},
    {0x18, 2, Text::kStatusPassword,        true},
    {0x18, 3, Text::kStatusReserved,        true},
    {0x18, 4, Text::kStatusYearZones,       true},
    {0x18, 5, Text::kStatusDaySegments,     true},
    {0x18, 6, Text::kStatusTariffs,         true},
    // C020 meter run status word.
    {0x20, 0, Text::kRunManualReading,      true},
    {0x20, 1, Text::kRunDemandInterval,     true},
    {0x20, 2, Text::kBatteryAbnormal,       true},
    {0x20, 3, Text::kRunClockFault,         true},
    {0x20, 4, Text::kRunActiveReversed,     true},
    {0x20, 5, Text::kRunReactiveReversed,   true},
    // C021 device status word.
    {0x21, 0, Text::kDeviceMemoryFault,     true},
    {0x21, 1, Text::kDeviceRelayFault,      true},
    {0x21, 2, Text::kBatteryAbnormal,       true},
    {0x21, 3, Text::kDeviceCreditBelowZero, true},
    {0x21, 4, Text::kDeviceCardReaderFault, true},
    {0x21, 5, Text::kDevicePrivateKey,      true},
    // C022 weekly rest-day status word: a set bit marks a working day.
    {0x22, 0, Text::kWorkSunday,            true},
    {0x22, 1, Text::kWorkMonday,            true},
    {0x22, 2, Text::kWorkTuesday,           true},
    {0x22, 3, Text::kWorkWednesday,         true},
    {0x22, 4, Text::kWorkThursday,          true},
    {0x22, 5, Text::kWorkFriday,            true},
    {0x22, 6, Text::kWorkSaturday,          false},
    // C023 programming status word.
    {0x23, 0, Text::kProgramPort485,        true},
    {0x23, 1, Text::kProgramPublicKey,      true},
    {0x23, 2, Text::kProgramPrivateKey,     true},
    // C025 voltage status word.
    {0x25, 0, Text::kVoltagePhaseSequence,  true},
    {0x25, 1, Text::kVoltageLossA,          true},
    {0x25, 2, Text::kVoltageLossB,          true},
    {0x25, 3, Text::kVoltageLossC,          true},
};
// clang-format on

// Appends within cMessage, always leaving its NUL.
void Append(PROTOCOL_PARAM &p, size_t &used, const char *text, size_t length) noexcept {
    const size_t room = sizeof p.cMessage - 1 - used;
    const size_t kept = length < room ? length : room;
    std::memcpy(p.cMessage + used, text, kept);
    used += kept;
}

}  // namespace

void DescribeStatus(PROTOCOL_PARAM &record, uint8_t di0, uint8_t status) noexcept {
    std::memset(record.cMessage, 0, sizeof record.cMessage);
    size_t used = 0;
    for (const StatusLine &line : kStatusLines) {
        if (line.di0 != di0 || (status & (1u << line.bit)) == 0) continue;
        const char *text = TextBytes(line.text);
        Append(record, used, text, std::strlen(text));
        if (line.line_feed) Append(record, used, "\n", 1);
    }
}

}  // namespace dlt645
