// The fixed commands and the error replies: broadcast time, write address,
// rate change, password change, clear demand, the extension read (0x09) and
// the commands 0x15 and 0x16; reads the meter refuses. Replies worked out by
// hand: 68, the address lowest byte first, 68, C, L, the data + 33, the sum
// from the first 68, 16; 68 + 01 + 68 = D1 for meter 000000000001.
#include <gtest/gtest.h>

#include <dlt645/meter.h>

#include <cstring>
#include <string>

#include "meter/meter_support.h"

namespace dlt645metertest {
namespace {

std::unique_ptr<PROTOCOL_PARAM> Command(uint16_t id, const char *password = "") {
    auto p = NewRecord();
    p->wDataId = id;
    std::strcpy(p->cAddress, "000000000001");
    std::strcpy(p->cPassword, password);
    return p;
}

Decoded ReadBack(Bus &bus, uint16_t id, const char *address = "000000000001") {
    auto read = ReadRecord(id, address);
    return Decode(Send(bus, *read).reply);
}

// Broadcast time sets the clock of every meter and gets no reply.
TEST(MeterCommands, BroadcastTimeSetsTheClock) {
    Bus bus = LoadBus(std::string(R"({"meters": [{"address": "000000000001", )") + kClock +
                      R"(}, {"address": "000000000002", )" + kClock + "}]}");
    auto set = Command(0xFC08);
    set->nYear = 2027;
    set->nMonth = 1;
    set->nDay = 2;
    set->nHour = 3;
    set->nMinute = 4;
    set->nSecond = 5;
    const Exchange e = Send(bus, *set);
    EXPECT_EQ(e.outcome, Outcome::kNoReply);
    EXPECT_TRUE(e.reply.empty());
    // 2027-01-02 is a Saturday.
    for (const char *address : {"000000000001", "000000000002"}) {
        ExpectFields(*ReadBack(bus, 0xC010, address), {"nYear=2027", "nMonth=1", "nDay=2", "nWeek=6"});
        ExpectFields(*ReadBack(bus, 0xC011, address), {"nHour=3", "nMinute=4", "nSecond=5"});
    }
}

// Write address: the meter answers 8A from its new address, and then answers
// there only. A short address arrives with AA in front (34 12 AA AA AA AA):
// the meter then takes any byte where it holds AA.
TEST(MeterCommands, WriteAddressMovesTheMeter) {
    Bus bus = OneMeter("");
    auto set = Command(0xFC0A);
    std::strcpy(set->cAddress, "000000001234");
    const Exchange e = Send(bus, *set);
    ASSERT_EQ(e.outcome, Outcome::kReply);
    // 68 34 12 00 00 00 00 68 8A 00; 68 + 34 + 12 + 68 + 8A = 1A0.
    EXPECT_EQ(Hex(e.reply), "68 34 12 00 00 00 00 68 8A 00 A0 16");
    EXPECT_EQ(Decode(e.reply).result, 1);
    auto old_address = ReadRecord(0x9010);
    EXPECT_EQ(Send(bus, *old_address).outcome, Outcome::kNotAddressed);
    ExpectFields(*ReadBack(bus, 0x9010, "1234"), {"dValue=0"});

    std::strcpy(set->cAddress, "5678");
    set->nFrameLen = 0;
    ASSERT_EQ(Send(bus, *set).outcome, Outcome::kReply);
    EXPECT_EQ(dlt645::meter::AddressText(bus.meter(0).address), "AAAAAAAA5678");
    // A read of 000000005678 (78 56 00 00 00 00) reaches it; the reply keeps
    // the meter's own address, AA bytes included.
    auto read = ReadRecord(0x9010, "5678");
    const Exchange r = Send(bus, *read);
    ASSERT_EQ(r.outcome, Outcome::kReply);
    EXPECT_EQ(Hex(Bytes(r.reply.begin(), r.reply.begin() + 7)), "68 78 56 AA AA AA AA");
    ExpectFields(*Decode(r.reply), {"dValue=0"});
}

// With several meters on the bus every meter takes the new address and none
// answers; from then on they all match and collide.
TEST(MeterCommands, WriteAddressToSeveralMeters) {
    Bus bus = LoadBus(R"({"meters": [{"address": "000000000001"}, {"address": "000000000002"}]})");
    auto set = Command(0xFC0A);
    std::strcpy(set->cAddress, "000000000009");
    EXPECT_EQ(Send(bus, *set).outcome, Outcome::kNoReply);
    EXPECT_EQ(dlt645::meter::AddressText(bus.meter(1).address), "000000000009");
    auto read = ReadRecord(0x9010, "000000000009");
    EXPECT_EQ(Send(bus, *read).outcome, Outcome::kCollision);
}

// Rate change: 8C with the rate byte of a supported rate, then the meter runs
// at it (C222 reads it back); 8C FF for a rate it does not support.
TEST(MeterCommands, RateChange) {
    Bus bus = LoadBus(std::string(R"({"meters": [{"address": "000000000001", "rates": [1200, 2400, 9600], )") +
                      kClock + "}]}");
    struct Case {
        int32_t rate;
        const char *frame;
        int32_t switched;
    };
    const Case cases[] = {
        // 40 + 33 = 73; D1 + 8C + 01 + 73 = 1D1.
        {9600, "68 01 00 00 00 00 00 68 8C 01 73 D1 16", 9600},
        // 1200 is code 08: 3B; D1 + 8C + 01 + 3B = 199.
        {1200, "68 01 00 00 00 00 00 68 8C 01 3B 99 16", 1200},
        // 4800 is not supported: FF + 33 = 32; D1 + 8C + 01 + 32 = 190.
        {4800, "68 01 00 00 00 00 00 68 8C 01 32 90 16", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rate);
        auto change = Command(0xFC0C);
        change->nValue = c.rate;
        const Exchange e = Send(bus, *change);
        EXPECT_EQ(Hex(e.reply), c.frame);
        EXPECT_EQ(e.new_rate, c.switched);
        const Decoded d = Decode(e.reply);
        if (c.switched != 0) {
            EXPECT_EQ(d.result, 1);
            ExpectFields(*d, {"nValue=" + std::to_string(c.rate)});
            ExpectFields(*ReadBack(bus, 0xC222), {"nValue=" + std::to_string(c.rate)});
        } else {
            ExpectRefused(d, kRateRefusedText);
            ExpectFields(*ReadBack(bus, 0xC222), {"nValue=1200"});
        }
    }
    // A byte of two rate bits (10 | 40) is no rate code: refused the same way.
    const Bytes frame = dlt645::meter::ReplyFrame({0x01, 0, 0, 0, 0, 0}, 0x0C, {0x50});
    EXPECT_EQ(Hex(bus.Handle(frame.data(), frame.size()).reply), "68 01 00 00 00 00 00 68 8C 01 32 90 16");
}

// Password change: the old password checked; 8F with the four bytes of the
// new one, which the codec reads into cPassword; CF 04 for a wrong old one.
TEST(MeterCommands, PasswordChange) {
    Bus bus = OneMeter("");
    auto wrong = Command(0xFC0F, "0000000087654321");
    const Exchange refused = Send(bus, *wrong);
    // 04 + 33 = 37; D1 + CF + 01 + 37 = 1D8.
    EXPECT_EQ(Hex(refused.reply), "68 01 00 00 00 00 00 68 CF 01 37 D8 16");
    ExpectRefused(Decode(refused.reply), kPasswordText);
    ExpectFields(*ReadBack(bus, 0xC212), {"nValue=12345602"});

    auto right = Command(0xFC0F, "1234560287654321");
    const Exchange taken = Send(bus, *right);
    // 87654321 is sent 21 43 65 87: + 33 = 54 76 98 BA; D1 + 8F + 04 + 54 +
    // 76 + 98 + BA = 380.
    EXPECT_EQ(Hex(taken.reply), "68 01 00 00 00 00 00 68 8F 04 54 76 98 BA 80 16");
    const Decoded d = Decode(taken.reply);
    EXPECT_EQ(d.result, 1);
    ExpectFields(*d, {"cPassword=87654321"});
    ExpectFields(*ReadBack(bus, 0xC212), {"nValue=87654321"});
}

// Clear demand: the password checked; 90 without data; the demand and
// demand-time items read zero.
TEST(MeterCommands, ClearDemand) {
    Bus bus = OneMeter(R"("A010": "1.2345", "B010": "12-24 08:30", "9010": "5.00")");
    auto wrong = Command(0xFC10, "00000000");
    const Exchange refused = Send(bus, *wrong);
    EXPECT_EQ(refused.error, dlt645::meter::kErrorPassword);
    ExpectRefused(Decode(refused.reply), kPasswordText);
    ExpectFields(*ReadBack(bus, 0xA010), {"dValue=1.2345"});

    auto clear = Command(0xFC10, "12345602");
    const Exchange taken = Send(bus, *clear);
    // D1 + 90 + 00 = 161.
    EXPECT_EQ(Hex(taken.reply), "68 01 00 00 00 00 00 68 90 00 61 16");
    EXPECT_EQ(Decode(taken.reply).result, 1);
    ExpectFields(*ReadBack(bus, 0xA010), {"dValue=0"});
    ExpectFields(*ReadBack(bus, 0xB010), {"nMonth=0", "nDay=0", "nHour=0", "nMinute=0"});
    ExpectFields(*ReadBack(bus, 0x9010), {"dValue=5"});
}

// The extension read of the classes E0 to E2 goes out with control code 9 and
// comes back as 89 with DI0 DI1 and the data; an item the meter lacks is C9 02.
TEST(MeterCommands, ExtensionRead) {
    Bus bus = OneMeter(R"("E012": {"hex": "01 02"})");
    auto read = ReadRecord(0xE012);
    const Exchange e = Send(bus, *read);
    // DI0 12 + 33 = 45, DI1 E0 + 33 = 13, 01 02 + 33 = 34 35; D1 + 89 + 04 +
    // 45 + 13 + 34 + 35 = 21F.
    EXPECT_EQ(Hex(e.reply), "68 01 00 00 00 00 00 68 89 04 45 13 34 35 1F 16");
    const Decoded d = Decode(e.reply);
    EXPECT_EQ(d.result, 1);
    ExpectFields(*d, {"wDataId=E012", "byFunction=9"});

    auto missing = ReadRecord(0xE013);
    const Exchange refused = Send(bus, *missing);
    // 02 + 33 = 35; D1 + C9 + 01 + 35 = 1D0.
    EXPECT_EQ(Hex(refused.reply), "68 01 00 00 00 00 00 68 C9 01 35 D0 16");
    ExpectRefused(Decode(refused.reply), kIdentifierText);
}

// 0x15 and 0x16: the password checked, 95 or 96 without data; they change
// nothing and are counted.
TEST(MeterCommands, Extensions15And16) {
    Bus bus = OneMeter("");
    auto c15 = Command(0xFE15, "12345602");
    // D1 + 95 = 166; D1 + 96 = 167.
    EXPECT_EQ(Hex(Send(bus, *c15).reply), "68 01 00 00 00 00 00 68 95 00 66 16");
    auto c16 = Command(0xFE16, "12345602");
    EXPECT_EQ(Hex(Send(bus, *c16).reply), "68 01 00 00 00 00 00 68 96 00 67 16");
    auto wrong = Command(0xFE16, "1");
    EXPECT_EQ(Send(bus, *wrong).error, dlt645::meter::kErrorPassword);
    EXPECT_EQ(bus.meter(0).extension15, 1u);
    EXPECT_EQ(bus.meter(0).extension16, 1u);
}

// A read of an identifier the meter does not have: C1 02, the codec's text.
TEST(MeterCommands, ReadOfAnUnknownIdentifier) {
    Bus bus = OneMeter("");
    for (const uint16_t id : {0xD000, 0xC330, 0xC400, 0x9FFF}) {
        auto read = ReadRecord(id);
        const Exchange e = Send(bus, *read);
        // 02 + 33 = 35; D1 + C1 + 01 + 35 = 1C8.
        EXPECT_EQ(Hex(e.reply), "68 01 00 00 00 00 00 68 C1 01 35 C8 16") << std::hex << id;
        ExpectRefused(Decode(e.reply), kIdentifierText);
    }
    // Without initial values, a block of items the profile does not give.
    Bus bare = OneMeter(R"("9010": "1.00")", false);
    auto block = ReadRecord(0x902F);
    EXPECT_EQ(Send(bare, *block).error, dlt645::meter::kErrorIdentifier);
    auto item = ReadRecord(0x9011);
    EXPECT_EQ(Send(bare, *item).error, dlt645::meter::kErrorIdentifier);
}

}  // namespace
}  // namespace dlt645metertest
