// The fill of the reserved regions and its check.
#include "frames/regions.h"

#include <iterator>

namespace dlt645test {

uint8_t ReservedByte(size_t r, size_t i) {
    // 0x3B is odd: the 7 low bits run through 128 values before one repeats.
    return static_cast<uint8_t>(0x80 | ((0x25 + 0x29 * r + 0x3B * i) & 0x7F));
}

void FillReserved(PROTOCOL_PARAM &record) {
    auto *bytes = reinterpret_cast<uint8_t *>(&record);
    for (size_t r = 0; r < std::size(kReservedRegions); ++r) {
        for (size_t i = 0; i < kReservedRegions[r].size; ++i) {
            bytes[kReservedRegions[r].offset + i] = ReservedByte(r, i);
        }
    }
}

std::string ReservedChange(const PROTOCOL_PARAM &record) {
    const auto *bytes = reinterpret_cast<const uint8_t *>(&record);
    for (size_t r = 0; r < std::size(kReservedRegions); ++r) {
        for (size_t i = 0; i < kReservedRegions[r].size; ++i) {
            if (bytes[kReservedRegions[r].offset + i] != ReservedByte(r, i)) {
                return std::string(kReservedRegions[r].name) + " changed at byte " +
                       std::to_string(i);
            }
        }
    }
    return std::string();
}

}  // namespace dlt645test
