// Number syntax of the command line: integers in decimal or 0x hexadecimal
// (never octal: 010 is ten), reals as plain decimal numbers.
#ifndef DLT645_TOOLS_VALUE_PARSING_H
#define DLT645_TOOLS_VALUE_PARSING_H

#include <cstdint>
#include <string_view>
#include <vector>

namespace dlt645::tool {

enum class ParseStatus : uint8_t {
    kOk,
    kMalformed,   // not a number of the accepted syntax
    kOutOfRange,  // well-formed, but outside the field's range (or not finite)
};

// [-]digits or [-]0x/0X hexdigits, within min..max. A "-" is part of the
// syntax only when min is negative; for an unsigned field it puts the value
// out of range.
ParseStatus ParseInteger(std::string_view text, int64_t min, int64_t max, int64_t *value);

// The value of one hexadecimal digit (either case), or -1.
int HexDigitValue(char c);

// Every character a hexadecimal digit (true for an empty text).
bool AllHexDigits(std::string_view text);

// The parts of a text between the separators; "a,,b" has an empty middle part.
std::vector<std::string_view> SplitAt(std::string_view text, char separator);

// [+|-]digits[.digits][(e|E)[+|-]digits], and the result must be finite.
ParseStatus ParseReal(std::string_view text, double *value);

}  // namespace dlt645::tool

#endif  // DLT645_TOOLS_VALUE_PARSING_H
