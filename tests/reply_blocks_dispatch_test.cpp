// Block dispatch: the identifier in the reply frame picks the block decoder,
// a block identifier without a decoder is accepted with empty lists, and
// every decoder takes every data length 1 .. 253 of any bytes.
#include <gtest/gtest.h>

#include <dlt645/dlt645.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "frames/regions.h"
#include "support/blocks.h"
#include "support/gbk.h"
#include "support/hex.h"
#include "support/reply.h"

namespace dlt645test {
namespace {

enum class Decoder {
    kDateTime,        // C01F
    kConstants,       // C03F
    kSettings,        // C11F
    kPassword,        // C21F
    kCounts,          // C31F
    kZones,           // C32F
    kPeriods,         // C33F .. C3AF
    kHolidays,        // C41F
    kLoadRecord,      // C51F
    kComposite,       // 901F family
    kEnergy,          // 4-byte energy entries
    kDemand,          // 3-byte demand entries
    kDemandTime,      // 4-byte MMDDhhmm entries
    kProgramming,     // B21F
    kFailureCounts,   // B31F
    kFailureTimes,    // B32F
    kVoltages,        // B61F
    kCurrents,        // B62F, B64F
    kActivePowers,    // B63F
    kPowerFactors,    // B65F
    kNone,            // no row
};

// first, first + 0x10, ... last: DI0 runs 1F, 2F, ... within one DI1.
std::vector<uint16_t> Series(uint16_t first, uint16_t last) {
    std::vector<uint16_t> ids;
    for (unsigned di = first; di <= last; di += 0x10) ids.push_back(static_cast<uint16_t>(di));
    return ids;
}

std::vector<uint16_t> Ids(std::initializer_list<std::vector<uint16_t>> parts) {
    std::vector<uint16_t> ids;
    for (const auto &part : parts) ids.insert(ids.end(), part.begin(), part.end());
    return ids;
}

struct DispatchRow {
    const char *name;
    Decoder decoder;
    std::vector<uint16_t> ids;
};

const DispatchRow kRows[] = {
    {"DateTime", Decoder::kDateTime, {0xC01F}},
    {"Constants", Decoder::kConstants, {0xC03F}},
    {"Settings", Decoder::kSettings, {0xC11F}},
    {"Password", Decoder::kPassword, {0xC21F}},
    {"Counts", Decoder::kCounts, {0xC31F}},
    {"Zones", Decoder::kZones, {0xC32F}},
    {"Periods", Decoder::kPeriods, Series(0xC33F, 0xC3AF)},
    {"Holidays", Decoder::kHolidays, {0xC41F}},
    {"LoadRecord", Decoder::kLoadRecord, {0xC51F}},
    {"Composite", Decoder::kComposite, {0x901F, 0x921F, 0x941F, 0x961F, 0x981F, 0x9A1F}},
    {"Energy", Decoder::kEnergy,
     Ids({Series(0x040F, 0x045F), {0x902F}, Series(0x911F, 0x916F), {0x942F},
          Series(0x951F, 0x956F), {0x982F}, Series(0x991F, 0x996F)})},
    {"Demand", Decoder::kDemand,
     Ids({{0xA01F, 0xA02F}, Series(0xA11F, 0xA16F), {0xA41F, 0xA42F}, Series(0xA51F, 0xA56F),
          {0xA81F, 0xA82F}, Series(0xA91F, 0xA96F)})},
    {"DemandTime", Decoder::kDemandTime,
     Ids({{0xB01F, 0xB02F}, Series(0xB11F, 0xB16F), {0xB41F, 0xB42F}, Series(0xB51F, 0xB56F),
          {0xB81F, 0xB82F}, Series(0xB91F, 0xB96F)})},
    {"Programming", Decoder::kProgramming, {0xB21F}},
    {"FailureCounts", Decoder::kFailureCounts, {0xB31F}},
    {"FailureTimes", Decoder::kFailureTimes, {0xB32F}},
    {"Voltages", Decoder::kVoltages, {0xB61F}},
    {"Currents", Decoder::kCurrents, {0xB62F, 0xB64F}},
    {"ActivePowers", Decoder::kActivePowers, {0xB63F}},
    {"PowerFactors", Decoder::kPowerFactors, {0xB65F}},
    // Block identifiers next to the rows, and of class F (wDataId shows them
    // as class C, the dispatch sees F).
    {"NoRow", Decoder::kNone,
     {0xC00F, 0xC02F, 0xC04F, 0xC10F, 0xC12F, 0xC20F, 0xC22F, 0xC30F, 0xC3BF, 0xC3FF, 0xC40F,
      0xC42F, 0xC50F, 0xC52F, 0x03FF, 0x046F, 0x900F, 0x903F, 0x910F, 0x917F, 0x922F, 0x931F,
      0x962F, 0x9A2F, 0x9B1F, 0x90F0, 0xA03F, 0xA17F, 0xA21F, 0xA43F, 0xA61F, 0xA83F, 0xA97F,
      0xB03F, 0xB17F, 0xB22F, 0xB30F, 0xB36F, 0xB60F, 0xB66F, 0xB43F, 0xB97F, 0xF01F, 0xF31F,
      0xF33F, 0xF61F, 0xFFFF}},
};

// One reply per decoder, chosen so that no other decoder gives the same lists
// (8 energy bytes are two energy entries but one composite group; 14 demand
// bytes are four entries, where B63F would add a fifth text).
struct Probe {
    Decoder decoder;
    std::string data;
    Decoded fields;
    std::vector<std::string> texts;
    std::vector<uint32_t> numbers;
};

const Probe kProbes[] = {
    {Decoder::kDateTime, "03 15 07 08 45 30 14",
     Decoded().Year(2008).Month(7).Day(15).Week(3).Hour(14).Minute(30).Second(45),
     {"2008", "07", "15", "03", "14", "30", "45"}, {2008, 7, 15, 3, 14, 30, 45}},
    {Decoder::kConstants,
     "00 32 01 / 00 64 00 / 78 56 34 12 00 00 / 21 43 65 87 09 00 / 56 34 12 00 00 00", Decoded(),
     {"013200", "006400", "000012345678", "000987654321", "000000123456"}, {13200, 6400}},
    {Decoder::kSettings, "15 01 05 10 02 04 / 08 25 / 05 / 78 56 34 12 / 50 12 00 00",
     Decoded().Hour(8).Day(25).Extra(5).Real(123456.78),
     {"15", "01", "05", "10", "02", "04", "25", "08", "05", "123456.78", "00012.50"},
     {15, 1, 5, 10, 2, 4, 25, 8, 5}},
    {Decoder::kPassword, "80 00 / 02 / 56 34 12", Decoded().Value(80), {"80", "02", "123456"},
     {80, 2, 123456}},
    {Decoder::kCounts, "02 04 08 04 00", Decoded(), {"02", "04", "08", "04", "01"},
     {2, 4, 8, 4, 1}},
    {Decoder::kZones, "01 15 03", Decoded().Extra(1).Day(15).Month(3), {"03", "15", "01"},
     {3, 15, 1}},
    {Decoder::kPeriods, "01 00 08", Decoded().Value(1).Minute(0).Hour(8), {"08", "00", "01"},
     {8, 0, 1}},
    {Decoder::kHolidays, "01 15 03", Decoded().Extra(1).Day(15).Month(3), {"03", "15", "01"},
     {3, 15, 1}},
    {Decoder::kLoadRecord, "30 08 01 07 / 15 00", Decoded().MonthToMinute(7, 1, 8, 30).Value(15),
     {"07", "01", "08", "30", "0015"}, {7, 1, 8, 30, 15}},
    {Decoder::kComposite, "78 56 34 12 / 90 78 56 34 01 / 34 12 / 78 56 34 12 / 05 80 / 83",
     Decoded(),
     {"123456.78", "-345678.90", "4660", "12345678", "",
      std::string(kCompositeList2[0]) + "\n" + kCompositeList2[2] + "\n", "485表10(30)A"},
     {4660, 128, 5, 83}},
    {Decoder::kEnergy, "78 56 34 12 / 45 23 01 00", Decoded(), {"123456.78", "000123.45"}, {}},
    {Decoder::kDemand, "56 34 12 / 00 00 01 / 00 00 02 / 00 00 03 / 50 00", Decoded(),
     {"12.3456", "01.0000", "02.0000", "03.0000"}, {}},
    {Decoder::kDemandTime, "30 14 15 07", Decoded().MonthToMinute(7, 15, 14, 30),
     {"07", "15", "14", "30"}, {7, 15, 14, 30}},
    {Decoder::kProgramming, "30 14 15 07 / 00 09 01 02 / 23 01 / 05 00 / 00 12 00",
     Decoded().MonthToMinute(2, 1, 9, 0),
     {"07", "15", "14", "30", "02", "01", "09", "00", "0123", "0005", "001200"},
     {7, 15, 14, 30, 2, 1, 9, 0, 123, 5, 1200}},
    // As two 2-byte counts; B32F would read one 3-byte time, 070123.
    {Decoder::kFailureCounts, "23 01 / 07 00", Decoded().Value(7), {"0123", "0007"}, {123, 7}},
    {Decoder::kFailureTimes, "56 34 12 / 00 10 00", Decoded().Value(1000), {"123456", "001000"},
     {123456, 1000}},
    {Decoder::kVoltages, "20 02 / 19 02 / 21 02", Decoded().Value(221), {"0220", "0219", "0221"},
     {220, 219, 221}},
    // 12.34 as a current; a power factor would be 1.234.
    {Decoder::kCurrents, "34 12", Decoded(), {"12.34"}, {}},
    {Decoder::kActivePowers, "56 34 12 / 00 00 01 / 00 00 02 / 00 00 03 / 50 00 / 60 00",
     Decoded(), {"12.3456", "01.0000", "02.0000", "03.0000", "00.50", "00.60"}, {}},
    {Decoder::kPowerFactors, "87 09", Decoded(), {"0.987"}, {}},
    {Decoder::kNone, "03 15 07 08 45 30 14 00 00 01 02 03 04 05 06 07 08 09", Decoded(), {}, {}},
};

const Probe &ProbeOf(Decoder decoder) {
    for (const Probe &probe : kProbes) {
        if (probe.decoder == decoder) return probe;
    }
    throw std::logic_error("no probe");
}

std::string IdText(uint16_t di) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(di));
    return text;
}

