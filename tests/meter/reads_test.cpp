// Reads through the bus: a read built by Param2Protocol goes to the meter,
// and Protocol2Param on the reply gives the profile's value as the codec
// renders it. One case for every item row and every block row of the codec;
// the expectations are worked out from the codec's reading of each layout:
// the data bytes, highest first, as digits v, split or scaled by the row.
#include <gtest/gtest.h>

#include <dlt645/meter.h>

#include <string>
#include <vector>

#include "decode/block_rows.h"
#include "decode/item_rows.h"
#include "meter/meter_support.h"
#include "support/gbk.h"

namespace dlt645metertest {
namespace {

struct ReadCase {
    const char *name;
    uint16_t id;
    std::string items;  // the profile's items; the rest keep their initial values
    std::vector<std::string> fields;
};

// The meter's password 12345602, rate 2400 and clock 2026-12-25 10:00:00, a
// Friday, give C212, C222, C010 and C011.
const ReadCase kItems[] = {
    // 00 01 12 00: v = 120100, dValue = v x 0.01.
    {"Energy9010", 0x9010, R"("9010": "1201.00")", {"dValue=1201", "nValue=-1"}},
    {"ReactiveEnergy9110", 0x9110, R"("9110": "34.56")", {"dValue=34.56"}},
    // Three bytes 45 23 01: v = 12345, dValue = v x 0.0001.
    {"DemandA010", 0xA010, R"("A010": "1.2345")", {"dValue=1.2345"}},
    // MMDDhhmm 12240830: minute, hour, day, month; nValue v / 10^6 = 12.
    {"DemandTimeB010", 0xB010, R"("B010": "12-24 08:30")",
     {"nMonth=12", "nDay=24", "nHour=8", "nMinute=30", "nValue=12"}},
    {"DemandTimeB410", 0xB410, R"("B410": "01-02 03:04")",
     {"nMonth=1", "nDay=2", "nHour=3", "nMinute=4", "nValue=1"}},
    {"DemandTimeB810", 0xB810, R"("B810": "07-08 09:10")",
     {"nMonth=7", "nDay=8", "nHour=9", "nMinute=10", "nValue=7"}},
    {"LastProgrammingB210", 0xB210, R"("B210": "11-30 23:59")",
     {"nMonth=11", "nDay=30", "nHour=23", "nMinute=59"}},
    {"ProgrammingsB212", 0xB212, R"("B212": "17")", {"nValue=17"}},
    {"BatteryTimeB214", 0xB214, R"("B214": "123456")", {"nMinute=123456"}},
    {"PhaseFailuresB310", 0xB310, R"("B310": "42")", {"nValue=42"}},
    {"PhaseFailureTimeB320", 0xB320, R"("B320": "5000")", {"nMinute=5000"}},
    {"PhaseFailureStartB330", 0xB330, R"("B330": "01-02 03:04")",
     {"nMonth=1", "nDay=2", "nHour=3", "nMinute=4"}},
    // B34F is an item despite its F.
    {"PhaseFailureEndB34F", 0xB34F, R"("B34F": "05-06 07:08")",
     {"nMonth=5", "nDay=6", "nHour=7", "nMinute=8"}},
    {"PhaseFailureRecordB350", 0xB350, R"("B350": "12345678")", {"nValue=12345678"}},
    // Amounts in bytes 0-3 and 4-7, then the date-time of bytes 8-12, whose
    // v / 10^8 (the year) is the last nValue.
    {"AmountsB370", 0xB370, R"("B370": "12.34,56.78,26-12-25 10:05")",
     {"aString=12.34|56.78", "nYear=26", "nMonth=12", "nDay=25", "nHour=10", "nMinute=5",
      "nValue=26"}},
    {"AmountsB38F", 0xB38F, R"("B38F": "0.01,9999.99,26-01-02 03:04")",
     {"aString=0.01|9999.99", "nYear=26", "nMonth=1", "nDay=2"}},
    // 20 02: v = 220.
    {"VoltageB611", 0xB611, R"("B611": "220")", {"nValue=220"}},
    {"CurrentB621", 0xB621, R"("B621": "12.34")", {"nValue=1234", "dValue=12.34"}},
    // The meter sends XX.XXXX kW (45 23 01); the codec gives v x 0.001.
    {"ActivePowerB630", 0xB630, R"("B630": "1.2345")", {"nValue=12345", "dValue=12.345"}},
    {"PowerLimitB634", 0xB634, R"("B634": "12.34")", {"nValue=1234", "dValue=12.34"}},
    {"ReactivePowerB640", 0xB640, R"("B640": "5.67")", {"nValue=567", "dValue=5.67"}},
    {"PowerFactorB650", 0xB650, R"("B650": "0.987")", {"nValue=987", "dValue=0.987"}},
    {"PrepaidValueB710", 0xB710, R"("B710": "123")", {"nValue=123"}},
    // YYMMDDhhmm 2612241805: nYear the two-digit year, nValue v / 10^8.
    {"PrepaidDateTimeB730", 0xB730, R"("B730": "26-12-24 18:05")",
     {"nYear=26", "nMonth=12", "nDay=24", "nHour=18", "nMinute=5", "nValue=26"}},
    {"PrepaidDateTimeB74F", 0xB74F, R"("B74F": "27-01-31 00:00")",
     {"nYear=27", "nMonth=1", "nDay=31"}},
    // Digits 2612241805 01020304: the four pairs 04, 03, 02, 01 into byDi0Low,
    // byDi1Mid, byDi0High, byDi1High; the ten above as YYMMDDhhmm.
    {"FourPairsB750", 0xB750, R"("B750": "26,12,24,18,05,01,02,03,04")",
     {"byDi0Low=4", "byDi1Mid=3", "byDi0High=2", "byDi1High=1", "nYear=26", "nMonth=12",
      "nDay=24", "nHour=18", "nMinute=5"}},
    {"PrepaidDateTimeB7A0", 0xB7A0, R"("B7A0": "26-01-02 03:04")",
     {"nYear=26", "nMonth=1", "nDay=2", "nHour=3", "nMinute=4"}},
    // The clock: 05 25 12 26 (WW DD MM YY), the year read as 2026.
    {"DateC010", 0xC010, "", {"nYear=2026", "nMonth=12", "nDay=25", "nWeek=5", "nValue=26"}},
    // 00 00 10 (ss mm hh): nValue v / 10^4 = 10.
    {"TimeC011", 0xC011, "", {"nHour=10", "nMinute=0", "nSecond=0", "nValue=10"}},
    // Status 05: D0 and D2, each line with a line feed.
    {"ErrorStatusC018", 0xC018, R"("C018": "05")",
     {"nValue=5", "cMessage=非法数据\n密码错\n"}},
    {"RunStatusC020", 0xC020, R"("C020": "10")", {"nValue=10", "cMessage=有功功率：反向\n"}},
    {"VoltageStatusC025", 0xC025, R"("C025": "03")",
     {"nValue=3", "cMessage=电压相序错\nA相失压\n"}},
    {"ConstantC030", 0xC030, R"("C030": "3200")", {"nValue=3200"}},
    {"MeterNumberC032", 0xC032, R"("C032": "000000000001")",
     {"aString=000000000001", "cMessage=000000000001"}},
    {"UserNumberC033", 0xC033, R"("C033": "1234AB")",
     {"aString=0000001234AB", "cMessage=0000001234AB"}},
    // YYMMDD 260102: day, month, year; nValue v / 10^4 = 26.
    {"DateC035", 0xC035, R"("C035": "26-01-02")", {"nDay=2", "nMonth=1", "nYear=26", "nValue=26"}},
    {"DemandPeriodC111", 0xC111, R"("C111": "15")", {"nMinute=15"}},
    {"ScrollTimeC113", 0xC113, R"("C113": "5")", {"nSecond=5"}},
    {"DecimalsC115", 0xC115, R"("C115": "2")", {"nValue=2"}},
    // 10 25 (hh DD): v = 2510, its eight digits 0 0 0 0 2 5 1 0; nValue the
    // last quotient, the tens digit.
    {"ReadingDateC117", 0xC117, R"("C117": "25,10")", {"aDWord=0,0,0,0,2,5,1,0", "nValue=1"}},
    {"LoadDayC118", 0xC118, R"("C118": "3")", {"nValue=3"}},
    {"StartReadingC119", 0xC119, R"("C119": "123456.78")", {"nValue=12345678", "dValue=123456.78"}},
    {"PulseWidthC211", 0xC211, R"("C211": "80")", {"nSecond=80", "nValue=80"}},
    // The password 12345602 goes 02 56 34 12 and reads back as its digits.
    {"PasswordC212", 0xC212, "", {"nValue=12345602"}},
    // The rate byte 10 is 2400 bit/s.
    {"RateC222", 0xC222, "", {"nValue=2400"}},
    {"TariffsC313", 0xC313, R"("C313": "4")", {"nValue=4"}},
    // 02 01 03 (NN DD MM): table 2 from 03-01; nExtra v / 10^4 = 3.
    {"ZoneC321", 0xC321, R"("C321": "03,01,02")", {"nValue=2", "nDay=1", "nMonth=3", "nExtra=3"}},
    {"SegmentC331", 0xC331, R"("C331": "06,30,01")",
     {"nValue=1", "nMinute=30", "nHour=6", "nExtra=6"}},
    {"SegmentC3A1", 0xC3A1, R"("C3A1": "23,59,08")", {"nValue=8", "nMinute=59", "nHour=23"}},
    {"HolidayC411", 0xC411, R"("C411": "10,01,02")", {"nValue=2", "nDay=1", "nMonth=10"}},
    {"RestDayTableC41E", 0xC41E, R"("C41E": "2")", {"nValue=2"}},
    // MMDDhhmm 12251030 with nExtra v itself.
    {"LoadStartC510", 0xC510, R"("C510": "12,25,10,30")",
     {"nMonth=12", "nDay=25", "nHour=10", "nMinute=30", "nValue=12", "nExtra=12251030"}},
    {"LoadIntervalC511", 0xC511, R"("C511": "15")", {"nMinute=15"}},
    {"ClassC6C610", 0xC610, R"("C610": "507")", {"nValue=507"}},
    {"ClassC6C623", 0xC623, R"("C623": "9")", {"nValue=9"}},
    {"ClassC6C630", 0xC630, R"("C630": "1234")", {"nValue=1234"}},
    // YYMMDDhhmm 2612251000: the year pair into nYear and v / 10^8 into nExtra.
    {"DateTimeCA13", 0xCA13, R"("CA13": "26-12-25 10:00")",
     {"nYear=26", "nExtra=26", "nMonth=12", "nDay=25", "nHour=10", "nMinute=0"}},
    // 34 12: the low pair, then the high pair; nExtra the high pair.
    {"TwoPairsCA14", 0xCA14, R"("CA14": "12,34")", {"aDWord=34,12", "nExtra=12"}},
    {"CountsCB10", 0xCB10, R"("CB10": "3")", {"nValue=3"}},
    {"ZoneCB21", 0xCB21, R"("CB21": "04,05,01")", {"nValue=1", "nDay=5", "nMonth=4"}},
    {"SegmentCB31", 0xCB31, R"("CB31": "07,00,02")", {"nValue=2", "nMinute=0", "nHour=7"}},
};

// Block cases on a meter without initial values: the block is exactly the
// items the profile gives, in identifier order.
const ReadCase kBlocks[] = {
    // C010 then C011: 05 25 12 26 00 00 10; aDWord year, month, day, week,
    // hour, minute, second, and their "%02d" texts.
    {"DateTimeC01F", 0xC01F, "",
     {"aDWord=2026,12,25,5,10,0,0", "aString=2026|12|25|05|10|00|00"}},
    {"ConstantsC03F", 0xC03F,
     R"("C030": "1200", "C031": "3600", "C032": "000000000001", "C033": "112233445566",
        "C034": "ABCDEF012345")",
     {"aString=001200|003600|000000000001|112233445566|ABCDEF012345", "aDWord=1200,3600"}},
    // 15 01 05 10 02 04, C117 as 10 25 (hour, day), 01, then the readings.
    {"SettingsC11F", 0xC11F,
     R"("C111": "15", "C112": "1", "C113": "5", "C114": "10", "C115": "2", "C116": "4",
        "C117": "25,10", "C118": "1", "C119": "123456.78", "C11A": "0.50")",
     {"aDWord=15,1,5,10,2,4,25,10,1", "aString=15|01|05|10|02|04|25|10|01|123456.78|00000.50",
      "dValue=123456.78"}},
    // 80 00, then the password 02 56 34 12: width 0080, level 02, password 123456.
    {"PulsePasswordC21F", 0xC21F, R"("C211": "80")",
     {"aDWord=80,2,123456", "aString=80|02|123456"}},
    {"CountsC31F", 0xC31F, R"("C310": "4", "C311": "2", "C312": "8", "C313": "4", "C314": "13")",
     {"aDWord=4,2,8,4,13", "aString=04|02|08|04|13"}},
    // Each zone NN DD MM, listed month, day, table.
    {"ZonesC32F", 0xC32F, R"("C321": "03,01,01", "C322": "06,15,02")",
     {"aDWord=3,1,1,6,15,2", "aString=03|01|01|06|15|02"}},
    {"SegmentsC33F", 0xC33F, R"("C331": "06,30,01", "C332": "22,00,02")",
     {"aDWord=6,30,1,22,0,2", "aString=06|30|01|22|00|02"}},
    {"SegmentsC3AF", 0xC3AF, R"("C3A1": "00,00,03")", {"aDWord=0,0,3"}},
    // C41E, one byte after the holidays, is not decoded.
    {"HolidaysC41F", 0xC41F, R"("C411": "10,01,02", "C412": "05,01,01", "C41E": "2")",
     {"aDWord=10,1,2,5,1,1"}},
    // 30 10 25 12 (mm hh DD MM), then C511 0015.
    {"LoadRecordC51F", 0xC51F, R"("C510": "12,25,10,30", "C511": "15")",
     {"aDWord=12,25,10,30,15", "aString=12|25|10|30|0015"}},
    // The composite groups: the codec's own example of this layout.
    {"Composite901F", 0x901F,
     R"("901F": {"remaining": "123456.78", "amount": "345678.90", "sign": "01", "purchases": 4660,
                 "digits": "12345678", "device": "05", "run": "80", "type": "83"})",
     {"aString=123456.78|-345678.90|4660|12345678||-存储器故障：异常\n-电池电压：异常\n|485表10(30)A",
      "aDWord=4660,128,5,83"}},
    {"Composite921F", 0x921F, R"("921F": {"remaining": "1.00", "type": "91"})",
     {"aString=000001.00|0000000.00|0|00000000|||载波表1.5(6)A", "aDWord=0,0,0,91"}},
    {"Composite941F", 0x941F, R"("941F": {"amount": "2.00", "sign": "00"})",
     {"aDWord=0,0,0,83"}},
    {"Composite961F", 0x961F, R"("961F": {"purchases": 300})", {"aDWord=300,0,0,83"}},
    {"Composite981F", 0x981F, R"("981F": {"run": "01"})", {"aDWord=0,1,0,83"}},
    {"Composite9A1F", 0x9A1F, R"("9A1F": {"device": "02"})", {"aDWord=0,0,2,83"}},
    // Four-byte entries: six digits, a point, two.
    {"Energy040F", 0x040F, R"("0400": "1.00", "0401": "2.50")", {"aString=000001.00|000002.50"}},
    {"Energy045F", 0x045F, R"("0450": "999999.99")", {"aString=999999.99"}},
    {"Energy902F", 0x902F, R"("9020": "1.00", "9021": "2.50")", {"aString=000001.00|000002.50"}},
    {"Energy911F", 0x911F, R"("9110": "34.56")", {"aString=000034.56"}},
    {"Energy916F", 0x916F, R"("9160": "0.01", "9164": "0.02")", {"aString=000000.01|000000.02"}},
    {"Energy942F", 0x942F, R"("9420": "7.00")", {"aString=000007.00"}},
    {"Energy951F", 0x951F, R"("9510": "7.00")", {"aString=000007.00"}},
    {"Energy982F", 0x982F, R"("9820": "8.00")", {"aString=000008.00"}},
    {"Energy996F", 0x996F, R"("9960": "9.00")", {"aString=000009.00"}},
    // Three-byte entries: two digits, a point, four.
    {"DemandA01F", 0xA01F, R"("A010": "1.2345", "A011": "0.5")", {"aString=01.2345|00.5000"}},
    {"DemandA02F", 0xA02F, R"("A020": "2")", {"aString=02.0000"}},
    {"DemandA11F", 0xA11F, R"("A110": "3")", {"aString=03.0000"}},
    {"DemandA41F", 0xA41F, R"("A410": "4")", {"aString=04.0000"}},
    {"DemandA56F", 0xA56F, R"("A560": "5")", {"aString=05.0000"}},
    {"DemandA82F", 0xA82F, R"("A820": "6")", {"aString=06.0000"}},
    {"DemandA91F", 0xA91F, R"("A910": "7")", {"aString=07.0000"}},
    // MMDDhhmm entries: month, day, hour, minute each.
    {"DemandTimeB01F", 0xB01F, R"("B010": "12-24 08:30", "B011": "01-02 03:04")",
     {"aDWord=12,24,8,30,1,2,3,4", "aString=12|24|08|30|01|02|03|04"}},
    {"DemandTimeB02F", 0xB02F, R"("B020": "02-03 04:05")", {"aDWord=2,3,4,5"}},
    {"DemandTimeB16F", 0xB16F, R"("B160": "02-03 04:05")", {"aDWord=2,3,4,5"}},
    {"DemandTimeB41F", 0xB41F, R"("B410": "02-03 04:05")", {"aDWord=2,3,4,5"}},
    {"DemandTimeB51F", 0xB51F, R"("B510": "02-03 04:05")", {"aDWord=2,3,4,5"}},
    {"DemandTimeB82F", 0xB82F, R"("B820": "02-03 04:05")", {"aDWord=2,3,4,5"}},
    {"DemandTimeB91F", 0xB91F, R"("B910": "02-03 04:05")", {"aDWord=2,3,4,5"}},
    // B210 and B211 in frame order (mm hh DD MM), the counts and the battery time.
    {"ProgrammingB21F", 0xB21F,
     R"("B210": "11-30 23:59", "B211": "12-01 00:15", "B212": "17", "B213": "3", "B214": "123456")",
     {"aDWord=11,30,23,59,12,1,0,15,17,3,123456",
      "aString=11|30|23|59|12|01|00|15|0017|0003|123456"}},
    {"PhaseFailuresB31F", 0xB31F, R"("B310": "42", "B311": "7")",
     {"aDWord=42,7", "aString=0042|0007"}},
    {"PhaseFailureTimesB32F", 0xB32F, R"("B320": "5000", "B321": "12")",
     {"aDWord=5000,12", "aString=005000|000012"}},
    {"VoltagesB61F", 0xB61F, R"("B611": "220", "B612": "221", "B613": "219")",
     {"aDWord=220,221,219", "aString=0220|0221|0219"}},
    {"CurrentsB62F", 0xB62F, R"("B621": "12.34", "B622": "0.50", "B623": "5.00")",
     {"aString=12.34|00.50|05.00"}},
    // Four powers of three bytes, then B634 and B635 of two.
    {"ActivePowersB63F", 0xB63F,
     R"("B630": "1.2345", "B631": "0.5", "B632": "2", "B633": "10.1234", "B634": "12.34",
        "B635": "5.5")",
     {"aString=01.2345|00.5000|02.0000|10.1234|12.34|05.50"}},
    {"ReactivePowersB64F", 0xB64F, R"("B640": "5.67", "B641": "0.01")", {"aString=05.67|00.01"}},
    {"PowerFactorsB65F", 0xB65F, R"("B650": "0.987", "B651": "1")", {"aString=0.987|1.000"}},
};

