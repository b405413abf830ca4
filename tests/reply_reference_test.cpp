// Decoded replies against references worked out here from the rules, over
// many random data bytes (decimal digits, letters, 0xBB, anything): the item
// value v, the leading decimal digits of the digit text, for every item row
// and the layout that puts it into the record, on every road a reply takes to
// the item decoder; the pointed fields of the energy, demand and power
// blocks; the table blocks as the C library's sscanf scans their field text;
// the "%02d" lists; the composite block's status lists. The codec works these
// out from the bytes directly.
#include <gtest/gtest.h>

#include <dlt645/dlt645.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "decode/block_rows.h"
#include "decode/decode.h"
#include "decode/item_rows.h"
#include "frames/frame.h"
#include "rate_codes.h"
#include "support/blocks.h"
#include "support/gbk.h"
#include "support/reply.h"

namespace dlt645test {
namespace {

using dlt645::ItemLayout;
using dlt645::ItemRow;

// Data bytes (before +0x33) of every kind a meter or a line can give.
class DataBytes {
public:
    explicit DataBytes(uint32_t seed) : rng_(seed) {}

    uint8_t Byte() {
        switch (Below(8)) {
            case 0: return 0xBB;                                                 // unset
            case 1: return static_cast<uint8_t>(Below(256));                     // anything
            case 2: return static_cast<uint8_t>(0xA0 | Below(16));               // letter first
            case 3: return static_cast<uint8_t>(Below(10) << 4 | (10 + Below(6)));  // letter second
            case 4: return static_cast<uint8_t>(Below(16) << 4 | 0x0B);          // B second
            default: return static_cast<uint8_t>(Below(10) << 4 | Below(10));    // BCD
        }
    }
    std::vector<uint8_t> Bytes(size_t n) {
        std::vector<uint8_t> bytes(n);
        for (uint8_t &byte : bytes) byte = Byte();
        return bytes;
    }
    uint32_t Below(uint32_t n) { return static_cast<uint32_t>(rng_() % n); }

private:
    std::mt19937 rng_;
};

std::vector<std::string> Texts(const PROTOCOL_PARAM &p) {
    std::vector<std::string> texts;
    for (int32_t i = 0; i < p.aString.GetSize(); ++i) texts.emplace_back(p.aString.GetAt(i));
    return texts;
}

std::vector<uint32_t> Numbers(const PROTOCOL_PARAM &p) {
    std::vector<uint32_t> numbers;
    for (int32_t i = 0; i < p.aDWord.GetSize(); ++i) numbers.push_back(p.aDWord.GetAt(i));
    return numbers;
}

std::unique_ptr<PROTOCOL_PARAM> Decode(uint16_t di, const std::vector<uint8_t> &data) {
    auto record = std::make_unique<PROTOCOL_PARAM>();
    LoadReply(*record, ReadReply(di, data));
    EXPECT_EQ(Protocol2Param(record.get()), 1);
    return record;
}

// The rule: the bytes from the last to the first, two upper-case digits each,
// 0xBB as 00.
std::string DigitText(const std::vector<uint8_t> &data, size_t first, size_t count) {
    std::string text;
    for (size_t i = first + count; i-- > first;) {
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02X", data[i] == 0xBB ? 0 : data[i]);
        text += pair;
    }
    return text;
}

// Its leading decimal digits, at most 19.
uint64_t LeadingValue(const std::string &text) {
    uint64_t value = 0;
    for (size_t i = 0; i < text.size() && i < 19 && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + static_cast<uint64_t>(text[i] - '0');
    }
    return value;
}

int32_t Low32(uint64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v)); }
int32_t PairAt(uint64_t v, uint64_t divisor) { return Low32(v / divisor % 100); }

