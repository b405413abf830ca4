// Where `dlt645 write ID VALUE` puts VALUE: one row per identifier range
// whose write carries a payload, naming the record field the payload reads
// and the form VALUE is written in.
#ifndef DLT645_TOOLS_WRITE_FORMS_H
#define DLT645_TOOLS_WRITE_FORMS_H

#include <dlt645/dlt645.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace dlt645::tool {

enum class WriteForm : uint8_t {
    kInteger,      // one integer into `fields` (nValue, nMinute, nSecond)
    kReal,         // a decimal real into dValue
    kDate,         // YYYY-MM-DD: nYear (two digits), nMonth, nDay, nWeek (0 Sunday)
    kTime,         // hh:mm:ss: nHour, nMinute, nSecond
    kText,         // a text into cMessage
    kIntegers,     // comma-separated integers into `fields`, in their order
    kIntegerList,  // comma-separated integers appended to aDWord
    kTextList,     // comma-separated texts appended to aString
};

struct WriteRow {
    uint16_t first;  // identifier range, both ends included
    uint16_t last;
    WriteForm form;
    const char *fields;  // kInteger, kIntegers: the record fields, comma-separated
    const char *value;   // the form of VALUE as the help shows it
};

struct WriteTable {
    const WriteRow *rows;
    size_t count;
    const WriteRow *begin() const { return rows; }
    const WriteRow *end() const { return rows + count; }
};

WriteTable WriteRows();

// The row of an identifier as the write request gives it, or nullptr: the
// library sends no value for it.
const WriteRow *FindWriteRow(uint16_t id);

// Reads VALUE by the row's form into the record. Returns an empty text, or
// why VALUE was refused ("out of memory" when a list element could not be
// stored).
std::string StoreWriteValue(const WriteRow &row, std::string_view value, PROTOCOL_PARAM &record);

}  // namespace dlt645::tool

#endif  // DLT645_TOOLS_WRITE_FORMS_H
