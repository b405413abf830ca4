// The record's arrays: storage owned by the library, the C functions' range
// rules, and the C++ forwarders' copy and move.
#include <gtest/gtest.h>

#include <dlt645/dlt645.h>

#include "support/blocks.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

TEST(StringArray, AddsCopiesAndKeepsOrder) {
    CStringArray a;
    char text[] = "first";
    EXPECT_EQ(a.Add(text), 0);
    std::strcpy(text, "xxxxx");  // the element is a copy
    EXPECT_EQ(a.Add(std::string("second")), 1);
    EXPECT_EQ(a.Add(nullptr), 2);  // stored as the empty text
    ASSERT_EQ(a.GetSize(), 3);
    EXPECT_STREQ(a.GetAt(0), "first");
    EXPECT_STREQ(a[1], "second");
    EXPECT_STREQ(a.GetAt(2), "");
}

TEST(StringArray, OutOfRangeGivesNullAndChangesNothing) {
    CStringArray a;
    EXPECT_EQ(a.GetAt(0), nullptr);
    EXPECT_FALSE(a.SetAt(0, "x"));
    a.Add("only");
    for (const int32_t i : {-1, 1, 1000}) {
        EXPECT_EQ(dlt645_strings_get(&a, i), nullptr) << i;
        EXPECT_EQ(dlt645_strings_set(&a, i, "x"), 0) << i;
    }
    EXPECT_EQ(a.GetSize(), 1);
    EXPECT_STREQ(a.GetAt(0), "only");
    EXPECT_TRUE(a.SetAt(0, "replaced"));
    EXPECT_STREQ(a.GetAt(0), "replaced");
}

TEST(StringArray, GrowsPastManyElementsAndClears) {
    CStringArray a;
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(a.Add(std::to_string(i)), i);
    EXPECT_STREQ(a.GetAt(999), "999");
    EXPECT_STREQ(a.GetAt(500), "500");
    a.RemoveAll();
    EXPECT_EQ(a.GetSize(), 0);
    EXPECT_EQ(a.pData, nullptr);
    EXPECT_EQ(a.nMaxSize, 0);
    EXPECT_EQ(a.Add("again"), 0);
}

TEST(StringArray, CopyIsDeepAndMoveTakesTheStorage) {
    CStringArray a;
    a.Add("one");
    a.Add("two");
    CStringArray copy(a);
    ASSERT_EQ(copy.GetSize(), 2);
    EXPECT_NE(copy.GetAt(0), a.GetAt(0));
    a.SetAt(0, "changed");
    EXPECT_STREQ(copy.GetAt(0), "one");

    CStringArray moved(std::move(copy));
    EXPECT_EQ(copy.GetSize(), 0);  // NOLINT(bugprone-use-after-move): moved-from is empty
    EXPECT_STREQ(moved.GetAt(1), "two");

    CStringArray assigned;
    assigned.Add("old");
    assigned = a;
    EXPECT_STREQ(assigned.GetAt(0), "changed");
    assigned = std::move(moved);
    EXPECT_STREQ(assigned.GetAt(0), "one");
    CStringArray &self = assigned;
    assigned = self;  // self-assignment keeps the elements
    EXPECT_EQ(assigned.GetSize(), 2);
}

TEST(DWordArray, AddGetSetAndRange) {
    CDWordArray a;
    EXPECT_EQ(a.GetAt(0), 0u);
    EXPECT_EQ(a.Add(0xFFFFFFFFu), 0);
    EXPECT_EQ(a.Add(7), 1);
    EXPECT_EQ(a.GetSize(), 2);
    EXPECT_EQ(a.GetAt(0), 0xFFFFFFFFu);
    a[1] = 9;
    EXPECT_EQ(a.GetAt(1), 9u);
    for (const int32_t i : {-1, 2}) {
        EXPECT_EQ(dlt645_dwords_get(&a, i), 0u) << i;
        EXPECT_EQ(dlt645_dwords_set(&a, i, 5), 0) << i;
    }
    EXPECT_TRUE(a.SetAt(0, 3));
    EXPECT_EQ(a.GetAt(0), 3u);
    EXPECT_EQ(a.GetSize(), 2);
}

TEST(DWordArray, CopyMoveAndClear) {
    CDWordArray a;
    for (uint32_t i = 0; i < 100; ++i) a.Add(i * 3);
    CDWordArray copy = a;
    a.SetAt(0, 77);
    EXPECT_EQ(copy.GetAt(0), 0u);
    EXPECT_EQ(copy.GetAt(99), 297u);
    CDWordArray moved = std::move(copy);
    EXPECT_EQ(moved.GetSize(), 100);
    moved.RemoveAll();
    EXPECT_EQ(moved.GetSize(), 0);
    EXPECT_EQ(moved.pData, nullptr);
}

