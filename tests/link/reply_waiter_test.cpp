// Waiting for a reply: byte streams with their times and what the waiting
// yields. The frames, worked out by hand (data bytes +0x33, the sum of every
// byte from the first 0x68 modulo 256):
//   read 9010 to 000000000001: 68 01 00 00 00 00 00 68 01 02 43 C3 DA 16
//     68+01+68+01+02+43+C3 = 0x1DA -> DA
//   its reply, 1234.56 kWh (00 12 34 56 lowest byte first, +0x33):
//     68 01 00 00 00 00 00 68 81 06 43 C3 89 67 45 33 C6 16
//     68+01+68+81+06+43+C3+89+67+45+33 = 0x3C6 -> C6
//   the same reply from 000000000002: ... 68 02 ..., sum one more, C7
//   a reply whose value byte 35 goes on the wire as 68 (35 + 33):
//     68 01 00 00 00 00 00 68 81 06 43 C3 68 33 33 33 5F 16
//     68+01+68+81+06+43+C3+68+33+33+33 = 0x35F -> 5F
//   a reply to a read of 9020 (DI0 20 -> 53): ... 81 06 53 C3 89 67 45 33 D6 16
//   the error reply, error byte 02 (+33 = 35): 68 01 .. 68 C1 01 35 C8 16
//     68+01+68+C1+01+35 = 0x1C8 -> C8
//   the reply to a write of data: 68 01 .. 68 84 00 55 16 (68+01+68+84 = 0x155)
//   read 9010 to AAAAAAAAAAAA: 68 AA AA AA AA AA AA 68 01 02 43 C3 D5 16
//     68+6*AA+68+01+02+43+C3 = 0x4D5 -> D5
//   write address 000000000009 to AAAAAAAAAAAA:
//     68 AA AA AA AA AA AA 68 0A 06 3C 33 33 33 33 33 17 16
//     68+6*AA+68+0A+06+3C+5*33 = 0x517 -> 17
//   its reply from the new address: 68 09 00 00 00 00 00 68 8A 00 63 16
//     68+09+68+8A = 0x163 -> 63
#include <dlt645/link.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/hex.h"

