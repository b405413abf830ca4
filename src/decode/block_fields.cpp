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
        if (data.Has(i)) Byte(data[i]);
    }
}

void BlockText::Reversed(const BlockData &data, size_t first, size_t count) noexcept {
    for (size_t i = first + count; i-- > first;) {
        if (data.Has(i)) Byte(data[i]);
    }
}

namespace {

// printf's "%0<width>d" into the end of text[16]: zero-filled to `width`
// characters, the sign counted in the width (-1 gives "-1" for width 2 and
// "-001" for width 4); where the text begins.
size_t FormatDecimal(int32_t value, int width, char (&text)[16]) noexcept {
    // Digits written from the right end of the buffer, then the zero fill and
    // the sign in front of them.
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
    return begin;
}

// The same text and its NUL at out; the end of what it wrote.
char *WriteDecimal(int32_t value, int width, char *out) noexcept {
    char text[16];
    const size_t begin = FormatDecimal(value, width, text);
    std::memcpy(out, text + begin, sizeof text - begin);
    out[sizeof text - begin] = '\0';
    return out + (sizeof text - begin) + 1;
}

}  // namespace

void AddDecimalAnyWidth(PROTOCOL_PARAM &record, int32_t value, int width) noexcept {
    char text[16];
    const size_t begin = FormatDecimal(value, width, text);
    AppendString(record.aString, text + begin, sizeof text - begin);
}

void AddReading(PROTOCOL_PARAM &record, double value) noexcept {
    char text[512];  // "%08.2f" of any double fits
    std::snprintf(text, sizeof text, "%08.2f", value);
    AddText(record, text);
}

void AddNumberList(PROTOCOL_PARAM &record) noexcept {
    const int32_t count = dlt645_dwords_size(&record.aDWord);
    if (count == 0) return;
    // "-2147483648" and its NUL is the longest text of an entry.
    constexpr size_t kLongest = 12;
    const size_t entries = static_cast<size_t>(count);
    TextRun run;
    if (!BeginTextRun(record.aString, entries, entries * kLongest, &run)) {
        // Short of memory for the whole run: text by text, as far as it goes.
        for (size_t i = 0; i < entries; ++i) {
            AddDecimal(record, static_cast<int32_t>(record.aDWord.pData[i]), 2);
        }
        return;
    }
    char *text = run.text;
    for (size_t i = 0; i < entries; ++i) {
        const uint32_t value = record.aDWord.pData[i];
        run.slots[i] = text;
        if (value < 100) {
            std::memcpy(text, kDecimalPairs.pair[value], 2);
            text[2] = '\0';
            text += 3;
        } else {
            text = WriteDecimal(static_cast<int32_t>(value), 2, text);
        }
    }
    EndTextRun(record.aString, entries, text);
}

void AddPointed(PROTOCOL_PARAM &record, const BlockData &data, size_t first, size_t count,
                size_t point, char sign) noexcept {
    const size_t end = first + count < data.n ? first + count : data.n;
    const size_t digits = end > first ? 2 * (end - first) : 0;
    const size_t length = (sign != '\0' ? 1 : 0) + digits + (digits >= point ? 1 : 0);
    char *out = AppendRoom(record.aString, length);
    if (out == nullptr) return;
    if (sign != '\0') *out++ = sign;
    size_t written = 0;  // digits so far
    for (size_t i = end; i-- > first;) {
        const char *pair = kHexPairs.pair[data[i]];
        if (written + 2 <= point || written > point) {
            std::memcpy(out, pair, 2);  // the point is not between or before these two
            out += 2;
        } else {
            if (written == point) *out++ = '.';
            *out++ = pair[0];
            if (written + 1 == point) *out++ = '.';
            *out++ = pair[1];
        }
        written += 2;
    }
    if (written == point) *out = '.';
}

}  // namespace dlt645