TEST(BlockDispatch, EveryIdentifierReachesItsDecoder) {
    for (const DispatchRow &row : kRows) {
        const Probe &probe = ProbeOf(row.decoder);
        for (uint16_t di : row.ids) {
            SCOPED_TRACE(std::string(row.name) + " " + IdText(di));
            ExpectBlock(di, BlockBytes(probe.data), probe.fields, probe.texts, probe.numbers);
        }
    }
}

// The host asked for C01F, but the reply carries C31F: the reply decides,
// and wDataId follows it.
TEST(BlockDispatch, TheReplyIdentifierDecidesNotTheRequest) {
    ForEachLayout(
        BlockReply(0xC31F, "02 04 08 04 00"), [](PROTOCOL_PARAM &p) { p.wDataId = 0xC01F; },
        [](ReplyRecord &record, int result) {
            EXPECT_EQ(result, 1);
            EXPECT_EQ(record->wDataId, 0xC31F);
            Decoded()
                .Strings({"02", "04", "08", "04", "01"})
                .Dwords({2, 4, 8, 4, 1})
                .ExpectIn(*record, 0xC31F);
        });
}

// F01F reaches the host as C01F, but the decoder reads F01F from the frame,
// and F01F has no row: nothing is decoded although C01F would be.
TEST(BlockDispatch, ClassFIsNotDecodedAsClassC) {
    ForEachLayout(BlockReply(0xF01F, "03 15 07 08 45 30 14"), nullptr,
                  [](ReplyRecord &record, int result) {
                      EXPECT_EQ(result, 1);
                      EXPECT_EQ(record->wDataId, 0xC01F);
                      Decoded().ExpectIn(*record, 0xF01F);
                  });
}

