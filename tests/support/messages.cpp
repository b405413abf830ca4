// Filling in the identifier of a refusal text template.
#include "support/messages.h"

#include <cstdio>
#include <stdexcept>
#include <string>

namespace dlt645test {

std::string WithHex(const char *templ, unsigned value) {
    std::string text(templ);
    char digits[16];
    // Neither conversion contains the other, so the search order cannot change the match. Only the
    // first occurrence is filled in: "0XC6%02X" with 5 gives "0XC605".
    for (const char *conversion : {"%02X", "%X"}) {
        const size_t at = text.find(conversion);
        if (at == std::string::npos) continue;
        std::snprintf(digits, sizeof digits, conversion[1] == '0' ? "%02X" : "%X", value);
        return text.replace(at, std::char_traits<char>::length(conversion), digits);
    }
    // Reached when the template holds neither conversion.
    throw std::invalid_argument(std::string("no %X in \"") + templ + "\"");
}

}  // namespace dlt645test
