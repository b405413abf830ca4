// Hexadecimal reply text to bytes. A refusal names the first character that
// is not a digit, shown as the terminal can print it.
#include "hex_bytes.h"

#include "gbk.h"
#include "value_parsing.h"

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

}  // namespace

std::string AppendHexBytes(std::string_view text, std::vector<uint8_t> *bytes) {
    std::vector<uint8_t> read;
    int high = -1;  // the first digit of a byte, until its second arrives
    for (size_t i = 0; i < text.size(); ++i) {
        if (IsSeparator(text[i])) {
            continue;
        }
        // 0x in front of a byte, as in 0x68, 0x01.
        if (high < 0 && text[i] == '0' && i + 1 < text.size() &&
            (text[i + 1] == 'x' || text[i + 1] == 'X')) {
            ++i;
            continue;
        }
        const int digit = HexDigitValue(text[i]);
        if (digit < 0) {
            return "'" + Printable(FirstCharacter(text.substr(i))) + "' is not a hexadecimal digit";
        }
        if (high < 0) {
            high = digit;
        } else {
            read.push_back(static_cast<uint8_t>(high << 4 | digit));
            high = -1;
        }
    }
    if (high >= 0) {
        return "odd number of hexadecimal digits";
    }
    if (read.empty()) {
        return "no hexadecimal digits";
    }
    bytes->insert(bytes->end(), read.begin(), read.end());
    return {};
}

}  // namespace dlt645::tool