TEST(DigitTextValue, IsTheLeadingDecimalsOfTheDigitText) {
    DataBytes random(1);
    for (size_t n = 0; n <= dlt645::kMaxReplyData; ++n) {
        for (int round = 0; round < 40; ++round) {
            std::vector<uint8_t> data = random.Bytes(n);
            if (round % 4 == 0) {  // mostly decimal, a letter somewhere or none
                for (uint8_t &byte : data) byte = static_cast<uint8_t>(random.Below(10) << 4 | random.Below(10));
                if (n > 0 && round % 8 == 0) data[random.Below(static_cast<uint32_t>(n))] = random.Byte();
            }
            PROTOCOL_PARAM record{};
            for (size_t i = 0; i < n; ++i) record.cFrame[12 + i] = Plus33(data[i]);
            SCOPED_TRACE(DigitText(data, 0, n));
            ASSERT_EQ(dlt645::DigitTextValue(record, 12, n), LeadingValue(DigitText(data, 0, n)));
        }
    }
}

// The record fields a reply's value goes into, the presets where it does not.
struct Fields {
    int32_t value = -1, year = -1, month = -1, day = -1, hour = -1, minute = -1, second = -1,
            week = -1, extra = -1;
    double real = -1.0;
    std::vector<uint32_t> numbers;
    std::vector<std::string> texts;
    uint8_t di1_high = 0, di1_mid = 0, di0_high = 0, di0_low = 0;  // kFourPairs only
};

void MonthDayHourMinute(Fields &f, uint64_t v) {
    f.minute = PairAt(v, 1);
    f.hour = PairAt(v, 100);
    f.day = PairAt(v, 10000);
    f.month = PairAt(v, 1000000);
}

void YearMonthDayHourMinute(Fields &f, uint64_t v) {
    MonthDayHourMinute(f, v);
    f.value = Low32(v / 100000000);
    f.year = PairAt(v, 100000000);
}

// The layouts as item_rows.h states them.
Fields Expected(const ItemRow &row, const std::vector<uint8_t> &data) {
    const uint64_t v = LeadingValue(DigitText(data, 0, data.size()));
    Fields f;
    switch (row.layout) {
        case ItemLayout::kReal: f.real = static_cast<double>(v) * row.scale; break;
        case ItemLayout::kValue: f.value = Low32(v); break;
        case ItemLayout::kValueReal:
            f.value = Low32(v);
            f.real = static_cast<double>(v) * row.scale;
            break;
        case ItemLayout::kMinute: f.minute = Low32(v); break;
        case ItemLayout::kSecond: f.second = Low32(v); break;
        case ItemLayout::kSecondValue: f.second = f.value = Low32(v); break;
        case ItemLayout::kMMDDhhmm:
            MonthDayHourMinute(f, v);
            f.value = Low32(v / 1000000);
            break;
        case ItemLayout::kMMDDhhmmExtra:
            MonthDayHourMinute(f, v);
            f.value = Low32(v / 1000000);
            f.extra = Low32(v);
            break;
        case ItemLayout::kYYMMDDhhmm: YearMonthDayHourMinute(f, v); break;
        case ItemLayout::kFourPairs:
            f.di0_low = static_cast<uint8_t>(v % 100);
            f.di1_mid = static_cast<uint8_t>(v / 100 % 100);
            f.di0_high = static_cast<uint8_t>(v / 10000 % 100);
            f.di1_high = static_cast<uint8_t>(v / 1000000 % 100);
            YearMonthDayHourMinute(f, v / 100000000);
            break;
        case ItemLayout::kAmounts:
            // Two amounts of bytes 0-3 and 4-7 (two decimals), then a
            // date-time of bytes 8-12, each of the bytes there are.
            f.value = Low32(v);
            for (size_t first = 0; first < 8 && first < data.size(); first += 4) {
                const size_t count = std::min<size_t>(4, data.size() - first);
                char text[32];
                std::snprintf(text, sizeof text, "%.2f",
                              static_cast<double>(LeadingValue(DigitText(data, first, count))) * 0.01);
                f.texts.push_back(text);
            }
            if (data.size() > 8) {
                YearMonthDayHourMinute(f, LeadingValue(DigitText(data, 8, std::min<size_t>(5, data.size() - 8))));
            }
            break;
        case ItemLayout::kMMDDNN:
            f.value = PairAt(v, 1);
            f.day = PairAt(v, 100);
            f.month = PairAt(v, 10000);
            f.extra = Low32(v / 10000);
            break;
        case ItemLayout::kHhmmNN:
            f.value = PairAt(v, 1);
            f.minute = PairAt(v, 100);
            f.hour = PairAt(v, 10000);
            f.extra = Low32(v / 10000);
            break;
        case ItemLayout::kDateWeek: {
            f.week = PairAt(v, 1);
            f.day = PairAt(v, 100);
            f.month = PairAt(v, 10000);
            f.value = Low32(v / 1000000);
            const int32_t yy = PairAt(v, 1000000);
            f.year = yy > 80 ? 1900 + yy : 2000 + yy;
            break;
        }
        case ItemLayout::kTime:
            f.second = PairAt(v, 1);
            f.minute = PairAt(v, 100);
            f.hour = PairAt(v, 10000);
            f.value = Low32(v / 10000);
            break;
        case ItemLayout::kDate:
            f.day = PairAt(v, 1);
            f.month = PairAt(v, 100);
            f.year = PairAt(v, 10000);
            f.value = Low32(v / 10000);
            break;
        case ItemLayout::kStatus: f.value = Low32(v); break;
        case ItemLayout::kDigitText: f.texts.push_back(DigitText(data, 0, data.size())); break;
        case ItemLayout::kDigits: {
            uint64_t rest = v;
            for (uint64_t divisor = 10000000; divisor >= 10; divisor /= 10) {
                f.numbers.push_back(static_cast<uint32_t>(rest / divisor));
                f.value = Low32(rest / divisor);
                rest %= divisor;
            }
            f.numbers.push_back(static_cast<uint32_t>(rest));
            break;
        }
        case ItemLayout::kRate:
            f.value = Low32(v);
            for (const dlt645::RateCode &rate : dlt645::kRateCodes) {
                if (rate.code == data[0]) f.value = rate.bits_per_second;
            }
            break;
        case ItemLayout::kMinuteMod10000: f.minute = Low32(v % 10000); break;
        case ItemLayout::kDateTimeExtra:
            MonthDayHourMinute(f, v);
            f.extra = Low32(v / 100000000);
            f.year = PairAt(v, 100000000);
            break;
        case ItemLayout::kTwoPairs:
            f.numbers = {static_cast<uint32_t>(v % 100), static_cast<uint32_t>(v / 100 % 100)};
            f.extra = PairAt(v, 100);
            break;
    }
    return f;
}

