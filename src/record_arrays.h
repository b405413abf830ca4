// Appends to the record's arrays for the decoders, without the checks and the
// length scan of the exported functions' C interface. Same storage rules.
#ifndef DLT645_RECORD_ARRAYS_H
#define DLT645_RECORD_ARRAYS_H

#include <dlt645/dlt645.h>

#include <cstddef>
#include <cstdint>

namespace dlt645 {

// A copy of text[0 .. length) and a NUL appended; false when memory runs out.
bool AppendString(CStringArray &array, const char *text, size_t length) noexcept;
bool AppendDWord(CDWordArray &array, uint32_t value) noexcept;

}  // namespace dlt645

#endif  // DLT645_RECORD_ARRAYS_H
