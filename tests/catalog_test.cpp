// The identifier catalogue against the codec's own rows: every identifier the
// codec decodes as an item or a block, or writes with a value, has a row that
// says so, and no row claims what the codec does not do; every control code the
// request entry selects is named; the rates and the write digits are the
// codec's.
#include <gtest/gtest.h>

#include <dlt645/catalog.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "decode/block_rows.h"
#include "decode/item_rows.h"
#include "encode/command_rows.h"
#include "encode/payload_rows.h"
#include "interface/request_rows.h"
#include "rate_codes.h"

namespace {

namespace catalog = dlt645::catalog;
using catalog::Reply;
using catalog::WriteForm;

// What the reply entry and the decoders make of a reply carrying id, from
// the codec's rows: a block-form identifier goes to the block decoder unless
// its item row reads it as an item; each decoder then needs a row.
Reply CodecReply(uint16_t id) {
    const dlt645::ItemRow *item = dlt645::FindItemRow(id);
    const bool to_item = !catalog::IsBlockIdentifier(id) ||
                         (item != nullptr && item->block_form == dlt645::BlockForm::kItem);
    if (to_item) return item != nullptr ? Reply::kItem : Reply::kNone;
    return dlt645::FindBlockRow(id) != nullptr ? Reply::kBlock : Reply::kNone;
}

// Whether a write of id, as the request gives it, carries a value: the
// identifiers sent unchanged (class C, F634 and F635) with a payload row that
// is not a refusal.
bool CodecWritesAValue(uint32_t id) {
    const bool as_given = (id >= 0xC000 && id <= 0xCFFF) || id == 0xF634 || id == 0xF635;
    if (!as_given) return false;
    const dlt645::WriteSent write = dlt645::MapWriteId(static_cast<uint16_t>(id));
    const dlt645::PayloadRow *row = dlt645::FindPayloadRow(dlt645::Identifier{
        static_cast<uint8_t>(write.sent >> 8), static_cast<uint8_t>(write.sent & 0xFF)});
    return row != nullptr && row->layout != dlt645::PayloadLayout::kNoSuchC3Item &&
           row->layout != dlt645::PayloadLayout::kNoSuchC6Item;
}

const char *ReplyName(Reply reply) {
    switch (reply) {
        case Reply::kNone: return "none";
        case Reply::kItem: return "item";
        case Reply::kBlock: return "block";
    }
    return "?";
}

TEST(Catalog, RepliesLineUpWithTheDecoders) {
    for (uint32_t id = 0; id <= 0xFFFF; ++id) {
        const auto di = static_cast<uint16_t>(id);
        const catalog::Row *row = catalog::Find(di);
        ASSERT_NE(row, nullptr) << std::hex << id << " has no name";
        // Class F replies are read with the identifier they carry, which no
        // row of the decoders has.
        const Reply expected = id >= 0xF000 ? Reply::kNone : CodecReply(di);
        EXPECT_EQ(ReplyName(row->reply), std::string(ReplyName(expected)))
            << std::hex << id << " " << row->english;
    }
}

TEST(Catalog, WriteFormsLineUpWithThePayloads) {
    for (uint32_t id = 0; id <= 0xFFFF; ++id) {
        const catalog::Row *row = catalog::Find(static_cast<uint16_t>(id));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->write != WriteForm::kNone, CodecWritesAValue(id))
            << std::hex << id << " " << row->english;
        EXPECT_EQ(row->fields != nullptr, row->write != WriteForm::kNone) << std::hex << id;
        EXPECT_EQ(row->value != nullptr, row->write != WriteForm::kNone) << std::hex << id;
    }
}

// Each row is the first match of at least one identifier, and a reading with
// decimals or a unit belongs to an item.
TEST(Catalog, EveryRowIsReachedAndReadsAsItSays) {
    for (const catalog::Row &row : catalog::Rows()) {
        SCOPED_TRACE(row.english);
        EXPECT_LE(row.first, row.last);
        EXPECT_STRNE(row.english, "");
        EXPECT_STRNE(row.chinese, "");
        bool reached = false;
        for (uint32_t id = row.first; id <= row.last && !reached; ++id) {
            reached = catalog::Find(static_cast<uint16_t>(id)) == &row;
        }
        EXPECT_TRUE(reached) << std::hex << row.first << ".." << row.last;
        // The entries of the class-04 energy blocks have a reading too, though
        // the codec reads them only inside their blocks.
        const bool block_entries =
            row.reply == Reply::kNone && row.meter.basis == catalog::WidthBasis::kBlockEntry;
        if ((row.decimals >= 0 || std::string(row.unit) != "") && !block_entries) {
            EXPECT_EQ(ReplyName(row.reply), std::string("item"));
        }
    }
}