// Lists left by an earlier reply are emptied even when the new block has no
// decoder; nErrCode keeps the host's value and cMessage gets the initial text.
TEST(BlockDispatch, NoRowEmptiesTheListsAndKeepsThePresets) {
    for (uint16_t di : {0xC02F, 0x922F, 0xB66F}) {
        SCOPED_TRACE(IdText(di));
        ForEachLayout(BlockReply(di, "78 56 34 12 / 45 23 01 00"), nullptr,
                      [&](ReplyRecord &record, int result) {
                          EXPECT_EQ(result, 1);
                          EXPECT_EQ(record->nErrCode, kEarlierErrCode);
                          Decoded().ExpectIn(*record, di);
                      });
    }
}

// --- Every identifier, every length, any bytes -----------------------------

size_t TextCount(Decoder decoder, size_t n) {
    switch (decoder) {
    case Decoder::kDateTime: return 7;
    case Decoder::kConstants: return 5;
    case Decoder::kSettings: return 11;
    case Decoder::kPassword: return 3;
    case Decoder::kCounts: return 5;
    case Decoder::kZones:
    case Decoder::kPeriods:
    case Decoder::kHolidays: return 3 * (n / 3);
    case Decoder::kLoadRecord: return 5;
    case Decoder::kComposite:
        return (n >= 4) + (n >= 9) + (n >= 11) + (n >= 15) + 2 * (n >= 17) + (n >= 18);
    case Decoder::kEnergy: return n / 4;
    case Decoder::kDemand: return n / 3;
    case Decoder::kDemandTime: return 4 * (n / 4);
    case Decoder::kProgramming: return 8 + (n >= 9) + (n >= 11) + (n >= 13);
    case Decoder::kFailureCounts: return n / 2;
    case Decoder::kFailureTimes: return n / 3;
    case Decoder::kVoltages: return n / 2;
    case Decoder::kCurrents: return n / 2;
    case Decoder::kActivePowers: return std::min<size_t>(4, n / 3) + (n >= 13) + (n >= 15);
    case Decoder::kPowerFactors: return n / 2;
    case Decoder::kNone: return 0;
    }
    return 0;
}

