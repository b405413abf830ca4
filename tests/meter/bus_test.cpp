// The bus and the line: which frames reach which meters, and the silence of a
// real meter for every frame that is not a request for it alone.
#include <gtest/gtest.h>

#include <dlt645/meter.h>

#include <chrono>
#include <string>
#include <vector>

#include "meter/meter_support.h"

namespace dlt645metertest {
namespace {

using dlt645::meter::Address;
using dlt645::meter::AddressMatches;
using dlt645::meter::FrameReader;
using dlt645::meter::ParseAddress;
using namespace std::chrono_literals;

Address At(const char *text) {
    Address a{};
    EXPECT_TRUE(ParseAddress(text, a)) << text;
    return a;
}

TEST(MeterBus, AddressMatching) {
    struct Case {
        const char *request, *meter;
        bool matches;
    };
    const Case cases[] = {
        {"000000000001", "000000000001", true},
        {"000000000001", "000000000002", false},
        {"AAAAAAAAAAAA", "123456789012", true},   // any meter
        {"AAAAAAAA1234", "000000001234", true},   // the library's AA padding
        {"AAAAAAAA1234", "000000001235", false},
        {"000000001234", "AAAAAAAA1234", true},   // a meter given a short address
        {"0000000012AA", "000000001234", true},
        {"000000001234", "AAAAAAAA1235", false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(AddressMatches(At(c.request), At(c.meter)), c.matches) << c.request << " " << c.meter;
    }
}

// A line: the reader in front of the bus; every reply that goes out.
struct Line {
    explicit Line(Bus b) : bus(std::move(b)) {}
    Bus bus;
    FrameReader reader{100ms};
    std::vector<std::string> replies;
    std::vector<Outcome> outcomes;
    void Receive(const std::string &hex, dlt645::meter::SteadyTime now = {}) {
        const Bytes bytes = FromHex(hex);
        reader.FeedAll(bytes.data(), bytes.size(), now, [&](const uint8_t *frame, size_t size) {
            const Exchange e = bus.Handle(frame, size);
            outcomes.push_back(e.outcome);
            if (!e.reply.empty()) replies.push_back(Hex(e.reply));
        });
    }
};

// The read of 9010 from 000000000001 (sum 2DA) and its reply, 0.00 kWh:
// 00 00 00 00 + 33; D1 + 81 + 06 + 43 + C3 + 4 x 33 = 32A.
const char kRead[] = "FE FE FE FE 68 01 00 00 00 00 00 68 01 02 43 C3 DA 16";
const char kReply[] = "68 01 00 00 00 00 00 68 81 06 43 C3 33 33 33 33 2A 16";

TEST(MeterBus, BadFramesGetSilence) {
    const std::vector<std::pair<const char *, std::string>> cases = {
        {"wrong checksum", "68 01 00 00 00 00 00 68 01 02 43 C3 DB 16"},
        {"wrong first start byte", "69 01 00 00 00 00 00 68 01 02 43 C3 DA 16"},
        {"wrong second start byte", "68 01 00 00 00 00 00 67 01 02 43 C3 DA 16"},
        {"L one short", "68 01 00 00 00 00 00 68 01 01 43 C3 DA 16"},
        {"L one long", "68 01 00 00 00 00 00 68 01 03 43 C3 DA 16"},
        {"wrong end byte", "68 01 00 00 00 00 00 68 01 02 43 C3 DA 17"},
        // Another meter's address: 68 + 02 + 68 + 01 + 02 + 43 + C3 = 1DB.
        {"another meter's address", "68 02 00 00 00 00 00 68 01 02 43 C3 DB 16"},
        // A reply on the line (81) is no request: D1 + 81 + 02 + 43 + C3 = 25A.
        {"a reply", "68 01 00 00 00 00 00 68 81 02 43 C3 5A 16"},
        // A read to the broadcast address: 68 + 6 x 99 + 68 + 01 + 02 + 43 +
        // C3 = 56F.
        {"a broadcast read", "68 99 99 99 99 99 99 68 01 02 43 C3 6F 16"},
        // Function 02 (not a command of this meter): D1 + 02 + 02 + 43 + C3 = 1DB.
        {"an unknown function", "68 01 00 00 00 00 00 68 02 02 43 C3 DB 16"},
    };
    for (const auto &[name, frame] : cases) {
        SCOPED_TRACE(name);
        Line line(OneMeter(""));
        line.Receive(frame);
        // The line goes on: the next request is answered.
        line.Receive(kRead);
        EXPECT_EQ(line.replies, std::vector<std::string>{kReply});
    }
}

// A frame cut short is dropped after the gap and gets no reply; the next one does.
TEST(MeterBus, FrameCutShortGetsSilence) {
    Line line(OneMeter(""));
    line.Receive("FE FE 68 01 00 00 00 00 00 68 01 02 43");
    line.Receive(kRead, dlt645::meter::SteadyTime{} + 200ms);
    EXPECT_EQ(line.replies, std::vector<std::string>{kReply});
    EXPECT_EQ(line.reader.counts().cut_short, 1u);
}

// Two meters matching (AAAAAAAAAAAA) both stay silent; with one meter the
// same request is answered.
TEST(MeterBus, SeveralMetersMatchingStaySilent) {
    // 68 + 6 x AA + 68 + 01 + 02 + 43 + C3 = 5D5.
    const char kAny[] = "68 AA AA AA AA AA AA 68 01 02 43 C3 D5 16";
    Line two(LoadBus(R"({"meters": [{"address": "000000000001"}, {"address": "000000000002"}]})"));
    two.Receive(kAny);
    EXPECT_TRUE(two.replies.empty());
    EXPECT_EQ(two.outcomes, std::vector<Outcome>{Outcome::kCollision});
    Line one(OneMeter(""));
    one.Receive(kAny);
    EXPECT_EQ(one.replies, std::vector<std::string>{kReply});
}

// Each meter of a bus answers at its own address, with its own values.
TEST(MeterBus, EachMeterAnswersForItself) {
    Bus bus = LoadBus(R"({"meters": [{"address": "000000000001", "items": {"9010": "1.00"}},
                                     {"address": "000000000002", "items": {"9010": "2.00"}}]})");
    for (const auto &[address, value] : {std::pair{"000000000001", "1"}, std::pair{"000000000002", "2"}}) {
        auto read = ReadRecord(0x9010, address);
        const Exchange e = Send(bus, *read);
        ASSERT_EQ(e.outcome, Outcome::kReply);
        ExpectFields(*Decode(e.reply), {std::string("cAddress=") + address, std::string("dValue=") + value});
    }
    EXPECT_EQ(bus.counts().requests, 2u);
    EXPECT_EQ(bus.counts().replies, 2u);
}

}  // namespace
}  // namespace dlt645metertest
