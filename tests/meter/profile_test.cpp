// Profiles: what a profile gives a meter, every fault refused with the key
// where it lies and nothing kept, and a saved state that loads back as it was.
#include <gtest/gtest.h>

#include <dlt645/meter.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "meter/meter_support.h"

namespace dlt645metertest {
namespace {

using dlt645::meter::LoadProfile;
using dlt645::meter::Meter;
using dlt645::meter::SaveProfile;

TEST(MeterProfile, GivesTheMeterItsState) {
    std::vector<Meter> meters;
    ASSERT_EQ(LoadProfile(R"({"meters": [{"address": "123456789012", "password": "00000101",
        "rates": [1200, 9600], "clock": {"at": "2026-02-28T23:59:58", "running": false},
        "load": 1.5, "defaults": false, "items": {"9010": "1.00", "C011": "01:02:03"}}]})",
                          meters),
              "");
    // Stops here if the count is wrong, as meters[0] below needs an element.
    ASSERT_EQ(meters.size(), 1u);
    const Meter &m = meters[0];
    EXPECT_EQ(dlt645::meter::AddressText(m.address), "123456789012");
    EXPECT_EQ(dlt645::meter::PasswordText(m.password), "00000101");
    EXPECT_EQ(m.rates, (std::vector<int32_t>{1200, 9600}));
    EXPECT_EQ(m.rate, 1200);  // the first, without 2400 among them
    // The clock must stand still for the exact comparison of Now() that follows.
    EXPECT_FALSE(m.clock.running());
    // C011 sets the clock's time of day, the date stays.
    EXPECT_EQ(dlt645::meter::DateTimeText(m.clock.Now()), "2026-02-28T01:02:03");
    EXPECT_DOUBLE_EQ(m.load_kw, 1.5);
    // With "defaults" false the meter holds no catalogue values, so 9020, which the profile does
    // not list, is absent.
    EXPECT_FALSE(m.Has(0x9020));
    Bytes energy;
    ASSERT_TRUE(m.Read(0x9010, energy));
    // 1.00 with two decimals is 100, as eight digits 00000100, held lowest byte first: 00 01 00
    // 00.
    EXPECT_EQ(Hex(energy), "00 01 00 00");
}

// A wrong profile is refused with the key and the reason.
TEST(MeterProfile, RefusedWithTheKeyAndTheReason) {
    // Each pair is a profile and the start of the reason expected for it. The reason begins with
    // the path to the fault, list positions counted from 0 and "(top)" standing for the whole
    // document. Keys left out take initial values, which is why two empty meters clash on address
    // 000000000001. Several values lie just past a limit: 1234567.00 needs nine digits where the
    // item has eight, 65536 is one above the highest count, and 2026 has no February 29.
    const std::pair<const char *, const char *> cases[] = {
        {"{", "not JSON: "},
        {"[]", "(top): not an object"},
        {R"({"meter": []})", "(top).meter: unknown key"},
        {R"({"meters": []})", "meters: not a list of at least one meter"},
        {R"({"meters": [{"adress": "1"}]})", "meters[0].adress: unknown key"},
        {R"({"meters": [{"address": "1"}]})", "meters[0].address: not 12 hexadecimal digits"},
        {R"({"meters": [{"address": "999999999999"}]})", "meters[0].address: the broadcast address"},
        {R"({"meters": [{}, {}]})", "meters[1].address: 000000000001 is the address of meters[0] too"},
        {R"({"meters": [{"password": "0000"}]})", "meters[0].password: not eight hexadecimal digits"},
        {R"({"meters": [{"rates": [2400, 19200]}]})", "meters[0].rates[1]: no rate of 300"},
        {R"({"meters": [{"rates": [2400, 2400]}]})", "meters[0].rates[1]: 2400 twice"},
        {R"({"meters": [{"rates": [1200], "rate": 2400}]})", "meters[0].rate: not one of the meter's rates"},
        {R"({"meters": [{"clock": {"running": false}}]})", "meters[0].clock: a clock that does not run needs \"at\""},
        {R"({"meters": [{"clock": {"at": "2026-02-30T00:00:00"}}]})", "meters[0].clock.at: not a date and time"},
        {R"({"meters": [{"load": -1}]})", "meters[0].load: not a load of 0 to 100000 kW"},
        {R"({"meters": [{"items": {"901": "1"}}]})", "meters[0].items.901: not an identifier"},
        {R"({"meters": [{"items": {"9010": "12.345"}}]})", "meters[0].items.9010: \"12.345\" has 3 decimals, the item 2"},
        {R"({"meters": [{"items": {"9010": "1234567.00"}}]})", "meters[0].items.9010: \"1234567.00\" has more than the 8 digits"},
        {R"({"meters": [{"items": {"9010": 12}}]})", "meters[0].items.9010: not a text"},
        {R"({"meters": [{"items": {"C010": "2026-02-29"}}]})", "meters[0].items.C010: \"2026-02-29\" is no date of 1981 to 2080"},
        {R"({"meters": [{"items": {"C011": "24:00:00"}}]})", "meters[0].items.C011: \"24:00:00\" is no time of day"},
        {R"({"meters": [{"items": {"B010": "13-01 00:00"}}]})", "meters[0].items.B010: \"13-01 00:00\" is no date and time"},
        {R"({"meters": [{"items": {"C321": "01,01"}}]})", "meters[0].items.C321: \"01,01\" has 2 numbers, the item 3"},
        {R"({"meters": [{"items": {"C222": "19200"}}]})", "meters[0].items.C222: \"19200\" is no rate"},
        {R"({"meters": [{"items": {"E012": "1"}}]})", "meters[0].items.E012: the item has no width in the catalogue"},
        {R"({"meters": [{"items": {"E012": {"hex": "123"}}}]})", "meters[0].items.E012.hex: an odd number of hexadecimal digits"},
        {R"({"meters": [{"items": {"901F": {"remain": "1"}}}]})", "meters[0].items.901F.remain: unknown key"},
        {R"({"meters": [{"items": {"901F": {"purchases": 65536}}}]})", "meters[0].items.901F: purchases: 65536 is above 65535"},
    };
    for (const auto &[json, reason] : cases) {
        // The vector starts with three meters so that a refused load which cleared it or added to
        // it would show in the size check below.
        std::vector<Meter> meters(3);
        const std::string why = LoadProfile(json, meters);
        // Only as many characters as the expected reason has are compared, so what follows "not
        // JSON: " may vary. A profile wrongly accepted gives an empty text and fails here too.
        EXPECT_EQ(why.substr(0, std::string(reason).size()), reason) << json << "\n" << why;
        EXPECT_EQ(meters.size(), 3u) << "half-loaded: " << json;
    }
}