// The identifiers of a row that reach the item decoder: all but the block
// forms the reply entry sends to the block decoder.
std::vector<uint16_t> ItemIdentifiers(const ItemRow &row) {
    std::vector<uint16_t> ids;
    for (uint32_t id = row.first; id <= row.last; ++id) {
        const bool block_form = (id & 0x0F) == 0x0F || (id & 0xF0) == 0xF0;
        if (dlt645::FindItemRow(static_cast<uint16_t>(id)) != &row) continue;  // a narrower row's
        if (block_form && row.block_form != dlt645::BlockForm::kItem) continue;
        ids.push_back(static_cast<uint16_t>(id));
    }
    return ids;
}

// The roads a reply takes to the item decoder: the entry's plain road (the
// frame at cFrame[0] counted exactly: the replies of one to four item bytes
// take it), on lists without storage and on lists that hold an element each,
// which the decoder empties, and the general road behind wake-up bytes with
// bytes after the frame. The guarded record checks that nothing outside the
// decoded fields changes on any of them.
struct Road {
    const char *name;
    Layout layout;
    bool lists_with_storage;
};
constexpr Road kRoads[] = {
    {"plain", Layout::kExact, false},
    {"plain, lists with storage", Layout::kExact, true},
    {"behind wake-up bytes", Layout::kPadded, true},
};

int ReceiveOn(const Road &road, ReplyRecord &record, const std::vector<uint8_t> &frame) {
    if (!road.lists_with_storage) {
        record->aString.RemoveAll();
        record->aDWord.RemoveAll();
    }
    return record.Receive(frame, road.layout);
}

