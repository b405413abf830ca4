// The record's reserved regions: byReserved1 to byReserved5 belong to the
// host, and neither entry may read or write them. The one list of them, and
// the fill that shows a write into them: a different byte in every region and
// at every position, so that a copy shifted by a byte shows as well as a
// stray store.
#ifndef DLT645_TESTS_FRAMES_REGIONS_H
#define DLT645_TESTS_FRAMES_REGIONS_H

#include <dlt645/dlt645.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace dlt645test {

// A field of the record by its offset and size.
struct Region {
    size_t offset;
    size_t size;
    const char *name;
};

#define DLT645_TEST_REGION(field) \
    ::dlt645test::Region { offsetof(PROTOCOL_PARAM, field), sizeof(PROTOCOL_PARAM::field), #field }

inline constexpr Region kReservedRegions[] = {
    DLT645_TEST_REGION(byReserved1), DLT645_TEST_REGION(byReserved2),
    DLT645_TEST_REGION(byReserved3), DLT645_TEST_REGION(byReserved4),
    DLT645_TEST_REGION(byReserved5),
};

// What the fixtures put into bytes a call must leave alone outside the
// reserved regions: cFrame past the bytes given, text fields after their NUL.
// Neither a NUL nor a hexadecimal digit, so that a text read past its end
// shows.
inline constexpr uint8_t kGuardByte = 0xA5;

// The byte FillReserved puts at position i of reserved region r (0 to 4):
// A5 for the first, always 0x80 or above, so like kGuardByte neither a NUL
// nor a digit.
uint8_t ReservedByte(size_t r, size_t i);

void FillReserved(PROTOCOL_PARAM &record);

// Empty while every reserved byte holds its fill; else the first one that does
// not, as "byReserved2 changed at byte 3".
std::string ReservedChange(const PROTOCOL_PARAM &record);

}  // namespace dlt645test

#endif  // DLT645_TESTS_FRAMES_REGIONS_H
