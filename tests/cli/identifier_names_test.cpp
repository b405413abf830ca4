// The identifier names of `dlt645 explain`: every identifier range of the
// library's request, item, block and write tables is named, no row is
// shadowed by the rows before it, and the blocks get the block names.
#include "identifier_names.h"
#include "write_forms.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace dlt645::tool {
namespace {

using Range = std::pair<unsigned, unsigned>;

// The ranges of the library's tables, both ends included.
const std::vector<Range> kLibraryRanges = {
    // Request entry: the special identifiers, read-any, the extension read.
    {0xFC08, 0xFC08}, {0xFC0A, 0xFC0A}, {0xFC0C, 0xFC0D}, {0xFC0F, 0xFC10},
    {0xFE00, 0xFE00}, {0xFE15, 0xFE16}, {0xF634, 0xF635}, {0x9000, 0x9000},
    {0xA000, 0xA000}, {0xB000, 0xB000}, {0xE000, 0xE2FF},
    // Item table.
    {0x9000, 0x9FFF}, {0xA000, 0xAFFF}, {0xB000, 0xB1FF}, {0xB400, 0xB5FF},
    {0xB800, 0xB9FF}, {0xB210, 0xB211}, {0xB212, 0xB213}, {0xB214, 0xB214},
    {0xB200, 0xB20F}, {0xB215, 0xB2FF}, {0xB310, 0xB31F}, {0xB350, 0xB36F},
    {0xB320, 0xB32F}, {0xB330, 0xB34F}, {0xB370, 0xB38F}, {0xB300, 0xB30F},
    {0xB390, 0xB3FF}, {0xB611, 0xB613}, {0xB621, 0xB623}, {0xB630, 0xB633},
    {0xB634, 0xB635}, {0xB640, 0xB643}, {0xB650, 0xB653}, {0xB600, 0xB6FF},
    {0xB710, 0xB72F}, {0xB730, 0xB74F}, {0xB7A0, 0xB7DF}, {0xB750, 0xB77F},
    {0xB700, 0xB70F}, {0xB780, 0xB79F}, {0xB7E0, 0xB7FF}, {0xBA00, 0xBFFF},
    {0xC010, 0xC011}, {0xC018, 0xC018}, {0xC020, 0xC023}, {0xC025, 0xC025},
    {0xC030, 0xC035}, {0xC000, 0xC0FF}, {0xC111, 0xC11A}, {0xC100, 0xC1FF},
    {0xC211, 0xC212}, {0xC222, 0xC222}, {0xC200, 0xC2FF}, {0xC310, 0xC314},
    {0xC321, 0xC32F}, {0xC300, 0xC3FF}, {0xC411, 0xC41E}, {0xC400, 0xC4FF},
    {0xC510, 0xC511}, {0xC500, 0xC5FF}, {0xC610, 0xC613}, {0xC620, 0xC623},
    {0xC630, 0xC633}, {0xC600, 0xC6FF}, {0xC700, 0xC9FF}, {0xCA13, 0xCA14},
    {0xCA00, 0xCAFF}, {0xCB10, 0xCB14}, {0xCB21, 0xCB2F}, {0xCB00, 0xCBFF},
    {0xCC00, 0xCFFF}, {0x0000, 0x8FFF}, {0xD000, 0xDFFF}, {0xE000, 0xEFFF},
    {0xF000, 0xFFFF},
    // Block dispatch.
    {0xC01F, 0xC01F}, {0xC03F, 0xC03F}, {0xC11F, 0xC11F}, {0xC21F, 0xC21F},
    {0xC31F, 0xC31F}, {0xC32F, 0xC32F}, {0xC33F, 0xC3AF}, {0xC41F, 0xC41F},
    {0xC51F, 0xC51F}, {0x901F, 0x9A1F}, {0x040F, 0x045F}, {0xA01F, 0xA96F},
    {0xB01F, 0xB96F}, {0xB21F, 0xB21F}, {0xB31F, 0xB32F}, {0xB61F, 0xB65F},
};

// The ranges overlap, as 9000 alone and 9000 to 9FFF do, so some identifiers are looked up more
// than once. The list above is kept by hand and needs a new entry when the library gains a range.
TEST(IdentifierNames, EveryRangeOfTheLibraryIsNamed) {
    for (const auto &[first, last] : kLibraryRanges) {
        // The counter is wider than an identifier on purpose: a 16-bit one would wrap from FFFF to
        // 0 and the loop over F000 to FFFF would never end.
        for (unsigned id = first; id <= last; ++id) {
            EXPECT_NE(FindIdentifierName(static_cast<uint16_t>(id)), nullptr) << std::hex << id;
        }
    }
    // The write ranges come from the table itself, so a row added there is checked without a
    // change here.
    for (const WriteRow &row : WriteRows()) {
        for (unsigned id = row.first; id <= row.last; ++id) {
            EXPECT_NE(FindIdentifierName(static_cast<uint16_t>(id)), nullptr) << std::hex << id;
        }
    }
}

// A row counts as reached when at least one identifier in its range finds that very row. A row for
// 9010 alone placed after one for 9000 to 9FFF would fail, as the earlier row would answer for it.
TEST(IdentifierNames, EveryRowIsReached) {
    // The row is taken by reference because its address is compared below; a copy would never
    // match the pointer FindIdentifierName returns.
    for (const NameRow &row : IdentifierNames()) {
        EXPECT_LE(row.first, row.last);
        EXPECT_STRNE(row.english, "");
        EXPECT_STRNE(row.chinese, "");
        bool reached = false;
        // The search stops at the first hit. A row with its ends swapped never enters the loop and
        // so fails as unreached too.
        for (unsigned id = row.first; id <= row.last && !reached; ++id) {
            reached = FindIdentifierName(static_cast<uint16_t>(id)) == &row;
        }
        EXPECT_TRUE(reached) << std::hex << row.first << ".." << row.last << " " << row.english;
    }
}

// Neighbours that are easily confused: 9011 is an item and 901F a block, C331 an item and C33F a
// block. A final F alone does not decide it, as B34F shows.
TEST(IdentifierNames, BlocksAndItems) {
    const std::pair<unsigned, const char *> cases[] = {
        {0x9010, "正向有功总电能"},     {0x9011, "电能量"},
        {0x901F, "复合电量数据块"},     {0x9A1F, "复合电量数据块"},
        {0x902F, "电能量数据块"},       {0x041F, "电能量数据块"},
        {0xA01F, "最大需量数据块"},     {0xA010, "最大需量"},
        {0xB01F, "最大需量发生时间数据块"}, {0xB21F, "编程及需量清零记录数据块"},
        {0xB34F, "最近一次断相起止时间"},  // an item despite its F
        {0xB63F, "有功功率数据块"},     {0xC33F, "日时段表数据块"},
        {0xC331, "日时段"},             {0xC018, "错误状态字"},
        {0xFC0F, "更改密码"},           {0xF634, "有功功率限值"},
    };
    for (const auto &[id, chinese] : cases) {
        const NameRow *row = FindIdentifierName(static_cast<uint16_t>(id));
        // An assertion that ends the test, because the next line reads through the pointer.
        ASSERT_NE(row, nullptr) << std::hex << id;
        // Wrapping one side in a string makes this compare the characters and not two addresses.
        EXPECT_EQ(std::string(row->chinese), chinese) << std::hex << id;
    }
}

}  // namespace
}  // namespace dlt645::tool
