// Digit and field texts, the scan and the list appends shared by the block
// decoders.
#include "decode/block_fields.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "meter_protocol.h"
#include "record_arrays.h"

namespace dlt645 {

void BlockText::Char(char c) noexcept {
    if (size_ + 1 < kCapacity) {
        text_[size_++] = c;
        text_[size_] = '\0';
    }
}

void BlockText::Byte(uint8_t byte) noexcept {
    if (size_ + 3 > kCapacity) return;
    char high = CMeterProtocol::HexChar(static_cast<uint8_t>(byte >> 4));
    char low = CMeterProtocol::HexChar(byte);
    if (b_as_zero_) {
        if (high == 'B') high = '0';
        if (low == 'B') low = '0';
    }
    text_[size_++] = high;
    text_[size_++] = low;
    text_[size_] = '\0';
}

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

void Scanner::SkipBlanks() noexcept {
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
}

bool Scanner::Int(size_t width, int32_t &out) noexcept {
    if (failed_) return false;
    SkipBlanks();
    const size_t limit = width == 0 ? text_.size() : std::min(text_.size(), pos_ + width);
    int64_t value = 0;
    size_t digits = 0;
    while (pos_ < limit && text_[pos_] >= '0' && text_[pos_] <= '9') {
        if (value < 1000000000000LL) value = value * 10 + (text_[pos_] - '0');
        ++pos_;
        ++digits;
    }
    if (digits == 0) {
        failed_ = true;
        return false;
    }
    out = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value) & 0xFFFFFFFFu));
    return true;
}

bool Scanner::Str(std::string_view &out) noexcept {
    if (failed_) return false;
    SkipBlanks();
    const size_t begin = pos_;
    while (pos_ < text_.size() && text_[pos_] != ' ') ++pos_;
    if (pos_ == begin) {
        failed_ = true;
        return false;
    }
    out = text_.substr(begin, pos_ - begin);
    return true;
}

void AddNumber(PROTOCOL_PARAM &record, int32_t value) noexcept {
    AppendDWord(record.aDWord, static_cast<uint32_t>(value));
}

void AddText(PROTOCOL_PARAM &record, const char *text) noexcept {
    AppendString(record.aString, text, std::strlen(text));
}

// printf's "%0<width>d": zero-filled to `width` characters, the sign counted
// in the width (-1 gives "-1" for width 2 and "-001" for width 4).
void AddDecimal(PROTOCOL_PARAM &record, int32_t value, int width) noexcept {
    char digits[12];
    size_t n = 0;
    uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    do {
        digits[n++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    char text[16];
    size_t t = 0;
    if (value < 0) text[t++] = '-';
    for (int fill = width - static_cast<int>(n + t); fill > 0; --fill) text[t++] = '0';
    while (n > 0) text[t++] = digits[--n];
    AppendString(record.aString, text, t);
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
    AddText(record, text.c_str());
}

}  // namespace dlt645
