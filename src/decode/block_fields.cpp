// Digit and field texts, the scan and the list appends shared by the block
// decoders.
#include "decode/block_fields.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "meter_protocol.h"
#include "record_arrays.h"

namespace dlt645 {

void BlockText::Bytes(const BlockData &data, size_t first, size_t count) noexcept {
    for (size_t i = first; i < first + count; ++i) {
        if (data.Has(i)) Byte(data.bytes[i]);
    }
}

void BlockText::Reversed(const BlockData &data, size_t first, size_t count) noexcept {
    for (size_t i = first + count; i-- > first;) {
        if (data.Has(i)) Byte(data.bytes[i]);
    }
}

// printf's "%0<width>d": zero-filled to `width` characters, the sign counted
// in the width (-1 gives "-1" for width 2 and "-001" for width 4).
void AddDecimalAnyWidth(PROTOCOL_PARAM &record, int32_t value, int width) noexcept {
    // Digits written from the right end of the buffer, then the zero fill and
    // the sign in front of them.
    char text[16];
    size_t begin = sizeof text;
    uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    do {
        text[--begin] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    const size_t sign = value < 0 ? 1 : 0;
    const size_t wanted = width > 0 ? static_cast<size_t>(width) : 0;
    while (sizeof text - begin + sign < wanted && begin > 1) text[--begin] = '0';
    if (sign != 0) text[--begin] = '-';
    AppendString(record.aString, text + begin, sizeof text - begin);
}

void AddReading(PROTOCOL_PARAM &record, double value) noexcept {
    char text[512];  // "%08.2f" of any double fits
    std::snprintf(text, sizeof text, "%08.2f", value);
    AddText(record, text);
}

void AddNumberList(PROTOCOL_PARAM &record) noexcept {
    const int32_t count = dlt645_dwords_size(&record.aDWord);
    for (int32_t i = 0; i < count; ++i) {
        AddDecimal(record, static_cast<int32_t>(record.aDWord.pData[i]), 2);
    }
}

void AddPointed(PROTOCOL_PARAM &record, const BlockData &data, size_t first, size_t count,
                size_t point, char sign) noexcept {
    BlockText digits(false);
    digits.Reversed(data, first, count);
    BlockText text(false);
    if (sign != '\0') text.Char(sign);
    const std::string_view d = digits.view();
    for (size_t i = 0; i < d.size(); ++i) {
        if (i == point) text.Char('.');
        text.Char(d[i]);
    }
    if (d.size() == point) text.Char('.');
    AddText(record, text);
}

}  // namespace dlt645
