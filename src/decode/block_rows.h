// The block dispatch rows: for each block identifier (DI0 with a digit F) of
// a reply, the block decoder. Internal; the block decoder dispatches by the
// rows, the catalogue reads them.
#ifndef DLT645_DECODE_BLOCK_ROWS_H
#define DLT645_DECODE_BLOCK_ROWS_H

#include <cstddef>
#include <cstdint>

#include "decode/row_pages.h"

#include "decode/blocks.h"

namespace dlt645 {

struct BlockRow {
    uint16_t first, last, step;  // DI1 DI0, stepping through DI0's high digit
    BlockDecoder decoder;
};

// clang-format off
inline constexpr BlockRow kBlockRows[] = {
    {0xC01F, 0xC01F, 0x10, DateTimeBlock},
    {0xC03F, 0xC03F, 0x10, ConstantsBlock},
    {0xC11F, 0xC11F, 0x10, SettingsBlock},
    {0xC21F, 0xC21F, 0x10, PulsePasswordBlock},
    {0xC31F, 0xC31F, 0x10, CountsBlock},
    {0xC32F, 0xC32F, 0x10, TimeZonesBlock},
    {0xC33F, 0xC3AF, 0x10, DayPeriodsBlock},          // day-period tables 1 to 8
    {0xC41F, 0xC41F, 0x10, HolidaysBlock},
    {0xC51F, 0xC51F, 0x10, LoadRecordBlock},
    {0x901F, 0x901F, 0x10, CompositeEnergyBlock},     // prepaid meters' whole-block energy
    {0x921F, 0x921F, 0x10, CompositeEnergyBlock},
    {0x941F, 0x941F, 0x10, CompositeEnergyBlock},
    {0x961F, 0x961F, 0x10, CompositeEnergyBlock},
    {0x981F, 0x981F, 0x10, CompositeEnergyBlock},
    {0x9A1F, 0x9A1F, 0x10, CompositeEnergyBlock},
    {0x040F, 0x045F, 0x10, EnergyBlock},
    {0x902F, 0x902F, 0x10, EnergyBlock},
    {0x911F, 0x916F, 0x10, EnergyBlock},
    {0x942F, 0x942F, 0x10, EnergyBlock},
    {0x951F, 0x956F, 0x10, EnergyBlock},
    {0x982F, 0x982F, 0x10, EnergyBlock},
    {0x991F, 0x996F, 0x10, EnergyBlock},
    {0xA01F, 0xA02F, 0x10, DemandBlock},
    {0xA11F, 0xA16F, 0x10, DemandBlock},
    {0xA41F, 0xA42F, 0x10, DemandBlock},
    {0xA51F, 0xA56F, 0x10, DemandBlock},
    {0xA81F, 0xA82F, 0x10, DemandBlock},
    {0xA91F, 0xA96F, 0x10, DemandBlock},
    {0xB01F, 0xB02F, 0x10, DemandTimeBlock},
    {0xB11F, 0xB16F, 0x10, DemandTimeBlock},
    {0xB41F, 0xB42F, 0x10, DemandTimeBlock},
    {0xB51F, 0xB56F, 0x10, DemandTimeBlock},
    {0xB81F, 0xB82F, 0x10, DemandTimeBlock},
    {0xB91F, 0xB96F, 0x10, DemandTimeBlock},
    {0xB21F, 0xB21F, 0x10, ProgrammingRecordBlock},
    {0xB31F, 0xB31F, 0x10, PhaseFailureCountsBlock},
    {0xB32F, 0xB32F, 0x10, PhaseFailureTimesBlock},
    {0xB61F, 0xB61F, 0x10, VoltagesBlock},
    {0xB62F, 0xB62F, 0x10, CurrentsBlock},            // currents
    {0xB64F, 0xB64F, 0x10, CurrentsBlock},            // reactive powers
    {0xB63F, 0xB63F, 0x10, ActivePowersBlock},
    {0xB65F, 0xB65F, 0x10, PowerFactorsBlock},
};
// clang-format on

// The rows to test for each DI1.
inline constexpr RowPages kBlockRowPages = PagesOf(kBlockRows);

// The decoder of a block identifier, or NULL: accepted with empty lists.
constexpr BlockDecoder FindBlockRow(uint16_t id) noexcept {
    const size_t page = id >> 8;
    for (size_t i = kBlockRowPages.begin[page]; i < kBlockRowPages.end[page]; ++i) {
        const BlockRow &row = kBlockRows[i];
        if (id >= row.first && id <= row.last && (id - row.first) % row.step == 0) {
            return row.decoder;
        }
    }
    return nullptr;
}

}  // namespace dlt645

#endif  // DLT645_DECODE_BLOCK_ROWS_H
