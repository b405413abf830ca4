// The output buffer: growing, and decimal numbers written from a pair table.
#include "text_buffer.h"

#include <algorithm>

namespace dlt645::tool {
namespace {

// "00" to "99".
struct DecimalPairs {
    char pair[100][2];
    constexpr DecimalPairs() : pair() {
        for (int value = 0; value < 100; ++value) {
            pair[value][0] = static_cast<char>('0' + value / 10);
            pair[value][1] = static_cast<char>('0' + value % 10);
        }
    }
};
constexpr DecimalPairs kPairs{};

// The digits of value, written backwards from end; where they begin.
char *WriteDigitsBefore(uint64_t value, char *end) {
    // Each division by 100 yields two digits, lowest pair first. 12345 writes 45, then 23, and
    // leaves 1 for the single-digit branch below, so no leading zero appears.
    while (value >= 100) {
        end -= 2;
        std::memcpy(end, kPairs.pair[value % 100], 2);
        value /= 100;
    }
    if (value >= 10) {
        end -= 2;
        std::memcpy(end, kPairs.pair[value], 2);
    } else {
        *--end = static_cast<char>('0' + value);
    }
    return end;
}

}  // namespace

void TextBuffer::Grow(size_t count) {
    const size_t used = size();
    const size_t capacity = static_cast<size_t>(capacity_end_ - begin_);
    // Doubling keeps the total copying over many appends in proportion to the text. The sum covers
    // a request larger than that, and 4096 covers the first allocation, when the capacity is 0.
    const size_t wanted = std::max({used + count, 2 * capacity, size_t{4096}});
    std::unique_ptr<char[]> grown(new char[wanted]);
    // A new buffer has a null begin_, which memcpy must not be given even for zero bytes. The copy
    // comes before the move below, because that assignment frees the block begin_ points into.
    if (used > 0) std::memcpy(grown.get(), begin_, used);
    storage_ = std::move(grown);
    begin_ = storage_.get();
    end_ = begin_ + used;
    capacity_end_ = begin_ + wanted;
}

void TextBuffer::Digits(uint64_t value) {
    if (value < 100) {
        Append(kPairs.pair[value], 2);
        return;
    }
    // The largest uint64_t, 18446744073709551615, has exactly 20 digits.
    char digits[20];
    char *const end = digits + sizeof digits;
    const char *begin = WriteDigitsBefore(value, end);
    Append(begin, static_cast<size_t>(end - begin));
}

void TextBuffer::TwoDigits(int64_t value) {
    if (value >= 0 && value < 100) {
        Append(kPairs.pair[value], 2);
        return;
    }
    if (value < 0 && value > -10) {  // "-1" .. "-9": the sign fills the width
        Append('-');
        // For -7, '0' - (-7) is '7'.
        Append(static_cast<char>('0' - value));
        return;
    }
    Signed(value);
}

void TextBuffer::Hex4(uint16_t value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    // One reservation covers all four digits, highest nibble first: 0x90A3 gives "90A3".
    char *out = Room(4);
    out[0] = kDigits[value >> 12 & 0x0F];
    out[1] = kDigits[value >> 8 & 0x0F];
    out[2] = kDigits[value >> 4 & 0x0F];
    out[3] = kDigits[value & 0x0F];
    end_ = out + 4;
}

void WriteOut(TextBuffer &buffer, std::FILE *stream) {
    if (!buffer.empty()) {
        std::fwrite(buffer.data(), 1, buffer.size(), stream);
        buffer.clear();
    }
}

}  // namespace dlt645::tool
