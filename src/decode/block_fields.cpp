// Digit and field texts, the scan and the list appends shared by the block
// decoders.
#include "decode/block_fields.h"

#include <algorithm>
#include <cstdio>

#include "meter_protocol.h"

namespace dlt645 {

void BlockText::Char(char c) noexcept {
    if (size_ + 1 < kCapacity) {
        text_[size_++] = c;
        text_[size_] = '\0';
    }
}

void BlockText::Byte(uint8_t byte) noexcept {
    for (const uint8_t nibble : {static_cast<uint8_t>(byte >> 4), byte}) {
        const char digit = CMeterProtocol::HexChar(nibble);
        Char(b_as_zero_ && digit == 'B' ? '0' : digit);
    }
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
    dlt645_dwords_add(&record.aDWord, static_cast<uint32_t>(value));
}

void AddText(PROTOCOL_PARAM &record, const char *text) noexcept {
    dlt645_strings_add(&record.aString, text);
}

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#endif
// The formats are the decoders' constants ("%02d", "%04d", "%06d", "%08.2f").
void AddFormatted(PROTOCOL_PARAM &record, const char *format, int32_t value) noexcept {
    char text[32];
    std::snprintf(text, sizeof text, format, static_cast<int>(value));
    AddText(record, text);
}

void AddReal(PROTOCOL_PARAM &record, const char *format, double value) noexcept {
    char text[512];  // "%08.2f" of the largest reading, with room for any double
    std::snprintf(text, sizeof text, format, value);
    AddText(record, text);
}
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

void AddNumberList(PROTOCOL_PARAM &record) noexcept {
    const int32_t count = dlt645_dwords_size(&record.aDWord);
    for (int32_t i = 0; i < count; ++i) {
        AddFormatted(record, "%02d", static_cast<int32_t>(dlt645_dwords_get(&record.aDWord, i)));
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
