// Short English and Chinese names of the data identifiers the library
// knows, one row per identifier range of its request, item, block and write
// tables, for `dlt645 explain`.
#ifndef DLT645_TOOLS_IDENTIFIER_NAMES_H
#define DLT645_TOOLS_IDENTIFIER_NAMES_H

#include <cstddef>
#include <cstdint>

namespace dlt645::tool {

enum class NameScope : uint8_t {
    kAny,     // every identifier of the range
    kBlocks,  // only block identifiers of the range: DI0 with a digit F
};

struct NameRow {
    uint16_t first;  // range, both ends included
    uint16_t last;
    NameScope scope;
    const char *english;
    const char *chinese;  // UTF-8
};

struct NameTable {
    const NameRow *rows;
    size_t count;
    const NameRow *begin() const { return rows; }
    const NameRow *end() const { return rows + count; }
};

NameTable IdentifierNames();

// DI0 with the digit F in either place, as the reply entry routes blocks.
inline bool IsBlockIdentifier(uint16_t id) {
    return (id & 0x0F) == 0x0F || (id & 0xF0) == 0xF0;
}

// The first row that names id, or nullptr.
const NameRow *FindIdentifierName(uint16_t id);

}  // namespace dlt645::tool

#endif  // DLT645_TOOLS_IDENTIFIER_NAMES_H