// A read reply (control 0x81) from meter 000000000001 with the item `id`:
// the identifier, the read family, the control fields, the address, the DI
// fields (but where the layout writes them) and the text (but where the
// layout writes it) as the entry and the presets leave them, and the fields
// of the reference.
void ExpectItem(const PROTOCOL_PARAM &p, int result, const ItemRow &row, uint16_t id,
                const std::vector<uint8_t> &data, const Fields &f) {
    EXPECT_EQ(result, 1);
    EXPECT_EQ(p.wDataId, id);
    EXPECT_EQ(int{p.byReadFlag}, 1);
    EXPECT_EQ(int{p.byDirection}, 0x80);
    EXPECT_EQ(int{p.byAbnormal}, 0);
    EXPECT_EQ(int{p.byFollowUp}, 0);
    EXPECT_EQ(int{p.byFunction}, 0x01);
    EXPECT_EQ(p.nFrameLen, static_cast<int32_t>(data.size() + 14));
    ExpectAddress(p, "000000000001");
    EXPECT_EQ(p.nValue, f.value);
    EXPECT_EQ(p.dValue, f.real);
    EXPECT_EQ(p.nYear, f.year);
    EXPECT_EQ(p.nMonth, f.month);
    EXPECT_EQ(p.nDay, f.day);
    EXPECT_EQ(p.nHour, f.hour);
    EXPECT_EQ(p.nMinute, f.minute);
    EXPECT_EQ(p.nSecond, f.second);
    EXPECT_EQ(p.nWeek, f.week);
    EXPECT_EQ(p.nExtra, f.extra);
    EXPECT_EQ(Numbers(p), f.numbers);
    EXPECT_EQ(Texts(p), f.texts);
    const auto di1 = static_cast<uint8_t>(id >> 8);
    const auto di0 = static_cast<uint8_t>(id & 0xFF);
    if (row.layout == ItemLayout::kFourPairs) {
        EXPECT_EQ(p.byDi1High, f.di1_high);
        EXPECT_EQ(p.byDi1Mid, f.di1_mid);
        EXPECT_EQ(p.byDi0High, f.di0_high);
        EXPECT_EQ(p.byDi0Low, f.di0_low);
    } else {
        EXPECT_EQ(p.byDi1High, di1 & 0xF0);
        EXPECT_EQ(p.byDi1Mid, di1 & 0x0C);
        EXPECT_EQ(p.byDi0High, di0 & 0xF0);
        EXPECT_EQ(p.byDi0Low, di0 & 0x0F);
    }
    EXPECT_EQ(p.byDi1Low, di1 & 0x03);
    if (row.layout == ItemLayout::kDigitText) {
        ExpectMessage(p, DigitText(data, 0, data.size()));
    } else if (row.layout != ItemLayout::kStatus) {  // the status lines have tests of their own
        ExpectMessage(p, kInitialText);
    }
}

TEST(ItemValues, EveryItemRowFollowsTheDigitTextRule) {
    DataBytes random(2);
    for (const ItemRow &row : dlt645::kItemRows) {
        const std::vector<uint16_t> ids = ItemIdentifiers(row);
        ASSERT_FALSE(ids.empty()) << std::hex << row.first;
        for (int round = 0; round < 120; ++round) {
            const uint16_t id = ids[random.Below(static_cast<uint32_t>(ids.size()))];
            // Mostly one to four bytes, the plain road's items, then longer ones.
            const size_t n = round < 60 ? 1 + random.Below(4)
                           : round < 100 ? 1 + random.Below(12) : 1 + random.Below(40);
            const std::vector<uint8_t> data = random.Bytes(n);
            const Fields f = Expected(row, data);
            for (const Road &road : kRoads) {
                SCOPED_TRACE(testing::Message() << std::hex << id << " " << DigitText(data, 0, n)
                                                << " " << road.name);
                ReplyRecord record;
                const int result = ReceiveOn(road, record, ReadReply(id, data));
                ExpectItem(*record, result, row, id, data, f);
            }
        }
    }
}

