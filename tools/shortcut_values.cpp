// Reading the words of the shortcut commands. Digits are ASCII only, and no
// word is read through the C library's locale.
#include "shortcut_values.h"

#include "value_parsing.h"

#include <dlt645/catalog.h>

namespace dlt645::tool {
namespace {

// Exactly `count` decimal digits at text[*position], read into *value.
bool ReadDecimal(std::string_view text, size_t *position, size_t count, int32_t *value) {
    // On failure neither *position nor *value changes; a text that ends too early is refused
    // before a character is read.
    if (*position + count > text.size()) {
        return false;
    }
    int32_t result = 0;
    for (size_t i = 0; i < count; ++i) {
        const char c = text[*position + i];
        if (c < '0' || c > '9') {
            return false;
        }
        // Callers ask for at most four digits, so the result stays within 9999 and cannot
        // overflow.
        result = result * 10 + (c - '0');
    }
    *position += count;
    *value = result;
    return true;
}

// Steps over the character only on a match, so a caller can try another one at the same position.
bool ReadChar(std::string_view text, size_t *position, char expected) {
    if (*position < text.size() && text[*position] == expected) {
        ++*position;
        return true;
    }
    return false;
}

bool IsLeapYear(int32_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int32_t DaysInMonth(int32_t year, int32_t month) {
    constexpr int32_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The index is valid only for months 1 to 12, so ReadDate checks the month before it calls
    // this.
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Fills a copy, so a refused date leaves *time as it was and an accepted one keeps its time of
// day. *position may have moved even on a refusal; on success it stands just after the day, and
// the caller judges what follows.
std::string ReadDate(std::string_view text, size_t *position, CalendarTime *time) {
    CalendarTime read = *time;
    if (!ReadDecimal(text, position, 4, &read.year) || !ReadChar(text, position, '-') ||
        !ReadDecimal(text, position, 2, &read.month) || !ReadChar(text, position, '-') ||
        !ReadDecimal(text, position, 2, &read.day)) {
        return "not a date YYYY-MM-DD";
    }
    if (read.month < 1 || read.month > 12) {
        return "month " + std::to_string(read.month) + " is not 01..12";
    }
    if (read.day < 1 || read.day > DaysInMonth(read.year, read.month)) {
        return "day " + std::to_string(read.day) + " is not in month " + std::to_string(read.month);
    }
    *time = read;
    return {};
}

std::string ReadTime(std::string_view text, size_t *position, CalendarTime *time) {
    CalendarTime read = *time;
    if (!ReadDecimal(text, position, 2, &read.hour) || !ReadChar(text, position, ':') ||
        !ReadDecimal(text, position, 2, &read.minute) || !ReadChar(text, position, ':') ||
        !ReadDecimal(text, position, 2, &read.second)) {
        return "not a time hh:mm:ss";
    }
    // No lower bounds are needed: ReadDecimal takes no sign, so no field is negative.
    if (read.hour > 23 || read.minute > 59 || read.second > 59) {
        return "not a time of day 00:00:00..23:59:59";
    }
    *time = read;
    return {};
}

}  // namespace

std::string ParseIdentifier(std::string_view text, uint16_t *id) {
    std::string_view digits = text;
    // A bare "0x" keeps its prefix and is then refused because of the x.
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        digits.remove_prefix(2);
    }
    // Leading zeros count as digits, so 09010 is refused.
    if (digits.empty() || digits.size() > 4 || !AllHexDigits(digits)) {
        return "not a data identifier (one to four hexadecimal digits, DI1 DI0, e.g. 9010)";
    }
    // Four digits reach at most 0xFFFF, so the cast below loses nothing. For c10: 12, then 12 * 16
    // + 1 = 193, then 193 * 16 + 0 = 3088, which is 0x0C10.
    unsigned value = 0;
    for (const char c : digits) {
        value = value * 16 + static_cast<unsigned>(HexDigitValue(c));
    }
    *id = static_cast<uint16_t>(value);
    return {};
}

std::string CheckAddress(std::string_view text) {
    if (text.empty() || !AllHexDigits(text)) {
        return "not a meter address (one to twelve hexadecimal digits)";
    }
    if (text.size() > 12) {
        return std::to_string(text.size()) + " digits, more than the 12 of a meter address";
    }
    return {};
}

std::string ParseRate(std::string_view text, int32_t *rate) {
    size_t position = 0;
    int32_t value = 0;
    // Passing the whole length as the count leaves no room for trailing characters. The length
    // test also bounds the number before the catalog is asked for its code.
    if (text.size() >= 3 && text.size() <= 4 && ReadDecimal(text, &position, text.size(), &value) &&
        catalog::CodeOfRate(value) != 0) {
        *rate = value;
        return {};
    }
    return "not a rate of the rate codes (" + RateList() + ")";
}

std::string RateList() {
    std::string known;
    for (const catalog::Rate &each : catalog::Rates()) {
        known += (known.empty() ? "" : ", ") + std::to_string(each.bits_per_second);
    }
    return known;
}

std::string ParseDate(std::string_view text, CalendarTime *time) {
    size_t position = 0;
    std::string reason = ReadDate(text, &position, time);
    // ReadDate has already stored the date here, so callers must go by the returned text, not by
    // *time.
    if (reason.empty() && position != text.size()) {
        reason = "not a date YYYY-MM-DD";
    }
    return reason;
}

std::string ParseTime(std::string_view text, CalendarTime *time) {
    size_t position = 0;
    std::string reason = ReadTime(text, &position, time);
    if (reason.empty() && position != text.size()) {
        reason = "not a time hh:mm:ss";
    }
    return reason;
}

// Both halves go into a local value through one shared position, so *time changes only when the
// whole text is accepted.
std::string ParseDateTime(std::string_view text, CalendarTime *time) {
    constexpr char kSyntax[] = "not a date and time \"YYYY-MM-DD hh:mm:ss\"";
    CalendarTime read;
    size_t position = 0;
    std::string reason = ReadDate(text, &position, &read);
    if (!reason.empty()) {
        // The comparison relies on ReadDate's exact wording: a syntax refusal is replaced by the
        // one for the combined form, while a range refusal such as "month 13 is not 01..12" passes
        // through.
        return reason == "not a date YYYY-MM-DD" ? kSyntax : reason;
    }
    if (!ReadChar(text, &position, ' ') && !ReadChar(text, &position, 'T')) {
        return kSyntax;
    }
    reason = ReadTime(text, &position, &read);
    if (!reason.empty()) {
        return reason == "not a time hh:mm:ss" ? kSyntax : reason;
    }
    if (position != text.size()) {
        return kSyntax;
    }
    *time = read;
    return {};
}

int32_t DayOfWeek(int32_t year, int32_t month, int32_t day) {
    // Days since 1970-01-01 (a Thursday) of a proleptic Gregorian date, with
    // March as the first month so that the leap day ends the year.
    const int32_t y = month <= 2 ? year - 1 : year;
    // Division truncates toward zero, so negative years are shifted to round down: y = -1 gives
    // era -1 and year_of_era 399.
    const int32_t era = (y >= 0 ? y : y - 399) / 400;
    const int32_t year_of_era = y - era * 400;
    // Months count from March as 0, and (153 * m + 2) / 5 is the number of days before month m: 31
    // for April, 61 for May.
    const int32_t day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int32_t day_of_era =
        year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
    // An era of 400 years has 146097 days, and 719468 moves day zero from 0000-03-01 to
    // 1970-01-01. For that date, era 4 gives 584388 and day_of_era is 135080, so days is 0.
    const int64_t days = int64_t{era} * 146097 + day_of_era - 719468;
    // Adding 7 keeps dates before 1970 from giving a negative result, and 4 is Thursday, the
    // weekday of day 0. Day -1 gives (-1 + 7 + 4) % 7 = 3, a Wednesday.
    return static_cast<int32_t>(((days % 7) + 7 + 4) % 7);
}

}  // namespace dlt645::tool