// The request entry's own identifiers have rows of their own, not the names of
// the classes around them.
TEST(Catalog, RequestIdentifiersAreNamed) {
    const catalog::Row *class_f = catalog::Find(0xF000);
    for (const dlt645::WriteRow &write : dlt645::kWrites) {
        EXPECT_NE(catalog::Find(write.id), class_f) << std::hex << write.id;
    }
    EXPECT_NE(catalog::Find(dlt645::kReadAddressId), class_f);
    for (const dlt645::ReadRow &read : dlt645::kReads) {
        for (uint32_t id = read.first; id <= read.last; ++id) {
            EXPECT_STREQ(catalog::Find(static_cast<uint16_t>(id))->english,
                         "extension read, classes E0 to E2 (control code 9)");
        }
    }
}

TEST(Catalog, NamesOfBlocksAndItems) {
    const std::pair<unsigned, const char *> cases[] = {
        {0x9010, "正向有功总电能"},         {0x9011, "电能量"},
        {0x901F, "复合电量数据块"},         {0x9A1F, "复合电量数据块"},
        {0x902F, "电能量数据块"},           {0x041F, "电能量数据块"},
        {0xA01F, "最大需量数据块"},         {0xA010, "最大需量"},
        {0xB01F, "最大需量发生时间数据块"}, {0xB21F, "编程及需量清零记录数据块"},
        {0xB34F, "最近一次断相起止时间"},  // an item despite its F
        {0xB63F, "有功功率数据块"},         {0xC33F, "日时段表数据块"},
        {0xC331, "日时段"},                 {0xC018, "错误状态字"},
        {0xFC0F, "更改密码"},               {0xF634, "有功功率限值"},
    };
    for (const auto &[id, chinese] : cases) {
        const catalog::Row *row = catalog::Find(static_cast<uint16_t>(id));
        ASSERT_NE(row, nullptr) << std::hex << id;
        EXPECT_EQ(std::string(row->chinese), chinese) << std::hex << id;
    }
}

TEST(Catalog, UnitsAndDecimals) {
    struct Case {
        uint16_t id;
        const char *unit;
        int decimals;
    };
    const Case cases[] = {
        {0x9010, "kWh", 2}, {0x9110, "kvarh", 2}, {0x9410, "kWh", 2},  {0xA010, "kW", 4},
        {0xA110, "kvar", 4}, {0xB611, "V", 0},    {0xB621, "A", 2},     {0xB630, "kW", 4},
        {0xB634, "kW", 2},  {0xB650, "", 3},      {0xC030, "imp/kWh", 0}, {0xC119, "kWh", 2},
        {0xC010, "", -1},   {0xB010, "", -1},
    };
    for (const Case &c : cases) {
        const catalog::Row *row = catalog::Find(c.id);
        ASSERT_NE(row, nullptr);
        EXPECT_STREQ(row->unit, c.unit) << std::hex << c.id;
        EXPECT_EQ(row->decimals, c.decimals) << std::hex << c.id;
    }
}

// Every control code of the frame builder's command rows is named, and only those.
TEST(Catalog, FunctionsAreTheCommandRows) {
    EXPECT_EQ(catalog::Functions().size(), std::size(dlt645::kCommandRows));
    for (const dlt645::CommandRow &command : dlt645::kCommandRows) {
        EXPECT_NE(catalog::FindFunction(command.control), nullptr) << int{command.control};
    }
    EXPECT_EQ(catalog::FindFunction(0x02), nullptr);
    EXPECT_STREQ(catalog::FindFunction(0x0C)->english, "change communication rate");
}

TEST(Catalog, RatesAreTheCodecs) {
    ASSERT_EQ(catalog::Rates().size(), std::size(dlt645::kRateCodes));
    for (const dlt645::RateCode &rate : dlt645::kRateCodes) {
        EXPECT_EQ(catalog::RateOfCode(rate.code), rate.bits_per_second);
        EXPECT_EQ(catalog::CodeOfRate(rate.bits_per_second), rate.code);
    }
    EXPECT_EQ(catalog::RateOfCode(0x08), 1200);
    EXPECT_EQ(catalog::RateOfCode(0xFF), 0);
    EXPECT_EQ(catalog::CodeOfRate(19200), 0);
}

// Twice the payload bytes where the payload is one number of decimal digits.
TEST(Catalog, WriteDigitsFromThePayloads) {
    const std::pair<uint16_t, int> cases[] = {
        {0xC030, 6},  {0xC032, 12}, {0xC111, 2}, {0xC117, 0}, {0xC119, 8},  {0xC211, 4},
        {0xC212, 8},  {0xC310, 2},  {0xC511, 4}, {0xC613, 2}, {0xC610, 0},  {0xC010, 0},
        {0xC01F, 0},  {0xF634, 4},  {0xC321, 0}, {0x9010, 0}, {0xFC0C, 0}, {0xC320, 0},
    };
    for (const auto &[id, digits] : cases) {
        EXPECT_EQ(catalog::WriteDigits(id), digits) << std::hex << id;
    }
}

