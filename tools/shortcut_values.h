// The words of the shortcut commands: a data identifier, an address, a
// password, a rate, a date and a time, each checked before anything is put
// into a record. Every function returns an empty text, or why the word was
// refused.
#ifndef DLT645_TOOLS_SHORTCUT_VALUES_H
#define DLT645_TOOLS_SHORTCUT_VALUES_H

#include <cstdint>
#include <string>
#include <string_view>

namespace dlt645::tool {

// One to four hexadecimal digits, optionally after 0x: 9010, 0xC010, c10.
// Identifiers are written in hexadecimal (DI1 DI0), so 9010 is 0x9010.
std::string ParseIdentifier(std::string_view text, uint16_t *id);

// A meter address: one to twelve hexadecimal digits, most significant first.
std::string CheckAddress(std::string_view text);

// One of the rates of the library's rate codes (300 to 9600 bit/s).
std::string ParseRate(std::string_view text, int32_t *rate);
// Those rates, "300, 600, ...", for help texts and refusals.
std::string RateList();

struct CalendarTime {
    int32_t year = 0;  // four digits
    int32_t month = 0;
    int32_t day = 0;
    int32_t hour = 0;
    int32_t minute = 0;
    int32_t second = 0;
};

// YYYY-MM-DD, a day that exists.
std::string ParseDate(std::string_view text, CalendarTime *time);
// hh:mm:ss, 00:00:00 to 23:59:59.
std::string ParseTime(std::string_view text, CalendarTime *time);
// "YYYY-MM-DD hh:mm:ss" (one blank, or a T, between them).
std::string ParseDateTime(std::string_view text, CalendarTime *time);

// The day of the week of a date, 0 Sunday to 6 Saturday, as the week digit
// of the meter's date item counts.
int32_t DayOfWeek(int32_t year, int32_t month, int32_t day);

}  // namespace dlt645::tool

#endif  // DLT645_TOOLS_SHORTCUT_VALUES_H
