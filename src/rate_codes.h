// The communication-rate byte of DL/T 645-1997, shared by the rate-change
// request and its confirmation: one bit per rate.
#ifndef DLT645_RATE_CODES_H
#define DLT645_RATE_CODES_H

#include <cstdint>

namespace dlt645 {

struct RateCode {
    int32_t bits_per_second;
    uint8_t code;
};

constexpr RateCode kRateCodes[] = {
    {300, 0x02}, {600, 0x04}, {1200, 0x08}, {2400, 0x10}, {4800, 0x20}, {9600, 0x40},
};

}  // namespace dlt645

#endif  // DLT645_RATE_CODES_H