// The parts of written values name known parts, belong to identifiers that
// are written with a value, and give the blocks the element counts their
// payloads need (C01F 7, C03F 5, C11F 11, C21F 2, C31F and CB1F 5).
TEST(Catalog, ValuePartsLineUpWithTheWriteForms) {
    for (uint32_t id = 0; id <= 0xFFFF; ++id) {
        const catalog::ValueParts *rule = catalog::FindValueParts(static_cast<uint16_t>(id));
        if (rule == nullptr) continue;
        const catalog::Row *row = catalog::Find(static_cast<uint16_t>(id));
        if (row->write == WriteForm::kNone) continue;  // a range's unwritten ids (C330)
        std::string parts(rule->parts);
        for (size_t start = 0; start <= parts.size();) {
            const size_t comma = parts.find(',', start);
            const std::string name =
                parts.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            EXPECT_NE(catalog::FindPart(name.c_str()), nullptr) << std::hex << id << " " << name;
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
    }
    const std::pair<uint16_t, size_t> counts[] = {
        {0xC01F, 7}, {0xC03F, 5}, {0xC11F, 11}, {0xC21F, 2}, {0xC31F, 5}, {0xCB1F, 5},
    };
    for (const auto &[id, count] : counts) {
        const catalog::ValueParts *rule = catalog::FindValueParts(id);
        ASSERT_NE(rule, nullptr) << std::hex << id;
        const std::string parts(rule->parts);
        EXPECT_EQ(static_cast<size_t>(std::count(parts.begin(), parts.end(), ',')) + 1, count)
            << std::hex << id;
        EXPECT_EQ(rule->groups, 1) << std::hex << id;
    }
}

// --- The meter side's columns ---------------------------------------------------

using catalog::Layout;
using catalog::WidthBasis;

// Layouts whose value is the meter's own state rather than a stored item.
bool FromMeterState(Layout layout) {
    return layout == Layout::kClockDate || layout == Layout::kClockTime ||
           layout == Layout::kRate || layout == Layout::kPassword;
}

// A width and a layout go together; a stated width says why; only the meter's
// state has no initial value; and an item with a width is what the codec reads
// as an item, the composite energy block, or an entry of a block whose single
// items the codec does not read (class 04).
TEST(CatalogMeter, ColumnsAreComplete) {
    for (const catalog::Row &row : catalog::Rows()) {
        SCOPED_TRACE(std::string(row.english) + " " + std::to_string(row.first));
        const catalog::MeterValue &m = row.meter;
        EXPECT_EQ(m.width != 0, m.layout != Layout::kNone);
        EXPECT_EQ(m.width != 0, m.basis != WidthBasis::kNone);
        EXPECT_EQ(m.reason != nullptr, m.basis == WidthBasis::kStated);
        if (m.width == 0) {
            EXPECT_EQ(m.initial, nullptr);
            continue;
        }
        EXPECT_EQ(m.initial == nullptr, FromMeterState(m.layout));
        const bool composite = m.layout == Layout::kComposite && row.reply == Reply::kBlock;
        const bool block_entries = row.reply == Reply::kNone &&
                                   m.basis == WidthBasis::kBlockEntry &&
                                   CodecReply(static_cast<uint16_t>(row.first | 0x0F)) ==
                                       Reply::kBlock;
        EXPECT_TRUE(row.reply == Reply::kItem || composite || block_entries);
        if (m.basis == WidthBasis::kStatusWord) {
            EXPECT_EQ(m.width, 1);
        }
    }
}

// The payload bytes of the codec's write of a class-C or B6 identifier as it is
// sent, or 0 where the payload is no fixed run of bytes.
int PayloadBytes(uint16_t id) {
    const dlt645::PayloadRow *row = dlt645::FindPayloadRow(
        dlt645::Identifier{static_cast<uint8_t>(id >> 8), static_cast<uint8_t>(id & 0xFF)});
    if (row == nullptr) return 0;
    switch (row->layout) {
        case dlt645::PayloadLayout::kBytes:
        case dlt645::PayloadLayout::kValueDigits:
        case dlt645::PayloadLayout::kValueConsumed:
        case dlt645::PayloadLayout::kScaledReal: return row->count;
        case dlt645::PayloadLayout::kMessageDigits: return 6;
        case dlt645::PayloadLayout::kBlock:
        case dlt645::PayloadLayout::kNoSuchC3Item:
        case dlt645::PayloadLayout::kNoSuchC6Item: return 0;
    }
    return 0;
}

// A width taken from the write payload is the payload's byte count, for every
// identifier of the row; and every written identifier that has a width has
// the payload's.
TEST(CatalogMeter, PayloadWidthsAreTheCodecsPayloads) {
    for (uint32_t id = 0; id <= 0xFFFF; ++id) {
        const auto di = static_cast<uint16_t>(id);
        const catalog::Row *row = catalog::Find(di);
        ASSERT_NE(row, nullptr);
        if (row->meter.basis == WidthBasis::kWritePayload) {
            EXPECT_EQ(PayloadBytes(di), row->meter.width) << std::hex << id;
        }
        if (row->meter.width != 0 && CodecWritesAValue(id) && !catalog::IsBlockIdentifier(di)) {
            EXPECT_EQ(PayloadBytes(di), row->meter.width) << std::hex << id;
        }
    }
    EXPECT_EQ(catalog::Find(0xB634)->meter.width, PayloadBytes(0xB634));  // F634 sent as B634
}

// A reply of the block with `count` data bytes, each 0x11, through Protocol2Param.
PROTOCOL_PARAM DecodeBlockOf(uint16_t block, size_t count) {
    PROTOCOL_PARAM p{};
    // 68 01 00 00 00 00 00 68 81 L DI0 DI1 data CS 16, every data byte + 0x33.
    const uint8_t head[] = {0x68, 0x01, 0, 0, 0, 0, 0, 0x68, 0x81,
                            static_cast<uint8_t>(count + 2),
                            static_cast<uint8_t>((block & 0xFF) + 0x33),
                            static_cast<uint8_t>((block >> 8) + 0x33)};
    size_t n = 0;
    for (const uint8_t byte : head) p.cFrame[n++] = byte;
    for (size_t i = 0; i < count; ++i) p.cFrame[n++] = 0x11 + 0x33;
    uint32_t sum = 0;
    for (size_t i = 0; i < n; ++i) sum += p.cFrame[i];
    p.cFrame[n++] = static_cast<uint8_t>(sum);
    p.cFrame[n++] = 0x16;
    p.nFrameLen = static_cast<int32_t>(n);
    EXPECT_EQ(Protocol2Param(&p), 1) << std::hex << block;
    return p;
}

// Where a block decoder reads repeated entries, one entry of the item's width
// gives one entry of the lists and one byte fewer gives none: the width is the
// decoder's entry.
TEST(CatalogMeter, BlockEntryWidthsAreTheDecodersEntries) {
    const uint16_t kRepeated[] = {0x902F, 0x911F, 0x996F, 0xA01F, 0xA96F, 0xB01F,
                                  0xB96F, 0xB31F, 0xB32F, 0xB61F, 0xB62F, 0xB64F,
                                  0xB65F, 0x041F};
    for (const uint16_t block : kRepeated) {
        SCOPED_TRACE(std::to_string(block));
        const catalog::Row *item = catalog::Find(static_cast<uint16_t>((block & 0xFFF0) | 0x01));
        ASSERT_NE(item, nullptr);
        const size_t width = item->meter.width;
        ASSERT_GT(width, 1u);
        EXPECT_EQ(item->meter.basis, WidthBasis::kBlockEntry);
        const PROTOCOL_PARAM whole = DecodeBlockOf(block, width);
        EXPECT_GT(whole.aString.GetSize(), 0);
        const PROTOCOL_PARAM short_one = DecodeBlockOf(block, width - 1);
        EXPECT_EQ(short_one.aString.GetSize(), 0);
        EXPECT_EQ(short_one.aDWord.GetSize(), 0);
    }
}

// Widths of the layouts: MMDDhhmm 4, YYMMDDhhmm 5, YYMMDD 3, the meter and
// user numbers 6, status words 1.
TEST(CatalogMeter, LayoutWidths) {
    const std::pair<uint16_t, int> cases[] = {
        {0xB330, 4}, {0xB010, 4}, {0xB730, 5}, {0xB7A0, 5}, {0xC035, 3}, {0xC032, 6},
        {0xC034, 6}, {0xC020, 1}, {0xC018, 1}, {0xC010, 4}, {0xC011, 3}, {0x901F, 18},
        {0xB370, 13}, {0xB634, 2}, {0xB630, 3}, {0xC222, 1}, {0xC212, 4}, {0xC320, 0},
        {0xC330, 0}, {0xC400, 0}, {0x9FF0, 0}, {0xE012, 0},
    };
    for (const auto &[id, width] : cases) {
        EXPECT_EQ(catalog::Find(id)->meter.width, width) << std::hex << id;
    }
}

}  // namespace
