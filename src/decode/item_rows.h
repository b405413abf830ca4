// The item rows of single-item replies: for each identifier range, how the
// value v of the digit text is put into the record, and whether the block-form
// identifiers of the range are read as items. Internal; the reply entry routes
// by the rows, the item decoder applies them, the catalogue reads them.
#ifndef DLT645_DECODE_ITEM_ROWS_H
#define DLT645_DECODE_ITEM_ROWS_H

#include <cstddef>
#include <cstdint>

#include "decode/row_pages.h"

namespace dlt645 {

enum class ItemLayout : uint8_t {
    kReal,             // dValue = v x scale
    kValue,            // nValue = v
    kValueReal,        // nValue = v, dValue = v x scale
    kMinute,           // nMinute = v
    kSecond,           // nSecond = v
    kSecondValue,      // nSecond = nValue = v (C211)
    kMMDDhhmm,         // month, day, hour, minute; nValue = v / 10^6
    kMMDDhhmmExtra,    // the same, and nExtra = v (C510)
    kYYMMDDhhmm,       // the same with the year; nValue = v / 10^8
    kFourPairs,        // four pairs into the DI fields, then YYMMDDhhmm (B75x to B77x)
    kAmounts,          // two amounts and a date-time (B37x, B38x)
    kMMDDNN,           // month, day, table number
    kHhmmNN,           // hour, minute, table number
    kDateWeek,         // YYMMDDWW, four-digit year (C010)
    kTime,             // hhmmss (C011)
    kDate,             // YYMMDD (C035)
    kStatus,           // status word: nValue = v, lines in cMessage
    kDigitText,        // the digit text itself (C032 to C034)
    kDigits,           // the eight decimal digits of v (C117)
    kRate,             // communication rate (C222)
    kMinuteMod10000,   // nMinute = v mod 10^4 (C511)
    kDateTimeExtra,    // YYMMDDhhmm with the year in nExtra (CA13)
    kTwoPairs,         // two pairs into aDWord (CA14)
};

// How the reply entry routes a block-form identifier (DI0 with a digit F)
// that an item row covers.
enum class BlockForm : uint8_t {
    kBlock,  // to the block decoder, as every block identifier
    kItem,   // to the item decoder: the meter sends these as one item
};

struct ItemRow {
    uint16_t first, last;  // DI1 DI0 of the reply, inclusive
    ItemLayout layout;
    double scale;
    BlockForm block_form = BlockForm::kBlock;
};

// First match wins: narrow rows come before the wide ones they cut out of.
// clang-format off
inline constexpr ItemRow kItemRows[] = {
    {0x9000, 0x9FFF, ItemLayout::kReal,           0.01},    // energy
    {0xA000, 0xAFFF, ItemLayout::kReal,           0.0001},  // maximum demand
    {0xB000, 0xB1FF, ItemLayout::kMMDDhhmm,       0},       // time of maximum demand
    {0xB210, 0xB211, ItemLayout::kMMDDhhmm,       0},       // last programming, last demand reset
    {0xB212, 0xB213, ItemLayout::kValue,          0},       // numbers of programmings, demand resets
    {0xB214, 0xB214, ItemLayout::kMinute,         0},       // battery working time
    {0xB310, 0xB31F, ItemLayout::kValue,          0},       // phase-failure counts
    {0xB320, 0xB32F, ItemLayout::kMinute,         0},       // accumulated phase-failure time
    {0xB330, 0xB34F, ItemLayout::kMMDDhhmm,       0, BlockForm::kItem},  // start and end of the last phase failure
    {0xB350, 0xB36F, ItemLayout::kValue,          0},
    {0xB370, 0xB37F, ItemLayout::kAmounts,        0},
    {0xB380, 0xB38F, ItemLayout::kAmounts,        0, BlockForm::kItem},
    {0xB400, 0xB5FF, ItemLayout::kMMDDhhmm,       0},       // time of maximum demand
    {0xB611, 0xB613, ItemLayout::kValue,          0},       // phase voltages
    {0xB621, 0xB623, ItemLayout::kValueReal,      0.01},    // phase currents
    {0xB630, 0xB633, ItemLayout::kValueReal,      0.001},   // active power
    {0xB634, 0xB635, ItemLayout::kValueReal,      0.01},    // active power limits
    {0xB640, 0xB643, ItemLayout::kValueReal,      0.01},    // reactive power
    {0xB650, 0xB653, ItemLayout::kValueReal,      0.001},   // power factor
    {0xB710, 0xB72F, ItemLayout::kValue,          0},
    {0xB730, 0xB73F, ItemLayout::kYYMMDDhhmm,     0},
    {0xB740, 0xB74F, ItemLayout::kYYMMDDhhmm,     0, BlockForm::kItem},
    {0xB750, 0xB77F, ItemLayout::kFourPairs,      0, BlockForm::kItem},
    {0xB7A0, 0xB7DF, ItemLayout::kYYMMDDhhmm,     0},
    {0xB800, 0xB9FF, ItemLayout::kMMDDhhmm,       0},       // time of maximum demand
    {0xC010, 0xC010, ItemLayout::kDateWeek,       0},       // date and day of week
    {0xC011, 0xC011, ItemLayout::kTime,           0},       // time
    {0xC018, 0xC018, ItemLayout::kStatus,         0},       // error status word
    {0xC020, 0xC023, ItemLayout::kStatus,         0},       // run, device, rest-day, programming
    {0xC025, 0xC025, ItemLayout::kStatus,         0},       // voltage status word
    {0xC030, 0xC031, ItemLayout::kValue,          0},       // meter constants
    {0xC032, 0xC034, ItemLayout::kDigitText,      0},       // meter number, user number, device code
    {0xC035, 0xC035, ItemLayout::kDate,           0},
    {0xC111, 0xC112, ItemLayout::kMinute,         0},       // demand period, sliding time
    {0xC113, 0xC114, ItemLayout::kSecond,         0},       // display times
    {0xC115, 0xC116, ItemLayout::kValue,          0},       // display decimals
    {0xC117, 0xC117, ItemLayout::kDigits,         0},
    {0xC118, 0xC118, ItemLayout::kValue,          0},       // load day
    {0xC119, 0xC11A, ItemLayout::kValueReal,      0.01},    // initial energy readings
    {0xC211, 0xC211, ItemLayout::kSecondValue,    0},       // pulse width
    {0xC212, 0xC212, ItemLayout::kValue,          0},       // password level and password
    {0xC222, 0xC222, ItemLayout::kRate,           0},       // communication rate
    {0xC310, 0xC314, ItemLayout::kValue,          0},       // numbers of zones, tables, segments...
    {0xC321, 0xC32F, ItemLayout::kMMDDNN,         0},       // yearly time zones
    {0xC300, 0xC3FF, ItemLayout::kHhmmNN,         0},       // daily time segments
    {0xC411, 0xC41D, ItemLayout::kMMDDNN,         0},       // public holidays
    {0xC41E, 0xC41E, ItemLayout::kValue,          0},       // table for the weekly rest day
    {0xC510, 0xC510, ItemLayout::kMMDDhhmmExtra,  0},       // start of load recording
    {0xC511, 0xC511, ItemLayout::kMinuteMod10000, 0},       // load recording interval
    {0xC610, 0xC613, ItemLayout::kValue,          0},
    {0xC620, 0xC623, ItemLayout::kValue,          0},
    {0xC630, 0xC633, ItemLayout::kValue,          0},
    {0xCA13, 0xCA13, ItemLayout::kDateTimeExtra,  0},
    {0xCA14, 0xCA14, ItemLayout::kTwoPairs,       0},
    {0xCB10, 0xCB14, ItemLayout::kValue,          0},
    {0xCB21, 0xCB2F, ItemLayout::kMMDDNN,         0},
    {0xCB00, 0xCBFF, ItemLayout::kHhmmNN,         0},
};
// clang-format on

// The rows to test for each DI1.
inline constexpr RowPages kItemRowPages = PagesOf(kItemRows);

constexpr const ItemRow *FindItemRow(uint16_t id) noexcept {
    const size_t page = id >> 8;
    for (size_t i = kItemRowPages.begin[page]; i < kItemRowPages.end[page]; ++i) {
        const ItemRow &row = kItemRows[i];
        if (id >= row.first && id <= row.last) return &row;
    }
    return nullptr;
}

}  // namespace dlt645

#endif  // DLT645_DECODE_ITEM_ROWS_H