void ExpectRead(const ReadCase &c, bool defaults) {
    SCOPED_TRACE(c.name);
    Bus bus = OneMeter(c.items, defaults);
    auto request = ReadRecord(c.id);
    request->nAltDataId = c.id;  // confirms a whole-block energy read
    const Exchange exchange = Send(bus, *request);
    ASSERT_EQ(exchange.outcome, Outcome::kReply) << exchange.view;
    const Decoded decoded = Decode(exchange.reply);
    EXPECT_EQ(decoded.result, 1) << dlt645test::Utf8FromGbk(decoded->cMessage);
    char id[8];
    std::snprintf(id, sizeof id, "%04X", c.id);
    ExpectFields(*decoded, {std::string("wDataId=") + id, "byFunction=1"});
    ExpectFields(*decoded, c.fields);
}

TEST(MeterReads, ItemsReadBackAsTheCodecRendersThem) {
    for (const ReadCase &c : kItems) ExpectRead(c, true);
}

TEST(MeterReads, BlocksAreTheirItemsInOrder) {
    for (const ReadCase &c : kBlocks) ExpectRead(c, false);
}

// Every item row and every block row of the codec has a case above.
TEST(MeterReads, EveryRowOfTheDecodersHasACase) {
    for (const dlt645::ItemRow &row : dlt645::kItemRows) {
        bool covered = false;
        for (const ReadCase &c : kItems) covered = covered || (c.id >= row.first && c.id <= row.last);
        for (const ReadCase &c : kBlocks) covered = covered || (c.id >= row.first && c.id <= row.last);
        EXPECT_TRUE(covered) << std::hex << row.first << ".." << row.last;
    }
    for (const dlt645::BlockRow &row : dlt645::kBlockRows) {
        bool covered = false;
        for (const ReadCase &c : kBlocks) covered = covered || (c.id >= row.first && c.id <= row.last);
        EXPECT_TRUE(covered) << std::hex << row.first << ".." << row.last;
    }
}

