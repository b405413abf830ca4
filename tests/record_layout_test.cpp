// The exported layout of the record against offsets worked out by hand from
// the header, for 64-bit and 32-bit targets, and the count rules of the export.
#include <gtest/gtest.h>

#include <dlt645/dlt645.h>

#include <cstdint>
#include <iterator>
#include <vector>

namespace {

// name, offset with 8-byte pointers, offset with 4-byte pointers.
// The fields up to byReserved4 have fixed offsets: wDataId 0 (2 bytes),
// byReserved1 2 (10), cAddress 12 (32), byReserved2 44 (16), cPassword 60 (16),
// nErrCode 76, nValue 80, byReserved3 84 (4), dValue 88 (8, aligned 8),
// byReserved4 96 (4). 64-bit: aString rounds 100 up to its pointer's 8, 104,
// and takes pointer + two int32 = 16 bytes; aDWord 120; the four control bytes
// 136..139; nFrameLen 140; the five DI bytes 144..148; cFrame 149 (2048);
// cMessage 2197 (256); nYear rounds 2453 up to 2456, then eight int32 to 2488;
// byReserved5 2488 (12); byReadFlag 2500; nAltDataId 2504, ending at 2508,
// which the record's 8-byte alignment (dValue) rounds to 2512. 32-bit: aString
// at 100 with 12 bytes, aDWord 112, so everything from byDirection on sits 12
// bytes lower; nAltDataId ends at 2496, a multiple of 8.
struct LayoutRow {
    const char *name;
    int32_t wide;
    int32_t narrow;
};
constexpr LayoutRow kLayout[] = {
    {"size",        2512, 2496},
    {"wDataId",     0,    0   },
    {"byReserved1", 2,    2   },
    {"cAddress",    12,   12  },
    {"byReserved2", 44,   44  },
    {"cPassword",   60,   60  },
    {"nErrCode",    76,   76  },
    {"nValue",      80,   80  },
    {"byReserved3", 84,   84  },
    {"dValue",      88,   88  },
    {"byReserved4", 96,   96  },
    {"aString",     104,  100 },
    {"aDWord",      120,  112 },
    {"byDirection", 136,  124 },
    {"byAbnormal",  137,  125 },
    {"byFollowUp",  138,  126 },
    {"byFunction",  139,  127 },
    {"nFrameLen",   140,  128 },
    {"byDi1High",   144,  132 },
    {"byDi1Mid",    145,  133 },
    {"byDi1Low",    146,  134 },
    {"byDi0High",   147,  135 },
    {"byDi0Low",    148,  136 },
    {"cFrame",      149,  137 },
    {"cMessage",    2197, 2185},
    {"nYear",       2456, 2444},
    {"nMonth",      2460, 2448},
    {"nDay",        2464, 2452},
    {"nHour",       2468, 2456},
    {"nMinute",     2472, 2460},
    {"nSecond",     2476, 2464},
    {"nWeek",       2480, 2468},
    {"nExtra",      2484, 2472},
    {"byReserved5", 2488, 2476},
    {"byReadFlag",  2500, 2488},
    {"nAltDataId",  2504, 2492},
};
constexpr int32_t kKnown = static_cast<int32_t>(std::size(kLayout));

TEST(RecordLayout, SizeAndEveryOffsetInRecordOrder) {
    static_assert(sizeof(void *) == 8 || sizeof(void *) == 4, "pointers of 8 or 4 bytes");
    std::vector<int32_t> offsets(kKnown, -1);
    ASSERT_EQ(dlt645_record_layout(offsets.data(), kKnown), kKnown);
    for (int32_t i = 0; i < kKnown; ++i) {
        const LayoutRow &row = kLayout[i];
        EXPECT_EQ(offsets[i], sizeof(void *) == 8 ? row.wide : row.narrow) << row.name;
    }
}

TEST(RecordLayout, WritesAtMostCountAndAlwaysTellsWhatItKnows) {
    // count, values written
    const int32_t cases[][2] = {{0, 0}, {1, 1}, {5, 5}, {kKnown, kKnown}, {kKnown + 4, kKnown}, {-3, 0}};
    for (const auto &c : cases) {
        std::vector<int32_t> offsets(kKnown + 8, -1);
        EXPECT_EQ(dlt645_record_layout(offsets.data(), c[0]), kKnown) << c[0];
        for (int32_t i = 0; i < kKnown + 8; ++i) {
            EXPECT_EQ(offsets[i] != -1, i < c[1]) << "count " << c[0] << ", value " << i;
        }
    }
    EXPECT_EQ(dlt645_record_layout(nullptr, kKnown), kKnown);
}

}  // namespace
