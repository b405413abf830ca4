// Reading a record back: a text field up to its NUL, the elements of the two
// lists, and the two refusal codes of nErrCode.
#ifndef DLT645_TESTS_FRAMES_FIELDS_H
#define DLT645_TESTS_FRAMES_FIELDS_H

#include <dlt645/dlt645.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace dlt645test {

// nErrCode of a refusal by the entry (the record's checks) and by the codec.
inline constexpr int32_t kEntryRefused = -7;
inline constexpr int32_t kCodecRefused = -77;

// The text of a record field up to its NUL, never past the field.
std::string FieldText(const char *field, size_t size);
// The elements of aString ("(null)" for a null element) and of aDWord.
std::vector<std::string> StringsOf(const PROTOCOL_PARAM &record);
std::vector<uint32_t> DwordsOf(const PROTOCOL_PARAM &record);

}  // namespace dlt645test

#endif  // DLT645_TESTS_FRAMES_FIELDS_H
