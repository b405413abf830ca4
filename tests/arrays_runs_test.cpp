// Runs of numbers and texts appended to the record's arrays at once: the
// elements the caller writes, the capacity a run leaves the same as adding
// the elements one by one, and arrays that are no arrays left alone.
#include <gtest/gtest.h>

#include <dlt645/dlt645.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "record_arrays.h"

namespace {

TEST(ArrayRuns, NumbersGrowAsOneByOne) {
    for (size_t before = 0; before < 20; ++before) {
        for (size_t run = 0; run < 70; run += 7) {
            CDWordArray bulk;
            CDWordArray single;
            for (size_t i = 0; i < before; ++i) {
                bulk.Add(static_cast<uint32_t>(i));
                single.Add(static_cast<uint32_t>(i));
            }
            uint32_t *room = dlt645::AppendDWordsRoom(bulk, run);
            ASSERT_TRUE(room != nullptr || run == 0);
            for (size_t i = 0; i < run; ++i) {
                room[i] = static_cast<uint32_t>(1000 + i);
                single.Add(static_cast<uint32_t>(1000 + i));
            }
            ASSERT_EQ(bulk.GetSize(), single.GetSize());
            EXPECT_EQ(bulk.nMaxSize, single.nMaxSize) << before << " " << run;
            for (int32_t i = 0; i < bulk.GetSize(); ++i) EXPECT_EQ(bulk.GetAt(i), single.GetAt(i));
        }
    }
}

TEST(ArrayRuns, TextsGoIntoPlaceAndGrowAsOneByOne) {
    for (size_t before = 0; before < 20; ++before) {
        for (size_t run = 1; run < 400; run += 37) {
            CStringArray bulk;
            CStringArray single;
            for (size_t i = 0; i < before; ++i) {
                bulk.Add(std::to_string(i));
                single.Add(std::to_string(i));
            }
            dlt645::TextRun texts;
            ASSERT_TRUE(dlt645::BeginTextRun(bulk, run, 12 * run, &texts));
            char *end = texts.text;
            for (size_t i = 0; i < run; ++i) {
                const std::string text = "t" + std::to_string(i);
                texts.slots[i] = end;
                std::memcpy(end, text.c_str(), text.size() + 1);
                end += text.size() + 1;
                single.Add(text);
            }
            dlt645::EndTextRun(bulk, run, end);
            bulk.Add("after");  // the run's chunk goes on being used
            single.Add("after");
            ASSERT_EQ(bulk.GetSize(), single.GetSize());
            EXPECT_EQ(bulk.nMaxSize, single.nMaxSize) << before << " " << run;
            for (int32_t i = 0; i < bulk.GetSize(); ++i) EXPECT_STREQ(bulk.GetAt(i), single.GetAt(i)) << i;
        }
    }
}

TEST(ArrayRuns, InconsistentArraysTakeNoRun) {
    CDWordArray numbers;
    numbers.nSize = 3;  // more than its capacity of 0
    EXPECT_EQ(dlt645::AppendDWordsRoom(numbers, 2), nullptr);
    EXPECT_EQ(numbers.nSize, 3);
    numbers.nSize = 0;
    CStringArray texts;
    texts.nMaxSize = 4;  // a capacity without storage
    dlt645::TextRun run;
    EXPECT_FALSE(dlt645::BeginTextRun(texts, 1, 3, &run));
    EXPECT_EQ(texts.nMaxSize, 4);
    texts.nMaxSize = 0;
}

}  // namespace