// What is saved loads back as the same meters: state, stored items, raw bytes.
TEST(MeterProfile, SavedStateLoadsBack) {
    // The three items cover the three forms a value can take: a text, raw bytes in hexadecimal,
    // and a group with named parts.
    Bus bus = OneMeter(R"("9010": "1201.00", "E012": {"hex": "01 02 03"}, "901F": {"remaining": "1.00"})");
    // Changing the clock through the bus makes the saved state differ from the profile that was
    // loaded, so the save has to come from the live meter. The default password of WriteRecord is
    // the one OneMeter gives.
    auto write = WriteRecord(0xC011);
    write->nHour = 23;
    write->nMinute = 59;
    write->nSecond = 1;
    // If the write were refused the clock would still show 10:00:00 and the checks below would
    // mean nothing.
    ASSERT_EQ(Send(bus, *write).outcome, Outcome::kReply);
    // The meter is copied; the bus keeps its own, which the last check compares with the reloaded
    // one.
    std::vector<Meter> meters = {bus.meter(0)};
    const std::string saved = SaveProfile(meters);
    std::vector<Meter> again;
    ASSERT_EQ(LoadProfile(saved, again), "") << saved;
    // Anything SaveProfile left out would be missing from both texts and go unnoticed here, hence
    // the searches and the comparison of stored items below.
    EXPECT_EQ(SaveProfile(again), saved);
    // The date is still that of the test clock; only the time of day comes from the write.
    EXPECT_NE(saved.find(R"("at": "2026-12-25T23:59:01")"), std::string::npos) << saved;
    // E012 has no width in the catalogue and is refused as a plain text, so it must be saved as an
    // object with its bytes for the load to succeed.
    EXPECT_NE(saved.find(R"("E012": {)"), std::string::npos) << saved;
    EXPECT_NE(saved.find(R"("hex": "01 02 03")"), std::string::npos) << saved;
    EXPECT_NE(saved.find(R"("9010": "1201.00")"), std::string::npos) << saved;
    EXPECT_EQ(again[0].stored(), bus.meter(0).stored());
}

// The example profile loads, and its meters answer with its values.
TEST(MeterProfile, TheExampleLoads) {
    std::ifstream file(DLT645_EXAMPLE_PROFILE);
    // Without this stop a file that cannot be opened would reach LoadBus as empty text and be
    // reported as a faulty profile.
    ASSERT_TRUE(file) << DLT645_EXAMPLE_PROFILE;
    std::stringstream text;
    text << file.rdbuf();
    Bus bus = LoadBus(text.str());
    ASSERT_EQ(bus.size(), 2u);
    // Reading at the second address shows that the bus picks the meter by the address in the
    // frame.
    auto read = ReadRecord(0x9010, "000000000002");
    // dValue is compared as a number, so "88" needs no decimals. The temporary Decoded lives until
    // the end of the statement, which keeps the record valid during the call.
    ExpectFields(*Decode(Send(bus, *read).reply), {"dValue=88"});
}

}  // namespace
}  // namespace dlt645metertest
