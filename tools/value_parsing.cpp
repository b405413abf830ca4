// Integers and reals of the command line, read without the C library's
// locale and without its octal rule.
#include "value_parsing.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>

namespace dlt645::tool {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }


// Skips a run of decimal digits from *position; false when there is none.
bool SkipDigits(std::string_view text, size_t *position) {
    const size_t start = *position;
    while (*position < text.size() && IsDigit(text[*position])) {
        ++*position;
    }
    return *position > start;
}

}  // namespace

int HexDigitValue(char c) {
    if (IsDigit(c)) {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

ParseStatus ParseInteger(std::string_view text, int64_t min, int64_t max, int64_t *value) {
    bool negative = false;
    if (!text.empty() && text[0] == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    unsigned base = 10;
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty()) {
        return ParseStatus::kMalformed;
    }
    // Magnitudes beyond 2^32 are out of every field's range; stop counting
    // there so that a long digit run cannot overflow.
    constexpr uint64_t kCap = uint64_t{1} << 40;
    uint64_t magnitude = 0;
    for (const char c : text) {
        const int digit = base == 16 ? HexDigitValue(c) : (IsDigit(c) ? c - '0' : -1);
        if (digit < 0) {
            return ParseStatus::kMalformed;
        }
        if (magnitude < kCap) {
            magnitude = magnitude * base + static_cast<unsigned>(digit);
        }
    }
    if (negative && min >= 0) {
        return ParseStatus::kOutOfRange;
    }
    if (magnitude >= kCap) {
        return ParseStatus::kOutOfRange;
    }
    const int64_t signed_value =
        negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
    if (signed_value < min || signed_value > max) {
        return ParseStatus::kOutOfRange;
    }
    *value = signed_value;
    return ParseStatus::kOk;
}

ParseStatus ParseReal(std::string_view text, double *value) {
    // The syntax is checked here; from_chars alone would also take "inf",
    // "nan" and a leading ".".
    size_t position = 0;
    if (position < text.size() && (text[position] == '+' || text[position] == '-')) {
        ++position;
    }
    if (!SkipDigits(text, &position)) {
        return ParseStatus::kMalformed;
    }
    if (position < text.size() && text[position] == '.') {
        ++position;
        if (!SkipDigits(text, &position)) {
            return ParseStatus::kMalformed;
        }
    }
    if (position < text.size() && (text[position] == 'e' || text[position] == 'E')) {
        ++position;
        if (position < text.size() && (text[position] == '+' || text[position] == '-')) {
            ++position;
        }
        if (!SkipDigits(text, &position)) {
            return ParseStatus::kMalformed;
        }
    }
    if (position != text.size()) {
        return ParseStatus::kMalformed;
    }

    if (text[0] == '+') {
        text.remove_prefix(1);  // from_chars takes "-" but not "+"
    }
    double result = 0;
#if defined(__cpp_lib_to_chars)
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), result);
    if (error == std::errc::result_out_of_range) {
        return ParseStatus::kOutOfRange;
    }
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(result)) {
        return ParseStatus::kMalformed;
    }
#else
    // A standard library without from_chars for reals (libc++ 14, as
    // emscripten has it): strtod on the text checked above, in the C locale,
    // the only one such a build has.
    const std::string copy(text);
    char *end = nullptr;
    errno = 0;
    result = std::strtod(copy.c_str(), &end);
    if (errno == ERANGE) {
        return ParseStatus::kOutOfRange;
    }
    if (end != copy.c_str() + copy.size() || !std::isfinite(result)) {
        return ParseStatus::kMalformed;
    }
#endif
    *value = result;
    return ParseStatus::kOk;
}

bool AllHexDigits(std::string_view text) {
    for (const char c : text) {
        if (HexDigitValue(c) < 0) {
            return false;
        }
    }
    return true;
}

std::vector<std::string_view> SplitAt(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (size_t start = 0;;) {
        const size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string_view::npos ? at : at - start));
        if (at == std::string_view::npos) {
            return parts;
        }
        start = at + 1;
    }
}

}  // namespace dlt645::tool
