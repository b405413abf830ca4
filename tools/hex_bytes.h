// Reply bytes written as hexadecimal digits, as `dlt645 decode` takes them
// from its arguments and from the lines of standard input.
#ifndef DLT645_TOOLS_HEX_BYTES_H
#define DLT645_TOOLS_HEX_BYTES_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dlt645::tool {

// Blanks (space, tab) a text may hold anywhere: "FEFE 68" and "FE FE 68"
// are the same three bytes.
constexpr bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Blanks and the separators of pasted captures: "68,01,...", "68-01-...".
constexpr bool IsSeparator(char c) { return IsBlank(c) || c == ',' || c == '-'; }

// Appends the bytes of text: two hexadecimal digits (either case) per byte,
// high digit first, separators and a 0x in front of a byte ignored. Returns an
// empty string, or the reason the text was refused; nothing is appended then.
std::string AppendHexBytes(std::string_view text, std::vector<uint8_t> *bytes);

// Bytes as the tool prints a frame: "68 01 00 ...", two upper-case digits a
// byte, one space between them.
std::string HexText(const uint8_t *bytes, size_t size);
inline std::string HexText(const std::vector<uint8_t> &bytes) {
    return HexText(bytes.data(), bytes.size());
}

// A data identifier as four upper-case digits, "9010".
std::string Hex4(unsigned id);

}  // namespace dlt645::tool

#endif  // DLT645_TOOLS_HEX_BYTES_H
