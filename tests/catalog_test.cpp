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
        if (row.decimals >= 0 || std::string(row.unit) != "") {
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

}  // namespace