namespace {

using dlt645::link::ReplyWaiter;
using dlt645test::BytesToHex;
using dlt645test::HexToBytes;
using State = ReplyWaiter::State;
using std::chrono::milliseconds;

const std::string kRead = "FE FE FE FE 68 01 00 00 00 00 00 68 01 02 43 C3 DA 16";
const std::string kReadBare = "68 01 00 00 00 00 00 68 01 02 43 C3 DA 16";
const std::string kReadWildcard = "FE FE FE FE 68 AA AA AA AA AA AA 68 01 02 43 C3 D5 16";
const std::string kSetAddress = "FE FE FE FE 68 AA AA AA AA AA AA 68 0A 06 3C 33 33 33 33 33 17 16";
const std::string kReply = "68 01 00 00 00 00 00 68 81 06 43 C3 89 67 45 33 C6 16";
const std::string kBadSum = "68 01 00 00 00 00 00 68 81 06 43 C3 89 67 45 33 C5 16";
const std::string kOther = "68 02 00 00 00 00 00 68 81 06 43 C3 89 67 45 33 C7 16";
const std::string kInnerStart = "68 01 00 00 00 00 00 68 81 06 43 C3 68 33 33 33 5F 16";
const std::string kOtherItem = "68 01 00 00 00 00 00 68 81 06 53 C3 89 67 45 33 D6 16";
const std::string kError = "68 01 00 00 00 00 00 68 C1 01 35 C8 16";
const std::string kWriteReply = "68 01 00 00 00 00 00 68 84 00 55 16";
const std::string kNewAddressReply = "68 09 00 00 00 00 00 68 8A 00 63 16";

constexpr milliseconds kResponse{1000};
constexpr milliseconds kByte{50};

struct Chunk {
    int at_ms;        // after the request went out
    std::string hex;
    bool bytewise;    // one byte a millisecond from at_ms on
};

struct WaitCase {
    const char *name;
    std::string request;
    std::vector<Chunk> chunks;
    int check_ms;        // Check is called then, after the last chunk
    State state;
    std::string reply;   // kReply: the frame taken
    uint64_t skipped;
};

const WaitCase kCases[] = {
    {"Whole", kRead, {{5, kReply, false}}, 6, State::kReply, kReply, 0},
    {"WakeUpBytes", kRead, {{5, "FE FE FE FE " + kReply, false}}, 6, State::kReply, kReply, 0},
    {"NoiseFirst", kRead, {{5, "00 11 22 16 " + kReply, false}}, 6, State::kReply, kReply, 0},
    {"ByteByByte", kRead, {{5, kReply, true}}, 40, State::kReply, kReply, 0},
    {"EchoThenReply", kRead, {{0, kRead, false}, {20, kReply, false}}, 21, State::kReply, kReply, 1},
    // The meter answers after the echo later than a byte timeout: the
    // response timeout still runs.
    {"EchoThenLateReply", kRead, {{0, kRead, false}, {300, kReply, false}}, 301, State::kReply, kReply, 1},
    {"EchoAndReplyInOnePiece", kRead, {{0, kRead + " " + kReply, false}}, 1, State::kReply, kReply, 1},
    {"InnerStartByte", kRead, {{5, kInnerStart, false}}, 6, State::kReply, kInnerStart, 0},
    {"InnerStartByteByByte", kRead, {{5, kInnerStart, true}}, 40, State::kReply, kInnerStart, 0},
    {"TwoFramesBackToBack", kRead, {{5, kOther + " " + kReply, false}}, 6, State::kReply, kReply, 1},
    {"ReplyThenAnotherFrame", kRead, {{5, kReply + " " + kOther, false}}, 6, State::kReply, kReply, 0},
    {"OtherAddressOnly", kRead, {{5, kOther, false}}, 1001, State::kNoReply, "", 1},
    {"OtherAddressBeforeDeadline", kRead, {{5, kOther, false}}, 1000, State::kWaiting, "", 1},
    {"WildcardTakesAnyAddress", kReadWildcard, {{5, kOther, false}}, 6, State::kReply, kOther, 0},
    {"NewAddressAnswersWriteAddress", kSetAddress, {{5, kNewAddressReply, false}}, 6, State::kReply,
     kNewAddressReply, 0},
    {"BadSumThenGood", kRead, {{5, kBadSum, false}, {30, kReply, false}}, 31, State::kReply, kReply, 0},
    {"BadSumInOnePieceWithGood", kRead, {{5, kBadSum + " " + kReply, false}}, 6, State::kReply, kReply, 0},
    // A damaged reply ends the try at the byte gap, not the response deadline.
    {"BadSumOnly", kRead, {{5, kBadSum, false}}, 56, State::kBadChecksum, "", 0},
    {"BadSumWithinByteGap", kRead, {{5, kBadSum, false}}, 55, State::kWaiting, "", 0},
    {"NotAReply", kRead, {{5, kReadBare, false}}, 1001, State::kNoReply, "", 1},
    {"AnotherFunction", kRead, {{5, kWriteReply, false}}, 1001, State::kNoReply, "", 1},
    {"AnotherItem", kRead, {{5, kOtherItem, false}}, 1001, State::kNoReply, "", 1},
    {"ErrorReply", kRead, {{5, kError, false}}, 6, State::kReply, kError, 0},
    {"CutShort", kRead, {{5, kReply.substr(0, 3 * 10), false}}, 56, State::kCutShort, "", 0},
    {"CutShortWithinByteGap", kRead, {{5, kReply.substr(0, 3 * 10), false}}, 55, State::kWaiting, "", 0},
    {"CutThenWhole", kRead, {{5, kReply.substr(0, 3 * 10), false}, {30, kReply, false}}, 31,
     State::kReply, kReply, 0},
    {"Silence", kRead, {}, 1001, State::kNoReply, "", 0},
    {"SilenceAtDeadline", kRead, {}, 1000, State::kWaiting, "", 0},
    {"NoiseOnly", kRead, {{5, "00 11 22 33", false}}, 1001, State::kNoReply, "", 0},
};

class ReplyWaiting : public testing::TestWithParam<WaitCase> {};

TEST_P(ReplyWaiting, YieldsTheAnswer) {
    const WaitCase &c = GetParam();
    const std::vector<uint8_t> request = HexToBytes(c.request);
    ReplyWaiter waiter(request.data(), request.size(), kResponse, kByte);
    const dlt645::link::SteadyTime sent{};
    waiter.Start(sent);
    for (const Chunk &chunk : c.chunks) {
        const std::vector<uint8_t> bytes = HexToBytes(chunk.hex);
        if (chunk.bytewise) {
            for (size_t i = 0; i < bytes.size(); ++i) {
                const auto now = sent + milliseconds(chunk.at_ms + static_cast<int>(i));
                ASSERT_EQ(waiter.Check(now), State::kWaiting);
                waiter.Feed(&bytes[i], 1, now);
            }
        } else {
            const auto now = sent + milliseconds(chunk.at_ms);
            ASSERT_EQ(waiter.Check(now), State::kWaiting);
            waiter.Feed(bytes.data(), bytes.size(), now);
        }
    }
    EXPECT_EQ(waiter.Check(sent + milliseconds(c.check_ms)), c.state);
    if (c.state == State::kReply) {
        EXPECT_EQ(BytesToHex(waiter.reply()), c.reply);
    }
    EXPECT_EQ(waiter.skipped(), c.skipped);
}

std::string CaseName(const testing::TestParamInfo<WaitCase> &info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Streams, ReplyWaiting, testing::ValuesIn(kCases), CaseName);

// The bytes after the answer are left to the caller.
TEST(ReplyWaiter, LeavesTheBytesAfterTheAnswer) {
    const std::vector<uint8_t> request = HexToBytes(kRead);
    const std::vector<uint8_t> stream = HexToBytes(kReply + " FE FE");
    ReplyWaiter waiter(request.data(), request.size(), kResponse, kByte);
    waiter.Start({});
    EXPECT_EQ(waiter.Feed(stream.data(), stream.size(), {}), stream.size() - 2);
    EXPECT_EQ(waiter.state(), State::kReply);
}

// A reply to the first try that comes during the second is the answer.
TEST(ReplyWaiter, TakesALateReplyDuringTheNextTry) {
    const std::vector<uint8_t> request = HexToBytes(kRead);
    const std::vector<uint8_t> reply = HexToBytes(kReply);
    ReplyWaiter waiter(request.data(), request.size(), kResponse, kByte);
    const dlt645::link::SteadyTime first{};
    waiter.Start(first);
    EXPECT_EQ(waiter.Check(first + milliseconds(1001)), State::kNoReply);
    const auto second = first + milliseconds(1002);
    waiter.Start(second);
    EXPECT_EQ(waiter.deadline(), second + kResponse);
    waiter.Feed(reply.data(), 8, second + milliseconds(1));
    waiter.Feed(reply.data() + 8, reply.size() - 8, second + milliseconds(2));
    EXPECT_EQ(waiter.state(), State::kReply);
    EXPECT_EQ(BytesToHex(waiter.reply()), kReply);
}

// Every whole frame goes to the observer, the echo and the answer alike.
TEST(ReplyWaiter, ShowsEveryFrame) {
    const std::vector<uint8_t> request = HexToBytes(kRead);
    const std::vector<uint8_t> stream = HexToBytes(kRead + " " + kReply);
    ReplyWaiter waiter(request.data(), request.size(), kResponse, kByte);
    std::vector<std::string> seen;
    waiter.set_on_frame([&seen](const uint8_t *f, size_t n) { seen.push_back(BytesToHex(f, n)); });
    waiter.Start({});
    waiter.Feed(stream.data(), stream.size(), {});
    EXPECT_EQ(seen, (std::vector<std::string>{kReadBare, kReply}));
}

}  // namespace
