// The block decoders, one per row of the block dispatch table. Each takes the
// block data bytes (n >= 1) and appends to aString and aDWord; none refuses.
#ifndef DLT645_DECODE_BLOCKS_H
#define DLT645_DECODE_BLOCKS_H

#include <dlt645/dlt645.h>

#include "decode/block_fields.h"

namespace dlt645 {

using BlockDecoder = void (*)(PROTOCOL_PARAM &, const BlockData &) noexcept;

// Energy, demand and variable blocks.
void EnergyBlock(PROTOCOL_PARAM &record, const BlockData &data) noexcept;
void CompositeEnergyBlock(PROTOCOL_PARAM &record, const BlockData &data) noexcept;
void DemandBlock(PROTOCOL_PARAM &record, const BlockData &data) noexcept;
void DemandTimeBlock(PROTOCOL_PARAM &record, const BlockData &data) noexcept;
void ProgrammingRecordBlock(PROTOCOL_PARAM &record, const BlockData &data) noexcept;
void PhaseFailureCountsBlock(PROTOCOL_PARAM &record, const BlockData &data) noexcept;
void PhaseFailureTimesBlock(PROTOCOL_PARAM &record, const BlockData &data) noexcept;
void VoltagesBlock(PROTOCOL_PARAM &record, const BlockData &data) noexcept;
void CurrentsBlock(PROTOCOL_PARAM &record, const BlockData &data) noexcept;
void ActivePowersBlock(PROTOCOL_PARAM &record, const BlockData &data) noexcept;
void PowerFactorsBlock(PROTOCOL_PARAM &record, const BlockData &data) noexcept;

// Parameter blocks of class C.
void DateTimeBlock(PROTOCOL_PARAM &record, const BlockData &data) noexcept;
void ConstantsBlock(PROTOCOL_PARAM &record, const BlockData &data) noexcept;
void SettingsBlock(PROTOCOL_PARAM &record, const BlockData &data) noexcept;
void PulsePasswordBlock(PROTOCOL_PARAM &record, const BlockData &data) noexcept;
void CountsBlock(PROTOCOL_PARAM &record, const BlockData &data) noexcept;
void TimeZonesBlock(PROTOCOL_PARAM &record, const BlockData &data) noexcept;
void DayPeriodsBlock(PROTOCOL_PARAM &record, const BlockData &data) noexcept;
void HolidaysBlock(PROTOCOL_PARAM &record, const BlockData &data) noexcept;
void LoadRecordBlock(PROTOCOL_PARAM &record, const BlockData &data) noexcept;

}  // namespace dlt645

#endif  // DLT645_DECODE_BLOCKS_H
