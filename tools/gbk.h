// Text conversion between the terminal's UTF-8 and the GBK (code page 936)
// texts of the exchange record, through the C library's iconv.
#ifndef DLT645_TOOLS_GBK_H
#define DLT645_TOOLS_GBK_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace dlt645::tool {

enum class TextStatus : uint8_t {
    kOk,
    kInvalidUtf8,  // a byte sequence that is not UTF-8 (overlong forms and surrogates included)
    kNotInGbk,     // a character that GBK has no bytes for
};

struct GbkResult {
    TextStatus status = TextStatus::kOk;
    std::string gbk;         // the converted text when status is kOk
    char32_t character = 0;  // the character GBK lacks, for kNotInGbk
};

// Length of the longest prefix of text that is well-formed UTF-8.
size_t ValidUtf8Prefix(std::string_view text);

// UTF-8 to GBK. Every character must exist in GBK; nothing is replaced.
GbkResult Utf8ToGbk(std::string_view utf8);

// GBK to UTF-8 for display; a byte sequence that is not GBK becomes U+FFFD.
std::string GbkToUtf8(std::string_view gbk);

// The same written at out, which has room for 3 x gbk.size() bytes (a byte
// becomes at most the three bytes of U+FFFD); the end of what it wrote. Every
// character is looked up in a table that iconv fills once, a row of 256 for
// each lead byte the first time the row is needed, so a conversion opens no
// descriptor and ASCII runs are copied as they are.
char *WriteGbkAsUtf8(std::string_view gbk, char *out);

// A text as it can be shown in a message on the terminal: bytes that are not
// UTF-8, and control characters, as \xHH.
std::string Printable(std::string_view text);

}  // namespace dlt645::tool

#endif  // DLT645_TOOLS_GBK_H
