// Checking shortcut values by the catalogue: a single number by the digits of
// its payload, a date, a time or a list part by part by the catalogue's parts
// and their ranges, so that nothing the meter cannot hold is sent.
#include "value_checks.h"

#include "hex_bytes.h"
#include "value_parsing.h"

#include <cstdio>
#include <string>
#include <vector>

namespace dlt645::tool {
namespace {

// Decides whether a command-line value may be sent, returning an empty text for yes and a reason
// for no. CheckWriteValue looks up the parts rule of the identifier: without one, CheckSingle
// judges the value by its write form and digit count; with one, the value is split and CheckParts
// matches each element to a named part, which CheckPart tests. The address and password functions
// at the end do not use the catalogue, and they fill their output only when they accept the input.
// An empty text is refused here, so callers need no test of their own.
bool AllDecimal(std::string_view text) {
    if (text.empty()) {
        return false;
    }
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

// Decimal digits as a number; false when there are too many to matter.
bool DecimalValue(std::string_view text, int64_t *value) {
    // Twelve digits stay far below the int64_t limit, so the loop below cannot overflow. Leading
    // zeros count towards the twelve.
    if (!AllDecimal(text) || text.size() > 12) {
        return false;
    }
    int64_t v = 0;
    for (const char c : text) {
        v = v * 10 + (c - '0');
    }
    *value = v;
    return true;
}

std::string Range(int64_t min, int64_t max) {
    return std::to_string(min) + ".." + std::to_string(max);
}

// A reading "123456.78": up to `digits` digits, a point before the last two.
bool IsReading(std::string_view text, int32_t digits) {
    const size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view decimals =
        point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    // Digits are required on both sides of a point, so "12." and ".5" are refused. A second point
    // ends up in the decimals and fails there.
    if (!AllDecimal(whole) || (point != std::string_view::npos && !AllDecimal(decimals)) ||
        decimals.size() > 2) {
        return false;
    }
    // Two digits are set aside for the decimals even when none are typed. With digits = 8,
    // 123456.78 and 123456 pass but 1234567 does not.
    return whole.size() + 2 <= static_cast<size_t>(digits);
}

// Three names have a form of their own; other parts are whole numbers from min to max. For H12 and
// R8, part.max is a count of digits, not a largest value.
std::string CheckPart(const catalog::Part &part, std::string_view element) {
    const std::string name(part.name);
    if (name == "H12") {
        // AllHexDigits accepts an empty text, so emptiness is tested separately.
        if (element.empty() || !AllHexDigits(element) || element.size() > static_cast<size_t>(part.max)) {
            return "'" + std::string(element) + "' is not 1 to " + std::to_string(part.max) +
                   " hexadecimal digits";
        }
        return {};
    }
    if (name == "R8") {
        if (!IsReading(element, part.max)) {
            return "'" + std::string(element) + "' is not a reading of up to " +
                   std::to_string(part.max) + " digits with two decimals (123456.78)";
        }
        return {};
    }
    int64_t v = 0;
    const bool number = DecimalValue(element, &v);
    if (name == "HL") {
        // 2660 is 10 x 256 + 100 and is refused for its low value; the largest accepted number is
        // 99 x 256 + 99 = 25443.
        if (!number || v % 256 > 99 || v / 256 > 99) {
            return "'" + std::string(element) + "' is not two values 0..99 as high x 256 + low";
        }
        return {};
    }
    if (!number || v < part.min || v > part.max) {
        return std::string(part.what) + " '" + std::string(element) + "' is not " +
               Range(part.min, part.max);
    }
    return {};
}

std::string CheckParts(uint16_t id, const catalog::ValueParts &rule,
                       const std::vector<std::string_view> &elements) {
    const std::vector<std::string_view> group = SplitAt(rule.parts, ',');
    const size_t n = elements.size();
    const size_t g = group.size();
    // A tail is one element left over after the whole groups. With groups of 2, seven elements
    // make three groups and a tail; without a tail in the rule the same seven do not fit.
    const bool tail = rule.tail != nullptr && n % g == 1;
    const size_t groups = (n - (tail ? 1 : 0)) / g;
    // At least one whole group is needed, so a tail by itself is refused.
    const bool fits = (n - (tail ? 1 : 0)) % g == 0 && groups >= 1 && groups <= rule.groups;
    if (!fits) {
        std::string takes = rule.groups == 1
                                ? std::to_string(g)
                                : "groups of " + std::to_string(g) + ", 1 to " +
                                      std::to_string(rule.groups) + " of them";
        if (rule.tail != nullptr) {
            takes += ", and one " + std::string(rule.tail) + " after them";
        }
        return std::to_string(n) + (n == 1 ? " value" : " values") + ", " + Hex4(id) +
               " takes " + takes + " (" + rule.parts + ")";
    }
    for (size_t i = 0; i < n; ++i) {
        // The group's parts repeat over the list: with two parts, elements 0, 2 and 4 are checked
        // against the first. The copy into a string supplies the terminating null that a piece of
        // rule.parts lacks.
        const std::string name(tail && i == n - 1 ? std::string_view(rule.tail) : group[i % g]);
        const catalog::Part *part = catalog::FindPart(name.c_str());
        if (part == nullptr) {
            return "no part " + name;  // a row of the catalogue names a part it lacks
        }
        if (std::string reason = CheckPart(*part, elements[i]); !reason.empty()) {
            return reason;
        }
    }
    return {};
}

// One number of `digits` digits, or a real with two decimals in them.
std::string CheckSingle(uint16_t id, const catalog::Row &row, std::string_view value) {
    const int digits = catalog::WriteDigits(id);
    // With no digit count there is nothing to measure against, and the value is accepted here.
    if (digits == 0) {
        return {};
    }
    switch (row.write) {
        case catalog::WriteForm::kInteger: {
            int64_t v = 0;
            int64_t max = 1;
            // max becomes the first number too large: 4 digits give 10000, so 0..9999 is accepted.
            for (int i = 0; i < digits; ++i) {
                max *= 10;
            }
            if (!DecimalValue(value, &v) || v >= max) {
                return Hex4(id) + " takes a whole number " + Range(0, max - 1) + " (" +
                       std::to_string(digits) + " digits)";
            }
            return {};
        }
        case catalog::WriteForm::kReal:
            // The digit count includes the two decimals, so 6 digits allow 1234.56.
            if (!IsReading(value, digits)) {
                return Hex4(id) + " takes a number of up to " + std::to_string(digits - 2) +
                       " digits and two decimals";
            }
            return {};
        case catalog::WriteForm::kText:
            if (value.empty() || !AllHexDigits(value) || value.size() > static_cast<size_t>(digits)) {
                return Hex4(id) + " takes 1 to " + std::to_string(digits) + " hexadecimal digits";
            }
            return {};
        default:
            return {};
    }
}

}  // namespace

std::string CheckWriteValue(uint16_t id, const catalog::Row &row, std::string_view value) {
    const catalog::ValueParts *rule = catalog::FindValueParts(id);
    if (rule == nullptr) {
        return CheckSingle(id, row, value);
    }
    // Only the typed value varies in its separator; the part names in the rule are split at commas
    // for dates and times too.
    char separator = ',';
    if (row.write == catalog::WriteForm::kDate) {
        separator = '-';
    } else if (row.write == catalog::WriteForm::kTime) {
        separator = ':';
    }
    return CheckParts(id, *rule, SplitAt(value, separator));
}

std::string CheckBroadcastYear(int32_t year) {
    const catalog::Part *part = catalog::FindPart("YYYY");
    if (year < part->min || year > part->max) {
        return "year " + std::to_string(year) + " is not " + Range(part->min, part->max);
    }
    return {};
}

std::string NewAddressDigits(std::string_view text, std::string *digits) {
    if (text.empty() || text.size() > 12 || !AllHexDigits(text)) {
        return "not a meter address (one to twelve hexadecimal digits)";
    }
    // The length test above keeps this subtraction from wrapping. "1a" becomes "00000000001A".
    std::string padded(12 - text.size(), '0');
    for (const char c : text) {
        // Upper case throughout, so that the AA test below also catches "aa" and "aA".
        padded += static_cast<char>(c >= 'a' && c <= 'f' ? c - 'a' + 'A' : c);
    }
    if (padded == "999999999999") {
        return "999999999999 is the broadcast address, not a meter's";
    }
    // Steps of two look at whole bytes only: an address starting 0AA0 holds the bytes 0A and A0
    // and passes.
    for (size_t i = 0; i < 12; i += 2) {
        if (padded.compare(i, 2, "AA") == 0) {
            return padded + " has the byte AA, which matches any meter";
        }
    }
    *digits = padded;
    return {};
}

std::string PasswordText(std::string_view level, std::string_view password, std::string *text) {
    if (level.size() != 2 || !AllHexDigits(level)) {
        return "'" + std::string(level) + "': not a password level (two hexadecimal digits)";
    }
    // The exact length also refuses an empty text, which AllHexDigits would accept. Password
    // 123456 with level 02 gives "12345602".
    if (password.size() != 6 || !AllHexDigits(password)) {
        return "'" + std::string(password) + "': not a password (six hexadecimal digits)";
    }
    *text = std::string(password) + std::string(level);
    return {};
}

}  // namespace dlt645::tool
