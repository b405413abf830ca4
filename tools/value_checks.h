// The checks a shortcut makes before the library is called: a write's VALUE
// against what the item can hold (digits, calendar limits, the number of
// list values, from the catalogue), a new meter address, a level and
// password. Each returns an empty text, or why the word was refused.
#ifndef DLT645_TOOLS_VALUE_CHECKS_H
#define DLT645_TOOLS_VALUE_CHECKS_H

#include <dlt645/catalog.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace dlt645::tool {

// VALUE of `dlt645 write ID VALUE`, in the form of the identifier's row.
std::string CheckWriteValue(uint16_t id, const catalog::Row &row, std::string_view value);

// A date and time of `broadcast-time --at`: the year 1981 to 2080 that the
// meter's two-digit year stands for.
std::string CheckBroadcastYear(int32_t year);

// The twelve digits of a new address: "0" put in front of 1 to 12
// hexadecimal digits, as --addr is; never 999999999999 (the broadcast
// address) nor a byte AA (which matches any meter).
std::string NewAddressDigits(std::string_view text, std::string *digits);

// The codec's password text of a level (two hexadecimal digits) and a
// password (six): the password digits, then the level. The text goes out
// last pair first, so the level byte comes first on the wire.
std::string PasswordText(std::string_view level, std::string_view password, std::string *text);

}  // namespace dlt645::tool

#endif  // DLT645_TOOLS_VALUE_CHECKS_H