size_t NumberCount(Decoder decoder, size_t n) {
    switch (decoder) {
    case Decoder::kConstants: return 2;
    case Decoder::kSettings: return 9;
    case Decoder::kComposite: return (n >= 11) + 2 * (n >= 17) + (n >= 18);
    case Decoder::kEnergy:
    case Decoder::kDemand:
    case Decoder::kCurrents:
    case Decoder::kActivePowers:
    case Decoder::kPowerFactors:
    case Decoder::kNone: return 0;
    default: return TextCount(decoder, n);  // the two lists run in parallel
    }
}

// The printf format of aString[i] where it is the text of aDWord[i].
const char *NumberFormat(Decoder decoder, size_t i) {
    switch (decoder) {
    case Decoder::kDateTime:
    case Decoder::kPassword:
    case Decoder::kCounts:
    case Decoder::kZones:
    case Decoder::kPeriods:
    case Decoder::kHolidays:
    case Decoder::kDemandTime: return "%02d";
    case Decoder::kSettings: return i < 9 ? "%02d" : nullptr;
    case Decoder::kLoadRecord: return i < 4 ? "%02d" : "%04d";
    case Decoder::kProgramming: return i < 8 ? "%02d" : i < 10 ? "%04d" : "%06d";
    case Decoder::kFailureCounts:
    case Decoder::kVoltages: return "%04d";
    case Decoder::kFailureTimes: return "%06d";
    default: return nullptr;
    }
}

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

// A text of hexadecimal digits with one "." at position point (or none for
// point < 0) and the given length.
bool IsDigitText(const std::string &text, size_t length, int point) {
    if (text.size() != length) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (static_cast<int>(i) == point ? text[i] != '.' : !IsHexDigit(text[i])) return false;
    }
    return true;
}

std::string Fixed2(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%08.2f", value);
    return text;
}

