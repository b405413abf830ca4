// Hexadecimal text and bytes for expected frames.
#include "support/hex.h"

#include <stdexcept>

namespace dlt645test {
namespace {

// Gives 0 to 15, or -1 for any other character; HexToBytes relies on the -1 to throw.
int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

std::vector<uint8_t> HexToBytes(const std::string &text) {
    std::vector<uint8_t> bytes;
    // The first digit of an unfinished pair, or -1 when none is pending. A space leaves it alone,
    // so "6 8" still gives the single byte 0x68.
    int high = -1;
    for (char c : text) {
        if (c == ' ') continue;
        const int digit = DigitValue(c);
        if (digit < 0) throw std::invalid_argument("not a hexadecimal digit in \"" + text + "\"");
        if (high < 0) {
            high = digit;
        } else {
            bytes.push_back(static_cast<uint8_t>(high * 16 + digit));
            high = -1;
        }
    }
    // A digit still pending here has no partner, as in "FE 6".
    if (high >= 0) throw std::invalid_argument("odd number of digits in \"" + text + "\"");
    return bytes;
}

// With size 0 the loop never reads data, so the pointer of an empty vector is acceptable.
std::string BytesToHex(const uint8_t *data, size_t size) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (size_t i = 0; i < size; ++i) {
        if (i != 0) text += ' ';
        text += kDigits[data[i] >> 4];
        text += kDigits[data[i] & 0x0F];
    }
    return text;
}

std::string BytesToHex(const std::vector<uint8_t> &bytes) {
    return BytesToHex(bytes.data(), bytes.size());
}

}  // namespace dlt645test