// The bytes of the record outside cFrame and the lists, as hexadecimal
// text, one region at a time.
std::vector<std::string> FieldRegions(const PROTOCOL_PARAM &p) {
    const auto *bytes = reinterpret_cast<const uint8_t *>(&p);
    const size_t regions[][2] = {
        {0, offsetof(PROTOCOL_PARAM, aString)},
        {offsetof(PROTOCOL_PARAM, byDirection), offsetof(PROTOCOL_PARAM, cFrame)},
        {offsetof(PROTOCOL_PARAM, cMessage), sizeof(PROTOCOL_PARAM)},
    };
    std::vector<std::string> hex;
    for (const auto &region : regions) {
        std::string text;
        for (size_t i = region[0]; i < region[1]; ++i) {
            char pair[3];
            std::snprintf(pair, sizeof pair, "%02X", bytes[i]);
            text += pair;
        }
        hex.push_back(text);
    }
    return hex;
}

// Replies at the plain road's edges and past them leave the same record on
// the plain road and on the general road behind wake-up bytes, both with
// lists without storage or both with an element in each (kept by a refusal,
// emptied by a decoder): every kind of control byte, L from 0 to 8,
// identifiers of items, blocks, block-form items, class F and any, now and
// then a wrong sum or second start byte. The same result and the same bytes
// in every field outside cFrame and the lists, the same lists.
TEST(ItemValues, PlainAndGeneralRoadsLeaveTheSameRecord) {
    constexpr uint8_t kControls[] = {0x81, 0xC1, 0xA1, 0xE1, 0x01, 0x41, 0x84, 0x04, 0x82,
                                     0x83, 0x8C, 0x8D, 0x8E, 0x8F, 0x0C, 0x0F, 0x91, 0x9F};
    constexpr uint16_t kBlockForms[] = {0xB33F, 0xB34F, 0xB38F, 0xB74F, 0xB75F, 0xB77F,
                                        0x901F, 0xC33F, 0x90F0, 0xB6F1, 0xFFFF};
    DataBytes random(6);
    for (int round = 0; round < 8000; ++round) {
        const uint32_t pick = random.Below(16);
        const uint8_t control = pick < 14 ? kControls[random.Below(std::size(kControls))]
                                          : static_cast<uint8_t>(random.Below(256));
        uint16_t id = 0;
        switch (random.Below(5)) {
            case 0: {
                const ItemRow &row = dlt645::kItemRows[random.Below(std::size(dlt645::kItemRows))];
                id = static_cast<uint16_t>(row.first + random.Below(row.last - row.first + 1u));
                break;
            }
            case 1: id = kBlockForms[random.Below(std::size(kBlockForms))]; break;
            case 2: id = static_cast<uint16_t>(0xF000 | random.Below(0x1000)); break;
            default: id = static_cast<uint16_t>(random.Below(0x10000)); break;
        }
        const size_t length = random.Below(9);  // L
        std::vector<uint8_t> data = {static_cast<uint8_t>(id & 0xFF), static_cast<uint8_t>(id >> 8)};
        data.resize(std::min<size_t>(length, 2));
        const std::vector<uint8_t> item = random.Bytes(length > 2 ? length - 2 : 0);
        data.insert(data.end(), item.begin(), item.end());
        std::vector<uint8_t> address(6);
        for (uint8_t &byte : address) byte = static_cast<uint8_t>(random.Below(256));
        std::vector<uint8_t> frame = Frame(address, control, data);
        switch (random.Below(12)) {
            case 0: frame[frame.size() - 2] = static_cast<uint8_t>(frame[frame.size() - 2] + 1); break;
            case 1: frame[7] = 0x67; break;
            default: break;
        }
        const bool storage = random.Below(2) == 0;
        SCOPED_TRACE(testing::Message() << "round " << round << " control " << std::hex
                                        << int{control} << " id " << id << " L " << length
                                        << (storage ? " lists with storage" : ""));
        const Road plain_road{"plain", Layout::kExact, storage};
        const Road general_road{"behind wake-up bytes", Layout::kPadded, storage};
        ReplyRecord plain;
        ReplyRecord general;
        const int plain_result = ReceiveOn(plain_road, plain, frame);
        const int general_result = ReceiveOn(general_road, general, frame);
        ASSERT_EQ(plain_result, general_result);
        ASSERT_EQ(FieldRegions(*plain), FieldRegions(*general));
        ASSERT_EQ(Texts(*plain), Texts(*general));
        ASSERT_EQ(Numbers(*plain), Numbers(*general));
    }
}