// The meter of no profile answers every item with a width and every block of
// the codec's dispatch table, and each reply is accepted by Protocol2Param.
TEST(MeterReads, TheDefaultMeterAnswersEverything) {
    Bus bus(std::vector<dlt645::meter::Meter>(1));
    std::vector<uint16_t> ids;
    for (uint32_t id = 0; id <= 0xFFFF; ++id) {
        if (dlt645::meter::WidthOf(static_cast<uint16_t>(id)) != 0) ids.push_back(static_cast<uint16_t>(id));
    }
    for (const dlt645::BlockRow &row : dlt645::kBlockRows) {
        for (uint32_t id = row.first; id <= row.last; id += row.step) ids.push_back(static_cast<uint16_t>(id));
    }
    for (const uint16_t id : ids) {
        auto request = ReadRecord(id);
        request->nAltDataId = id;
        request->nValue = id;  // 9000, A000 and B000 read the item in nValue
        const Exchange exchange = Send(bus, *request);
        ASSERT_EQ(exchange.outcome, Outcome::kReply) << std::hex << id << " " << exchange.view;
        EXPECT_GT(exchange.reply.size(), 14u) << std::hex << id;
        EXPECT_EQ(Decode(exchange.reply).result, 1) << std::hex << id;
    }
}

// Replies byte for byte, worked out by hand: 68, the address 01 00 00 00 00 00,
// 68, 81, L, DI0 + 33, DI1 + 33, the data + 33, the sum from the first 68,
// 16. The sums: 68 + 01 + 68 = D1; D1 + 81 = 152.
TEST(MeterReads, RepliesByteForByte) {
    struct Case {
        uint16_t id;
        std::string items;
        const char *frame;
    };
    const Case cases[] = {
        // 00 01 12 00 -> 33 34 45 33; 152 + 06 + 43 + C3 + 33 + 34 + 45 + 33 = 33D.
        {0x9010, R"("9010": "1201.00")", "68 01 00 00 00 00 00 68 81 06 43 C3 33 34 45 33 3D 16"},
        // 20 02 -> 53 35; 152 + 04 + 44 + E9 + 53 + 35 = 30B.
        {0xB611, R"("B611": "220")", "68 01 00 00 00 00 00 68 81 04 44 E9 53 35 0B 16"},
        // 34 12 -> 67 45; 152 + 04 + 54 + E9 + 67 + 45 = 33F.
        {0xB621, R"("B621": "12.34")", "68 01 00 00 00 00 00 68 81 04 54 E9 67 45 3F 16"},
        // XX.XXXX: 45 23 01 -> 78 56 34; 152 + 05 + 63 + E9 + 78 + 56 + 34 = 3A5.
        {0xB630, R"("B630": "1.2345")", "68 01 00 00 00 00 00 68 81 05 63 E9 78 56 34 A5 16"},
        // Friday 2026-12-25: 05 25 12 26 -> 38 58 45 59; 152 + 06 + 43 + F3 +
        // 38 + 58 + 45 + 59 = 3BC.
        {0xC010, "", "68 01 00 00 00 00 00 68 81 06 43 F3 38 58 45 59 BC 16"},
        // 10:00:00: 00 00 10 -> 33 33 43; 152 + 05 + 44 + F3 + 33 + 33 + 43 = 337.
        {0xC011, "", "68 01 00 00 00 00 00 68 81 05 44 F3 33 33 43 37 16"},
        // 01 00 00 00 00 00 -> 34 33 33 33 33 33; 152 + 08 + 65 + F3 + 34 +
        // 5 x 33 = 3E5.
        {0xC032, R"("C032": "000000000001")",
         "68 01 00 00 00 00 00 68 81 08 65 F3 34 33 33 33 33 33 E5 16"},
        // Groups 78 56 34 12 / 90 78 56 34 01 / 34 12 / 78 56 34 12 / 05 80 /
        // 83, + 33 each. 152 + 14 + 52 + C3 = 27B; + 1E0 (AB 89 67 45) = 45B;
        // + 25E (C3 AB 89 67) = 6B9; + 34 = 6ED; + AC (67 45) = 799; + 1E0 =
        // 979; + 38 + B3 + B6 = B1A.
        {0x901F,
         R"("901F": {"remaining": "123456.78", "amount": "345678.90", "sign": "01",
                     "purchases": 4660, "digits": "12345678", "device": "05", "run": "80",
                     "type": "83"})",
         "68 01 00 00 00 00 00 68 81 14 52 C3 AB 89 67 45 C3 AB 89 67 34 67 45 AB 89 67 45 "
         "38 B3 B6 1A 16"},
    };
    for (const Case &c : cases) {
        Bus bus = OneMeter(c.items);
        auto request = ReadRecord(c.id);
        request->nAltDataId = c.id;
        EXPECT_EQ(Hex(Send(bus, *request).reply), c.frame) << std::hex << c.id;
    }
}

}  // namespace
}  // namespace dlt645metertest
