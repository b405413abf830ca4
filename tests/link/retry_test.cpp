// The retry rule of each control code, the default timeouts of the two
// transports and the outcome names.
#include <dlt645/link.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/hex.h"

namespace {

using dlt645::link::Retry;
using std::chrono::milliseconds;

struct RetryCase {
    const char *name;
    const char *frame;
    Retry retry;
};

// Frames as Param2Protocol builds them (FE FE FE FE first); the rule reads
// only the address and the control byte, so the sums need not be right here
// but are: each is the sum from the first 0x68, modulo 256
// (68+01+68+04 = 0xD5; 68+6*99+68+0A = 0x370 -> 70).
const RetryCase kRetryCases[] = {
    {"Read", "FE FE FE FE 68 01 00 00 00 00 00 68 01 02 43 C3 DA 16", Retry::kResend},
    {"ReadBare", "68 01 00 00 00 00 00 68 01 02 43 C3 DA 16", Retry::kResend},
    // write 0x04, clear demand 0x10: resent.
    {"WriteData", "68 01 00 00 00 00 00 68 04 00 D5 16", Retry::kResend},
    {"ClearDemand", "68 01 00 00 00 00 00 68 10 00 E1 16", Retry::kResend},
    // write address 0x0A, rate change 0x0C, password change 0x0F: never.
    {"WriteAddress", "68 AA AA AA AA AA AA 68 0A 06 3C 33 33 33 33 33 17 16", Retry::kNever},
    {"ChangeRate", "68 01 00 00 00 00 00 68 0C 01 43 21 16", Retry::kNever},
    {"ChangePassword", "68 01 00 00 00 00 00 68 0F 00 E0 16", Retry::kNever},
    // broadcast time 0x08 to 999999999999: sent once, no wait.
    {"BroadcastTime", "68 99 99 99 99 99 99 68 08 06 33 33 3D 4C 3F 4D EF 16", Retry::kNoWait},
    {"BroadcastWriteAddress", "68 99 99 99 99 99 99 68 0A 00 70 16", Retry::kNoWait},
    {"TooShort", "FE 68 01", Retry::kResend},
};

TEST(RetryRule, FollowsTheControlCode) {
    for (const RetryCase &c : kRetryCases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> frame = dlt645test::HexToBytes(c.frame);
        EXPECT_EQ(dlt645::link::RetryOf(frame.data(), frame.size()), c.retry);
    }
}

struct TimingCase {
    const char *name;
    const char *endpoint;
    size_t request_size;
    int response_ms, byte_ms;  // expected defaults
};

// Serial: 1000 ms plus the request's wire time rounded up, the byte timeout
// 50 ms or ten byte times. 8E1 is 11 bits a byte, 8N1 10.
//   2400 8E1, 18 bytes: 198 bits -> 82.5 -> 83 ms; ten bytes 110 bits -> 46 ms < 50
//   300 8E1, 18 bytes: 198 bits -> 660 ms; ten bytes 110 bits -> 367 ms
//   9600 8N1, 18 bytes: 180 bits -> 18.75 -> 19 ms; ten bytes 100 bits -> 11 ms < 50
//   1200 8E1, 255 bytes: 2805 bits -> 2337.5 -> 2338 ms; ten bytes -> 92 ms
const TimingCase kTimings[] = {
    {"Tcp", "tcp://127.0.0.1:1", 18, 2000, 100},
    {"Serial2400", "serial:/dev/x", 18, 1083, 50},
    {"Serial300", "serial:/dev/x?baud=300", 18, 1660, 367},
    {"Serial9600None", "serial:/dev/x?baud=9600&parity=none", 18, 1019, 50},
    {"Serial1200Long", "serial:/dev/x?baud=1200", 255, 3338, 92},
};

TEST(DefaultTiming, GrowsWithTheFrameTime) {
    for (const TimingCase &c : kTimings) {
        SCOPED_TRACE(c.name);
        dlt645::link::Endpoint endpoint;
        ASSERT_EQ(dlt645::link::ParseEndpoint(c.endpoint, endpoint), "");
        const dlt645::link::Timing timing = dlt645::link::ResolveTiming(endpoint, {}, c.request_size);
        EXPECT_EQ(timing.response, milliseconds(c.response_ms));
        EXPECT_EQ(timing.byte, milliseconds(c.byte_ms));
        EXPECT_EQ(timing.retries, 2);
        // Values given are kept.
        dlt645::link::Timing given;
        given.response = milliseconds(7);
        given.byte = milliseconds(3);
        given.retries = 0;
        const dlt645::link::Timing kept = dlt645::link::ResolveTiming(endpoint, given, c.request_size);
        EXPECT_EQ(kept.response, milliseconds(7));
        EXPECT_EQ(kept.byte, milliseconds(3));
        EXPECT_EQ(kept.retries, 0);
    }
}

TEST(DefaultTiming, ByteTimeoutOutlastsTheSimulatorsSplitGap) {
    // The simulator sends a split reply in pieces 5 ms apart.
    EXPECT_GT(dlt645::link::kTcpByteTimeout, milliseconds(5));
    EXPECT_GT(dlt645::link::kSerialByteTimeoutFloor, milliseconds(5));
}

TEST(OutcomeNames, AreTheResultWords) {
    using dlt645::link::Outcome;
    const std::pair<Outcome, std::string> names[] = {
        {Outcome::kReply, "reply"},         {Outcome::kSent, "sent"},
        {Outcome::kNoReply, "no-reply"},    {Outcome::kCutShort, "cut-short"},
        {Outcome::kBadChecksum, "bad-checksum"}, {Outcome::kLinkError, "link-error"},
        {Outcome::kStateUnknown, "state-unknown"},
    };
    for (const auto &[outcome, name] : names) EXPECT_EQ(dlt645::link::OutcomeName(outcome), name);
}

}  // namespace
