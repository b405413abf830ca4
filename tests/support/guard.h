// Byte-for-byte guards over a record: a snapshot taken before a call, and the
// checks that a region of it still holds what it held.
#ifndef DLT645_TESTS_SUPPORT_GUARD_H
#define DLT645_TESTS_SUPPORT_GUARD_H

#include <gtest/gtest.h>

#include <dlt645/dlt645.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "frames/regions.h"
#include "support/hex.h"

namespace dlt645test {

// Fails once, at the first byte of after[offset .. offset + size) that differs
// from the snapshot, naming the region.
inline void ExpectSameBytes(const std::vector<uint8_t> &before, const PROTOCOL_PARAM &after,
                            size_t offset, size_t size, const std::string &name) {
    const auto *now = reinterpret_cast<const uint8_t *>(&after);
    for (size_t i = 0; i < size; ++i) {
        if (before[offset + i] != now[offset + i]) {
            ADD_FAILURE() << name << " changed at byte " << i << ": "
                          << BytesToHex(&before[offset + i], 1) << " became "
                          << BytesToHex(&now[offset + i], 1);
            return;
        }
    }
}

// The five reserved regions as they were in the snapshot.
inline void ExpectReservedKept(const std::vector<uint8_t> &before, const PROTOCOL_PARAM &after) {
    for (const Region &r : kReservedRegions) {
        ExpectSameBytes(before, after, r.offset, r.size, r.name);
    }
}

// A field's value in the snapshot, read from its offset.
template <class T>
T FieldBefore(const std::vector<uint8_t> &before, size_t offset) {
    T value;
    std::memcpy(&value, &before[offset], sizeof value);
    return value;
}

}  // namespace dlt645test

#endif  // DLT645_TESTS_SUPPORT_GUARD_H