// Everything a decoded block must satisfy whatever its bytes; empty when it
// does, else what is wrong. Built without streams: it runs for every call of
// the loop below.
std::string Broken(Decoder decoder, const std::vector<uint8_t> &data,
                   const std::vector<std::string> &texts, const std::vector<uint32_t> &numbers,
                   const PROTOCOL_PARAM &record, const std::vector<std::string> &type_texts) {
    const size_t n = data.size();
    if (texts.size() != TextCount(decoder, n)) {
        return std::to_string(texts.size()) + " texts, expected " +
               std::to_string(TextCount(decoder, n));
    }
    if (numbers.size() != NumberCount(decoder, n)) {
        return std::to_string(numbers.size()) + " numbers, expected " +
               std::to_string(NumberCount(decoder, n));
    }
    std::string out;
    for (size_t i = 0; i < numbers.size() && i < texts.size(); ++i) {
        const char *format = NumberFormat(decoder, i);
        if (format == nullptr) continue;
        if (texts[i] != Format(format, static_cast<int32_t>(numbers[i]))) {
            out += " text " + std::to_string(i) + " \"" + texts[i] + "\" for " +
                   std::to_string(numbers[i]);
        }
    }
    auto expect_digits = [&](const char *what, const std::string &text, size_t length, int point) {
        if (!IsDigitText(text, length, point)) out += std::string(" ") + what + " \"" + text + "\"";
    };
    switch (decoder) {
    case Decoder::kCounts:
        for (uint32_t count : numbers) {
            if (count < 1 || count > 99) out += " count " + std::to_string(count);
        }
        break;
    case Decoder::kSettings:
        if (texts[9] != Fixed2(record.dValue)) out += " reading \"" + texts[9] + "\" for dValue";
        break;
    case Decoder::kConstants: {
        const size_t sizes[] = {3, 3, 6, 6, 6};
        size_t first = 0;
        for (size_t k = 0; k < 5; ++k) {
            const size_t present = n <= first ? 0 : std::min(sizes[k], n - first);
            expect_digits("constants text", texts[k], 2 * present, -1);
            first += sizes[k];
        }
        break;
    }
    case Decoder::kEnergy:
        for (const std::string &text : texts) expect_digits("energy", text, 9, 6);
        break;
    case Decoder::kDemand:
        for (const std::string &text : texts) expect_digits("demand", text, 7, 2);
        break;
    case Decoder::kCurrents:
        for (const std::string &text : texts) expect_digits("current", text, 5, 2);
        break;
    case Decoder::kPowerFactors:
        for (const std::string &text : texts) expect_digits("power factor", text, 5, 1);
        break;
    case Decoder::kActivePowers:
        for (size_t i = 0; i < texts.size() && i < 4; ++i) expect_digits("power", texts[i], 7, 2);
        if (n >= 14) expect_digits("power", texts[4], 5, 2);
        if (n >= 16) expect_digits("power", texts[5], 5, 2);
        break;
    case Decoder::kComposite:
        if (n >= 4) expect_digits("group 1", texts[0], 9, 6);
        if (n >= 9) {
            const char sign = data[8] == 0x01 ? '-' : '0';
            if (texts[1].size() != 10 || texts[1][0] != sign) out += " sign \"" + texts[1] + "\"";
            if (!texts[1].empty()) expect_digits("group 2", texts[1].substr(1), 9, 6);
        }
        if (n >= 11) {
            const uint32_t count = data[9] + 256u * data[10];
            if (numbers[0] != count || texts[2] != std::to_string(count)) out += " group 3";
        }
        if (n >= 15) expect_digits("group 4", texts[3], 8, -1);
        if (n >= 17 && (numbers[1] != data[16] || numbers[2] != data[15])) out += " status bytes";
        if (n >= 18) {
            std::string want;
            for (size_t t = 0; t < type_texts.size(); ++t) {
                if (kMeterTypes[t].code == numbers[3]) want = type_texts[t];
            }
            if (numbers[3] > 99 || texts[6] != want) {
                out += " meter type " + std::to_string(numbers[3]);
            }
        }
        break;
    default:
        break;
    }
    return out;
}

