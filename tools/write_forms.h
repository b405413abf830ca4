// Where `dlt645 write ID VALUE` puts VALUE: the catalogue's write form of the
// identifier names the record fields the payload reads and the form VALUE is
// written in.
#ifndef DLT645_TOOLS_WRITE_FORMS_H
#define DLT645_TOOLS_WRITE_FORMS_H

#include <dlt645/catalog.h>
#include <dlt645/dlt645.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace dlt645::tool {

// The catalogue row of an identifier as the write request gives it, when a
// value is written with it; nullptr: the library sends no value for it.
const catalog::Row *FindWriteRow(uint16_t id);

// Reads VALUE by the row's form into the record. Returns an empty text, or
// why VALUE was refused ("out of memory" when a list element could not be
// stored).
std::string StoreWriteValue(const catalog::Row &row, std::string_view value, PROTOCOL_PARAM &record);

}  // namespace dlt645::tool

#endif  // DLT645_TOOLS_WRITE_FORMS_H