// --- Blocks --------------------------------------------------------------

// The identifiers of every block row.
std::vector<uint16_t> BlockIdentifiers(dlt645::BlockDecoder decoder) {
    std::vector<uint16_t> ids;
    for (const dlt645::BlockRow &row : dlt645::kBlockRows) {
        if (row.decoder != decoder) continue;
        for (uint32_t id = row.first; id <= row.last; id += row.step) ids.push_back(static_cast<uint16_t>(id));
    }
    return ids;
}

// A reversed field of the bytes there are, "." before digit `point`.
std::string Pointed(const std::vector<uint8_t> &data, size_t first, size_t count, size_t point,
                    const std::string &sign = "") {
    std::string digits;
    for (size_t i = std::min(first + count, data.size()); i-- > first;) {
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02X", data[i]);
        digits += pair;
    }
    if (digits.size() >= point) digits.insert(point, ".");
    return sign + digits;
}

struct PointedBlock {
    const char *name;
    dlt645::BlockDecoder decoder;
    size_t entry;  // bytes an entry
    size_t point;
};

TEST(PointedBlocks, EachEntryIsItsDigitsWithThePoint) {
    const PointedBlock kBlocks[] = {
        {"Energy", dlt645::EnergyBlock, 4, 6},       {"Demand", dlt645::DemandBlock, 3, 2},
        {"Currents", dlt645::CurrentsBlock, 2, 2},   {"PowerFactors", dlt645::PowerFactorsBlock, 2, 1},
    };
    DataBytes random(3);
    for (const PointedBlock &block : kBlocks) {
        for (const uint16_t id : BlockIdentifiers(block.decoder)) {
            for (int round = 0; round < 20; ++round) {
                const size_t n = 1 + random.Below(round < 15 ? 30 : 253);
                const std::vector<uint8_t> data = random.Bytes(n);
                SCOPED_TRACE(testing::Message() << block.name << " " << std::hex << id << " " << n);
                std::vector<std::string> expected;
                for (size_t first = 0; first + block.entry <= n; first += block.entry) {
                    expected.push_back(Pointed(data, first, block.entry, block.point));
                }
                EXPECT_EQ(Texts(*Decode(id, data)), expected);
            }
        }
    }
    // B63F: four powers of three bytes, then two of two bytes, a field cut
    // short with the bytes there are.
    for (size_t n = 1; n <= 20; ++n) {
        const std::vector<uint8_t> data = random.Bytes(n);
        std::vector<std::string> expected;
        for (size_t first = 0; first < 12 && first + 3 <= n; first += 3) {
            expected.push_back(Pointed(data, first, 3, 2));
        }
        if (n > 12) expected.push_back(Pointed(data, 12, 2, 2));
        if (n > 14) expected.push_back(Pointed(data, 14, 2, 2));
        EXPECT_EQ(Texts(*Decode(0xB63F, data)), expected) << n;
    }
}

std::string Percent02d(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", static_cast<int>(value));
    return text;
}

