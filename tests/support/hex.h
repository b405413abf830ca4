// Hexadecimal text and bytes: "FE FE 68 01" (spaces optional) to bytes and
// back, for writing expected frames the way they read on a line analyser.
#ifndef DLT645_TESTS_SUPPORT_HEX_H
#define DLT645_TESTS_SUPPORT_HEX_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace dlt645test {

// Pairs of hexadecimal digits, either case, with any spaces between or inside
// pairs; anything else, or an odd digit count, throws std::invalid_argument.
std::vector<uint8_t> HexToBytes(const std::string &text);

// Upper-case pairs separated by one space: "FE FE 68".
std::string BytesToHex(const uint8_t *data, size_t size);
std::string BytesToHex(const std::vector<uint8_t> &bytes);

}  // namespace dlt645test

#endif  // DLT645_TESTS_SUPPORT_HEX_H
