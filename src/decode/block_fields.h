// The building blocks of the block decoders: the block data bytes, digit and
// field texts (bytes as digits, reversed fields, "B" read as "0", blanks
// between fields), the formatted-input scan over a field text, and the appends
// to the two parallel lists.
#ifndef DLT645_DECODE_BLOCK_FIELDS_H
#define DLT645_DECODE_BLOCK_FIELDS_H

#include <dlt645/dlt645.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "decode/decode.h"
#include "meter_protocol.h"
#include "record_arrays.h"

namespace dlt645 {

// The n = L - 2 data bytes after DI0 DI1, read in the frame where they are:
// data[i] is byte i with its 0x33 removed, data.sent[i] the byte as sent.
struct BlockData {
    const uint8_t *sent;
    size_t n;
    bool Has(size_t i) const noexcept { return i < n; }
    uint8_t operator[](size_t i) const noexcept { return RemoveOffset(sent[i]); }
};

// A digit or field text under construction, bounded: 506 digits, the blanks
// between fields and the terminator fit with room to spare.
class BlockText {
public:
    // Field texts read a digit "B" as "0"; digit texts keep every letter.
    explicit BlockText(bool b_as_zero) noexcept : b_as_zero_(b_as_zero) {}

    void Byte(uint8_t byte) noexcept;
    // Bytes first .. first + count - 1 of the block, those present only, in
    // frame order or reversed (highest-order byte first).
    void Bytes(const BlockData &data, size_t first, size_t count) noexcept;
    void Reversed(const BlockData &data, size_t first, size_t count) noexcept;
    void Char(char c) noexcept;
    void Blank() noexcept { Char(' '); }

    std::string_view view() const noexcept { return std::string_view(text_, size_); }
    size_t size() const noexcept { return size_; }

private:
    static constexpr size_t kCapacity = 1024;
    char text_[kCapacity];  // text_[0 .. size_), not terminated
    size_t size_ = 0;
    bool b_as_zero_;
};

// The formatted-input scan of a field text, conversion by conversion, as the
// C library's sscanf does it: leading blanks are skipped, "%Nd" reads at most
// N characters (N = 0: no limit) of decimal digits, "%s" a run up to the next
// blank. A conversion that finds no digit, or the end of the text, fails, and
// so does every later one: their targets stay as they were.
class Scanner {
public:
    explicit Scanner(std::string_view text) noexcept : text_(text) {}
    bool Int(size_t width, int32_t &out) noexcept;
    bool Str(std::string_view &out) noexcept;

private:
    void SkipBlanks() noexcept;
    std::string_view text_;
    size_t pos_ = 0;
    bool failed_ = false;
};

// The per-character work, inline: a block decoder calls it hundreds of times.
inline void BlockText::Char(char c) noexcept {
    if (size_ < kCapacity) text_[size_++] = c;
}

inline void BlockText::Byte(uint8_t byte) noexcept {
    if (size_ + 2 > kCapacity) return;
    char high = HexDigit(static_cast<uint8_t>(byte >> 4));
    char low = HexDigit(byte);
    if (b_as_zero_) {
        if (high == 'B') high = '0';
        if (low == 'B') low = '0';
    }
    text_[size_++] = high;
    text_[size_++] = low;
}

inline void Scanner::SkipBlanks() noexcept {
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
}

inline bool Scanner::Int(size_t width, int32_t &out) noexcept {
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

inline bool Scanner::Str(std::string_view &out) noexcept {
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

// Value of the leading decimal digits of a text; 0 when it starts otherwise.
inline int32_t DecimalValue(std::string_view text) noexcept {
    return Low32(LeadingDecimal(text));
}

// Appends to the lists. Numbers are stored as unsigned 32-bit (-1 as
// 0xFFFFFFFF); texts are copied.
inline void AddNumber(PROTOCOL_PARAM &record, int32_t value) noexcept {
    AppendDWord(record.aDWord, static_cast<uint32_t>(value));
}
inline void AddText(PROTOCOL_PARAM &record, std::string_view text) noexcept {
    AppendString(record.aString, text.data(), text.size());
}
inline void AddText(PROTOCOL_PARAM &record, const BlockText &text) noexcept {
    AddText(record, text.view());
}
// The two decimal digits of 0 to 99, as "%02d" writes them.
struct DecimalPairTable {
    char pair[100][2];
    constexpr DecimalPairTable() : pair() {
        for (int value = 0; value < 100; ++value) {
            pair[value][0] = static_cast<char>('0' + value / 10);
            pair[value][1] = static_cast<char>('0' + value % 10);
        }
    }
};
inline constexpr DecimalPairTable kDecimalPairs{};

// The text of a number as printf's "%0<width>d" writes it ("%d" for width 0,
// "%02d", "%04d", "%06d"), and of a reading as "%08.2f".
void AddDecimalAnyWidth(PROTOCOL_PARAM &record, int32_t value, int width) noexcept;
inline void AddDecimal(PROTOCOL_PARAM &record, int32_t value, int width) noexcept {
    if (width == 2 && value >= 0 && value < 100) {  // the "%02d" lists, by far the most common
        if (char *room = AppendRoom(record.aString, 2)) {
            std::memcpy(room, kDecimalPairs.pair[value], 2);
        }
        return;
    }
    AddDecimalAnyWidth(record, value, width);
}
void AddReading(PROTOCOL_PARAM &record, double value) noexcept;
// The "%02d" list: the text of every aDWord entry, in order, into aString,
// written in one run.
void AddNumberList(PROTOCOL_PARAM &record) noexcept;

// A reversed field of `count` bytes (those present) as digits with "."
// before digit `point` (counted from the left; after the last digit when
// there are exactly `point`), appended to aString: energy, demand and powers.
// A non-NUL `sign` is put in front. Written into its place in the array, a
// digit pair a byte.
void AddPointed(PROTOCOL_PARAM &record, const BlockData &data, size_t first, size_t count,
                size_t point, char sign = '\0') noexcept;

}  // namespace dlt645

#endif  // DLT645_DECODE_BLOCK_FIELDS_H
