// Hexadecimal reply text to bytes, and bytes and identifiers as the tool
// prints them. A refusal names the first character that is not a digit,
// shown as the terminal can print it.
#include "hex_bytes.h"

#include "gbk.h"
#include "value_parsing.h"

#include <cstdio>

#include "frame.h"

namespace dlt645::tool {
namespace {

// The character at the start of text: one byte, or a lead byte with the
// continuation bytes after it, so that a Chinese character is named whole.
std::string_view FirstCharacter(std::string_view text) {
    size_t length = 1;
    if (static_cast<unsigned char>(text[0]) >= 0xC0) {
        while (length < text.size() && length < 4 &&
               (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) {
            ++length;
        }
    }
    return text.substr(0, length);
}

// Each character's part in a byte text: its value as a hexadecimal digit, a
// separator, or neither.
constexpr uint8_t kSeparatorClass = 16;
constexpr uint8_t kOtherClass = 17;
struct HexClassTable {
    uint8_t value[256];
    constexpr HexClassTable() : value() {
        for (int c = 0; c < 256; ++c) {
            const char ch = static_cast<char>(c);
            value[c] = c >= '0' && c <= '9'   ? static_cast<uint8_t>(c - '0')
                       : c >= 'A' && c <= 'F' ? static_cast<uint8_t>(c - 'A' + 10)
                       : c >= 'a' && c <= 'f' ? static_cast<uint8_t>(c - 'a' + 10)
                       : IsSeparator(ch)      ? kSeparatorClass
                                              : kOtherClass;
        }
    }
};
constexpr HexClassTable kHexClass{};

// The reason a text is refused, character by character.
std::string Refusal(std::string_view text) {
    int high = -1;
    size_t digits = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (IsSeparator(text[i])) {
            continue;
        }
        if (high < 0 && text[i] == '0' && i + 1 < text.size() &&
            (text[i + 1] == 'x' || text[i + 1] == 'X')) {
            ++i;
            continue;
        }
        const int digit = HexDigitValue(text[i]);
        if (digit < 0) {
            return "'" + Printable(FirstCharacter(text.substr(i))) + "' is not a hexadecimal digit";
        }
        ++digits;
        high = high < 0 ? digit : -1;
    }
    if (high >= 0) {
        return "odd number of hexadecimal digits";
    }
    return digits == 0 ? "no hexadecimal digits" : std::string();
}

}  // namespace

std::string AppendHexBytes(std::string_view text, std::vector<uint8_t> *bytes) {
    // Straight into the vector, at most a byte for every two characters; on a
    // refusal the vector is cut back and the reason worked out again.
    const size_t before = bytes->size();
    bytes->resize(before + text.size() / 2);
    uint8_t *const first = bytes->data() + before;
    uint8_t *out = first;
    // Bytes as captures write them, two digits and a blank, two at a time.
    size_t i = 0;
    while (text.size() - i >= 2) {
        const uint8_t high_digit = kHexClass.value[static_cast<unsigned char>(text[i])];
        const uint8_t low_digit = kHexClass.value[static_cast<unsigned char>(text[i + 1])];
        if ((high_digit | low_digit) >= 16) break;
        *out++ = static_cast<uint8_t>(high_digit << 4 | low_digit);
        i += 2;
        if (i < text.size() && text[i] == ' ') ++i;
    }
    // The rest character by character, from a byte's first digit.
    int high = -1;  // the first digit of a byte, until its second arrives
    bool refused = false;
    for (; i < text.size(); ++i) {
        const uint8_t digit = kHexClass.value[static_cast<unsigned char>(text[i])];
        if (digit < 16) {
            if (high >= 0) {
                *out++ = static_cast<uint8_t>(high << 4 | digit);
                high = -1;
            } else if (digit == 0 && i + 1 < text.size() && (text[i + 1] | 0x20) == 'x') {
                ++i;  // 0x in front of a byte, as in 0x68, 0x01
            } else {
                high = digit;
            }
        } else if (digit != kSeparatorClass) {
            refused = true;
            break;
        }
    }
    if (refused || high >= 0 || out == first) {
        bytes->resize(before);
        return Refusal(text);
    }
    bytes->resize(before + static_cast<size_t>(out - first));
    return {};
}

std::string HexText(const uint8_t *bytes, size_t size) {
    std::string text;
    text.reserve(size * 3);
    for (size_t i = 0; i < size; ++i) {
        if (i != 0) {
            text += ' ';
        }
        char pair[2];
        WriteHexPair(bytes[i], pair);
        text.append(pair, 2);
    }
    return text;
}

std::string Hex4(unsigned id) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", id & 0xFFFF);
    return text;
}

}  // namespace dlt645::tool