// Random bytes, and packed BCD with a letter now and then, so that both the
// letter paths and deep scans are reached.
std::vector<uint8_t> RandomBlock(std::mt19937 &random, size_t n, bool mostly_bcd) {
    std::vector<uint8_t> data(n);
    for (uint8_t &byte : data) {
        const uint32_t r = random();
        if (!mostly_bcd) {
            byte = static_cast<uint8_t>(r >> 24);
            continue;
        }
        // One nibble in eight is a letter A..F.
        auto nibble = [](uint32_t bits) {
            return (bits & 0x7) == 0 ? 10 + (bits >> 3) % 6 : (bits >> 3) % 10;
        };
        byte = static_cast<uint8_t>(nibble(r & 0xFFFF) << 4 | nibble(r >> 16));
    }
    return data;
}

// One record per identifier, used for every length: each call empties the
// lists and presets the fields again. The record's reserved regions are
// checked byte for byte after every call.
TEST(BlockRobustness, EveryIdentifierEveryLengthAnyBytes) {
    std::mt19937 random(645);
    const std::string initial = Gbk(kInitialText);
    const std::string address = std::string("000000000001") + std::string(20, '\0');
    std::vector<std::string> type_texts;
    for (const MeterType &type : kMeterTypes) type_texts.push_back(Gbk(type.text));
    // A few identifiers without a row stand for all of them here.
    const std::vector<uint16_t> without_row = {0xC02F, 0xC3BF, 0x922F, 0xA03F,
                                               0xB66F, 0xF01F, 0xFFFF};
    for (const DispatchRow &row : kRows) {
        const std::vector<uint16_t> &ids = row.decoder == Decoder::kNone ? without_row : row.ids;
        for (size_t index = 0; index < ids.size(); ++index) {
            const uint16_t di = ids[index];
            auto record = std::make_unique<PROTOCOL_PARAM>();
            PROTOCOL_PARAM &p = *record;
            FillReserved(p);
            p.nErrCode = kEarlierErrCode;
            p.nAltDataId = kEarlierAltId;
            bool failed = false;
            for (size_t n = 1; n <= 253 && !failed; ++n) {
                // A decoder of one identifier gets both fills at every length;
                // the identifiers of a larger row take turns.
                for (int fill = 0; fill < 2; ++fill) {
                    const size_t turn = n + index + static_cast<size_t>(fill);
                    if (ids.size() > 1 && turn % 2 != 0) continue;
                    const std::vector<uint8_t> data = RandomBlock(random, n, fill == 1);
                    const std::vector<uint8_t> frame = ReadReply(di, data);
                    LoadReply(p, frame);
                    const int result = Protocol2Param(&p);

                    std::string broken;
                    if (result != 1) broken = "result " + std::to_string(result);
                    if (p.nErrCode != kEarlierErrCode) broken += " nErrCode written";
                    if (p.wDataId != EntryDataId(di)) broken += " wDataId";
                    if (p.nFrameLen != static_cast<int32_t>(frame.size())) broken += " nFrameLen";
                    if (p.nAltDataId != kEarlierAltId) broken += " nAltDataId";
                    if (std::memcmp(p.cAddress, address.data(), sizeof p.cAddress) != 0) {
                        broken += " cAddress";
                    }
                    if (strnlen(p.cMessage, sizeof p.cMessage) >= sizeof p.cMessage ||
                        initial != p.cMessage) {
                        broken += " cMessage";
                    }
                    const std::string reserved = ReservedChange(p);
                    if (!reserved.empty()) broken += " " + reserved;
                    if (broken.empty()) {
                        broken =
                            Broken(row.decoder, data, StringsOf(p), DwordsOf(p), p, type_texts);
                    }
                    if (!broken.empty()) {
                        ADD_FAILURE() << row.name << " " << IdText(di) << ", n = " << n
                                      << ", data " << BytesToHex(data) << ": " << broken;
                        failed = true;
                        break;
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace dlt645test
