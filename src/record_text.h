// Reading the record's text fields and hexadecimal digits. A field is read up
// to its NUL or its end, never further: no NUL left by a host is trusted.
#ifndef DLT645_RECORD_TEXT_H
#define DLT645_RECORD_TEXT_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace dlt645 {

template <size_t N>
std::string_view FieldText(const char (&field)[N]) noexcept {
    const void *nul = std::memchr(field, '\0', N);
    const size_t length = nul ? static_cast<size_t>(static_cast<const char *>(nul) - field) : N;
    return std::string_view(field, length);
}

// Value of each byte as a hexadecimal digit, either case; 0xFF for the rest.
struct HexDigitTable {
    uint8_t value[256];
    constexpr HexDigitTable() : value() {
        for (int c = 0; c < 256; ++c) {
            value[c] = c >= '0' && c <= '9'   ? static_cast<uint8_t>(c - '0')
                       : c >= 'A' && c <= 'F' ? static_cast<uint8_t>(c - 'A' + 10)
                       : c >= 'a' && c <= 'f' ? static_cast<uint8_t>(c - 'a' + 10)
                                              : 0xFF;
        }
    }
};
inline constexpr HexDigitTable kHexDigits{};

constexpr bool IsHexDigit(char c) noexcept {
    return kHexDigits.value[static_cast<unsigned char>(c)] != 0xFF;
}

// Value of a hexadecimal digit, either case; 0 for anything else.
constexpr uint8_t HexValue(char c) noexcept {
    const uint8_t v = kHexDigits.value[static_cast<unsigned char>(c)];
    return v == 0xFF ? 0 : v;
}

constexpr bool IsHexText(std::string_view text) noexcept {
    for (const char c : text) {
        if (!IsHexDigit(c)) return false;
    }
    return true;
}

// Copies text into out[0..width) with `pad` put in front (right-aligned) or
// after it (left-aligned) until it is `width` characters long. The text must
// not be longer than width (callers check; a longer one is cut to width).
inline void PadText(std::string_view text, size_t width, char pad, bool in_front,
                    char *out) noexcept {
    if (text.size() > width) text = text.substr(0, width);
    const size_t fill = width - text.size();
    if (in_front) {
        std::memset(out, pad, fill);
        std::memcpy(out + fill, text.data(), text.size());
    } else {
        std::memcpy(out, text.data(), text.size());
        std::memset(out + text.size(), pad, fill);
    }
}

}  // namespace dlt645

#endif  // DLT645_RECORD_TEXT_H