TEST(Arrays, InconsistentHeaderIsTreatedAsEmptyAndNeverWritten) {
    CDWordArray a;
    uint32_t storage[2] = {1, 2};
    a.pData = storage;
    a.nSize = 5;  // more elements than capacity
    a.nMaxSize = 2;
    EXPECT_EQ(a.GetSize(), 0);
    EXPECT_EQ(a.Add(3), -1);
    EXPECT_EQ(a.GetAt(0), 0u);
    a.pData = nullptr;  // not ours to free
    a.nSize = 0;
    a.nMaxSize = 0;
}

TEST(Arrays, NullArraysAreHarmless) {
    EXPECT_EQ(dlt645_strings_add(nullptr, "x"), -1);
    EXPECT_EQ(dlt645_strings_size(nullptr), 0);
    EXPECT_EQ(dlt645_strings_get(nullptr, 0), nullptr);
    EXPECT_EQ(dlt645_dwords_add(nullptr, 1), -1);
    EXPECT_EQ(dlt645_dwords_get(nullptr, 0), 0u);
    dlt645_strings_clear(nullptr);
    dlt645_dwords_clear(nullptr);
    dlt645_record_clear(nullptr);
}

TEST(Arrays, RecordClearFreesBothAndTouchesNothingElse) {
    PROTOCOL_PARAM p{};
    p.nValue = 42;
    p.aString.Add("a");
    p.aDWord.Add(1);
    dlt645_record_clear(&p);
    EXPECT_EQ(p.aString.GetSize(), 0);
    EXPECT_EQ(p.aDWord.GetSize(), 0);
    EXPECT_EQ(p.nValue, 42);
}

}  // namespace

namespace {

// B61F voltages: 2-byte entries lowest byte first, read as four digits; the
// list then holds each value and its "%04d" text.
std::vector<uint8_t> Voltages(const std::vector<uint8_t> &data) {
    return dlt645test::ReadReply(0xB61F, data);
}

int Decode(PROTOCOL_PARAM &p, const std::vector<uint8_t> &frame) {
    dlt645test::LoadReply(p, frame);
    return Protocol2Param(&p);
}

}  // namespace

// A record that decodes reply after reply reuses its lists' storage: every
// decode starts from empty lists whatever they held, texts the host added
// over several chunks included, and the record still frees everything (a
// leak or a stale text fails under AddressSanitizer).
TEST(Arrays, DecodingAgainOnOneRecordStartsFromEmptyLists) {
    PROTOCOL_PARAM p{};
    const std::string big(3000, 'x');  // three of them need three 4 KiB chunks
    for (int i = 0; i < 3; ++i) ASSERT_GE(p.aString.Add(big), 0);
    for (uint32_t i = 0; i < 100; ++i) ASSERT_GE(p.aDWord.Add(i), 0);

    // 20 02 -> 0220, 19 02 -> 0219.
    ASSERT_EQ(Decode(p, Voltages({0x20, 0x02, 0x19, 0x02})), 1);
    ASSERT_EQ(p.aString.GetSize(), 2);
    EXPECT_STREQ(p.aString.GetAt(0), "0220");
    EXPECT_STREQ(p.aString.GetAt(1), "0219");
    ASSERT_EQ(p.aDWord.GetSize(), 2);
    EXPECT_EQ(p.aDWord.GetAt(0), 220u);
    EXPECT_EQ(p.aDWord.GetAt(1), 219u);

    // 21 02 -> 0221 alone: nothing of the earlier decode is left.
    ASSERT_EQ(Decode(p, Voltages({0x21, 0x02})), 1);
    ASSERT_EQ(p.aString.GetSize(), 1);
    EXPECT_STREQ(p.aString.GetAt(0), "0221");
    ASSERT_EQ(p.aDWord.GetSize(), 1);
    EXPECT_EQ(p.aDWord.GetAt(0), 221u);

    // The host may still add after a decode, and clearing frees all.
    ASSERT_EQ(p.aString.Add(big), 1);
    EXPECT_EQ(std::string(p.aString.GetAt(1)), big);
    EXPECT_STREQ(p.aString.GetAt(0), "0221");
    dlt645_record_clear(&p);
    EXPECT_EQ(p.aString.GetSize(), 0);
    EXPECT_EQ(p.aDWord.GetSize(), 0);
}
