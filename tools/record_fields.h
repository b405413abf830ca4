// The record fields that `dlt645 encode` can fill and `dlt645 decode` shows,
// by their names in PROTOCOL_PARAM: how a value is read, where it is stored
// and how it is read back.
#ifndef DLT645_TOOLS_RECORD_FIELDS_H
#define DLT645_TOOLS_RECORD_FIELDS_H

#include <dlt645/dlt645.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace dlt645::tool {

enum class FieldKind : uint8_t {
    kInteger,      // decimal or 0x hexadecimal, within min..max
    kReal,         // decimal real, finite
    kText,         // UTF-8 on the command line, GBK in the record, at most max bytes
    kTextList,     // comma-separated texts, each appended to aString
    kIntegerList,  // comma-separated integers within min..max, each appended to aDWord
};

// A value already read and checked: the integer, the real or the GBK text.
struct FieldValue {
    int64_t integer = 0;
    double real = 0;
    std::string_view text;
};

struct FieldRow {
    const char *name;
    FieldKind kind;
    int64_t min;  // integers and list integers: the field type's range
    int64_t max;  // the same; texts: the field's size in bytes
    // Stores one value (lists: appends one element). False only when an
    // element cannot be allocated.
    bool (*store)(PROTOCOL_PARAM &record, const FieldValue &value);
    // Reads the field back: the integer, the real, or all bytes of a text
    // field (its NUL and whatever follows included). Lists: nullptr, their
    // elements are read through the record's arrays.
    FieldValue (*load)(const PROTOCOL_PARAM &record);
    // Where the field lies in the record, for the output that reads every
    // field of every decoded frame: its offset and its size in bytes (an
    // integer 1, 2 or 4, signed when min < 0; a real 8; a text the whole
    // field). Lists: 0 and 0.
    size_t offset = 0;
    size_t size = 0;
};

struct FieldTable {
    const FieldRow *rows;
    size_t count;
    const FieldRow *begin() const { return rows; }
    const FieldRow *end() const { return rows + count; }
};

// All fields, in the order of the record.
FieldTable RecordFields();

// The row of a field name (exact, case-sensitive), or nullptr.
const FieldRow *FindField(std::string_view name);

// A list field may be given several times (each time appends); a scalar once.
// A value of type T stored at `bytes`, read without an alignment of its own.
template <typename T>
T ReadStored(const unsigned char *bytes) {
    T value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

// The integer field `row` whose bytes start at `bytes` (its place in a
// record), by the field's size and sign.
inline int64_t FieldInteger(const unsigned char *bytes, const FieldRow &row) {
    const bool is_signed = row.min < 0;
    switch (row.size) {
        case 1:
            return is_signed ? int64_t{ReadStored<int8_t>(bytes)}
                             : int64_t{ReadStored<uint8_t>(bytes)};
        case 2:
            return is_signed ? int64_t{ReadStored<int16_t>(bytes)}
                             : int64_t{ReadStored<uint16_t>(bytes)};
        default:
            return is_signed ? int64_t{ReadStored<int32_t>(bytes)}
                             : int64_t{ReadStored<uint32_t>(bytes)};
    }
}

inline bool IsList(const FieldRow &row) {
    return row.kind == FieldKind::kTextList || row.kind == FieldKind::kIntegerList;
}

enum class AssignStatus : uint8_t { kOk, kUsageError, kOutOfMemory };

struct AssignResult {
    AssignStatus status = AssignStatus::kOk;
    std::string reason;  // for kUsageError: why the value was not taken
};

// Reads value (the text after "NAME=") by the row's kind and stores it into
// the record. Nothing is stored when a usage error is found in any element.
AssignResult AssignField(const FieldRow &row, std::string_view value, PROTOCOL_PARAM &record);

}  // namespace dlt645::tool

#endif  // DLT645_TOOLS_RECORD_FIELDS_H