// The table blocks: the field text of each entry, "B" read as "0" and a
// blank after each item, scanned by sscanf with "%d%d%d"; a conversion that
// fails leaves its field, so an entry keeps what the entry before it (or the
// preset -1) gave.
TEST(TableBlocks, ScanAsTheCLibraryScansTheFieldText) {
    struct Table {
        uint16_t id;
        int32_t PROTOCOL_PARAM::*low, PROTOCOL_PARAM::*mid, PROTOCOL_PARAM::*high;
    };
    std::vector<Table> tables = {{0xC32F, &PROTOCOL_PARAM::nExtra, &PROTOCOL_PARAM::nDay, &PROTOCOL_PARAM::nMonth},
                                 {0xC41F, &PROTOCOL_PARAM::nExtra, &PROTOCOL_PARAM::nDay, &PROTOCOL_PARAM::nMonth}};
    for (const uint16_t id : BlockIdentifiers(dlt645::DayPeriodsBlock)) {
        tables.push_back({id, &PROTOCOL_PARAM::nValue, &PROTOCOL_PARAM::nMinute, &PROTOCOL_PARAM::nHour});
    }
    DataBytes random(4);
    for (const Table &table : tables) {
        for (int round = 0; round < 40; ++round) {
            const size_t n = 1 + random.Below(round < 30 ? 40 : 253);
            std::vector<uint8_t> data = random.Bytes(n);
            if (round % 3 == 0) {  // mostly whole entries
                for (uint8_t &byte : data) byte = static_cast<uint8_t>(random.Below(10) << 4 | random.Below(10));
                data[random.Below(static_cast<uint32_t>(n))] = random.Byte();
            }
            SCOPED_TRACE(testing::Message() << std::hex << table.id << " " << DigitText(data, 0, n));
            int fields[3] = {-1, -1, -1};
            std::vector<uint32_t> numbers;
            for (size_t first = 0; first + 3 <= n; first += 3) {
                std::string field;
                for (size_t i = first; i < first + 3; ++i) {
                    char pair[3];
                    std::snprintf(pair, sizeof pair, "%02X", data[i]);
                    for (const char c : std::string(pair)) field += c == 'B' ? '0' : c;
                    field += ' ';
                }
                std::sscanf(field.c_str(), "%d%d%d", &fields[0], &fields[1], &fields[2]);
                for (const int value : {fields[2], fields[1], fields[0]}) numbers.push_back(static_cast<uint32_t>(value));
            }
            std::vector<std::string> texts;
            for (const uint32_t number : numbers) texts.push_back(Percent02d(number));
            const auto p = Decode(table.id, data);
            EXPECT_EQ(Numbers(*p), numbers);
            EXPECT_EQ(Texts(*p), texts);
            EXPECT_EQ((*p).*table.low, fields[0]);
            EXPECT_EQ((*p).*table.mid, fields[1]);
            EXPECT_EQ((*p).*table.high, fields[2]);
        }
    }
}

// The blocks whose texts are the "%02d" list of their numbers, from the
// first text on.
TEST(NumberLists, EveryTextIsItsNumberAsPercent02d) {
    const dlt645::BlockDecoder kLists[] = {dlt645::DemandTimeBlock, dlt645::DateTimeBlock,
                                           dlt645::PulsePasswordBlock, dlt645::CountsBlock,
                                           dlt645::SettingsBlock};
    DataBytes random(5);
    for (const dlt645::BlockDecoder decoder : kLists) {
        for (const uint16_t id : BlockIdentifiers(decoder)) {
            for (int round = 0; round < 30; ++round) {
                const std::vector<uint8_t> data = random.Bytes(1 + random.Below(round < 25 ? 24 : 253));
                SCOPED_TRACE(testing::Message() << std::hex << id << " " << DigitText(data, 0, data.size()));
                const auto p = Decode(id, data);
                const std::vector<uint32_t> numbers = Numbers(*p);
                const std::vector<std::string> texts = Texts(*p);
                ASSERT_GE(texts.size(), numbers.size());
                for (size_t i = 0; i < numbers.size(); ++i) EXPECT_EQ(texts[i], Percent02d(numbers[i])) << i;
            }
        }
    }
}

// Byte 16 and byte 15 of the composite block select the lines of its two
// status lists, D0 first, each line with its line feed.
TEST(CompositeBlock, StatusListsAreTheLinesOfTheSetBits) {
    for (uint32_t bits = 0; bits < 256; ++bits) {
        std::vector<uint8_t> data(18, 0x11);
        data[16] = static_cast<uint8_t>(bits);
        data[15] = static_cast<uint8_t>(bits ^ 0x2A);
        std::string run;
        std::string device;
        for (size_t i = 0; i < 6; ++i) {
            if ((data[16] & (1u << i)) != 0) run += Gbk(kCompositeList1[i]) + "\n";
            if ((data[15] & (1u << i)) != 0) device += Gbk(kCompositeList2[i]) + "\n";
        }
        const std::vector<std::string> texts = Texts(*Decode(0x901F, data));
        ASSERT_EQ(texts.size(), 7u);
        EXPECT_EQ(texts[4], run) << bits;
        EXPECT_EQ(texts[5], device) << bits;
    }
}

}  // namespace
}  // namespace dlt645test
