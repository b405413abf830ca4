// UTF-8 <-> GBK. UTF-8 is checked here first, so that a malformed argument
// and a character that GBK lacks give different reasons; the runs themselves
// are converted by the platform (gbk_run.h).
#include "gbk.h"

#include "frame.h"
#include "gbk_run.h"

namespace dlt645::tool {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

// One well-formed UTF-8 sequence at the start of text: its length (0 when
// malformed) and the character it encodes.
size_t DecodeUtf8(std::string_view text, char32_t *character) {
    const auto byte = [&text](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        *character = lead;
        return 1;
    }
    // Lead byte ranges of the 2-, 3- and 4-byte forms; C0, C1, F5..FF and
    // the continuation bytes 80..BF never start a character.
    size_t length = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
    } else {
        return 0;
    }
    constexpr char32_t kLowest[] = {0, 0, 0x80, 0x800, 0x10000};  // below these: overlong
    char32_t value = lead & (0x7Fu >> length);
    if (text.size() < length) {
        return 0;
    }
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) {
            return 0;
        }
        value = (value << 6) | (byte(i) & 0x3Fu);
    }
    if (value < kLowest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return 0;
    }
    *character = value;
    return length;
}

void AppendEscaped(unsigned char byte, std::string *out) {
    *out += "\\x";
    char pair[2];
    WriteHexPair(byte, pair);
    out->append(pair, 2);
}

}  // namespace

size_t ValidUtf8Prefix(std::string_view text) {
    size_t position = 0;
    while (position < text.size()) {
        char32_t character;
        const size_t length = DecodeUtf8(text.substr(position), &character);
        if (length == 0) {
            break;
        }
        position += length;
    }
    return position;
}

GbkResult Utf8ToGbk(std::string_view utf8) {
    GbkResult result;
    if (ValidUtf8Prefix(utf8) != utf8.size()) {
        result.status = TextStatus::kInvalidUtf8;
        return result;
    }
    std::string_view rest = utf8;
    if (!ConvertRun(RunDirection::kUtf8ToGbk, &rest, &result.gbk)) {
        // The input is well-formed, so iconv stopped at a character GBK lacks.
        result.status = TextStatus::kNotInGbk;
        if (rest.empty() || DecodeUtf8(rest, &result.character) == 0) {
            result.character = 0xFFFD;
        }
        result.gbk.clear();
    }
    return result;
}

std::string GbkToUtf8(std::string_view gbk) {
    std::string utf8;
    std::string_view rest = gbk;
    while (!rest.empty()) {
        if (ConvertRun(RunDirection::kGbkToUtf8, &rest, &utf8)) {
            break;
        }
        // Not GBK, or cut short at the end: show one replacement, go on.
        utf8 += kReplacement;
        rest.remove_prefix(1);
    }
    return utf8;
}

// An argument as it can be shown in a message: bytes that are not UTF-8
// and control characters as \xHH.
std::string Printable(std::string_view text) {
    std::string shown;
    while (!text.empty()) {
        const size_t valid = ValidUtf8Prefix(text);
        for (const char c : text.substr(0, valid)) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte < 0x20 || byte == 0x7F) {
                AppendEscaped(byte, &shown);
            } else {
                shown += c;
            }
        }
        text.remove_prefix(valid);
        if (!text.empty()) {
            AppendEscaped(static_cast<unsigned char>(text[0]), &shown);
            text.remove_prefix(1);
        }
    }
    return shown;
}

}  // namespace dlt645::tool
