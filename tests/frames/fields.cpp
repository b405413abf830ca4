// Field texts and list elements of a record.
#include "frames/fields.h"

#include <cstring>

namespace dlt645test {

// Copies a record's texts and lists into standard containers for comparison; the size bound
// matters because a text that fills its field has no NUL.
std::string FieldText(const char *field, size_t size) {
    return std::string(field, strnlen(field, size));
}

std::vector<std::string> StringsOf(const PROTOCOL_PARAM &record) {
    std::vector<std::string> texts;
    for (int32_t i = 0; i < record.aString.GetSize(); ++i) {
        // A std::string must not be built from a null pointer, so a null element becomes a visible
        // text.
        const char *text = record.aString.GetAt(i);
        texts.emplace_back(text == nullptr ? "(null)" : text);
    }
    return texts;
}

std::vector<uint32_t> DwordsOf(const PROTOCOL_PARAM &record) {
    std::vector<uint32_t> values;
    for (int32_t i = 0; i < record.aDWord.GetSize(); ++i) values.push_back(record.aDWord.GetAt(i));
    return values;
}

}  // namespace dlt645test
