// Writes a refusal into the record: nErrCode and the GBK text in cMessage.
#include "refusal.h"

#include <cstdio>
#include <cstring>

namespace dlt645 {
namespace {

// Texts with a conversion (%X, %02X) hold a '%'. GBK trail bytes are 0x40 or
// above, so a '%' byte is always the ASCII character.
bool HasConversion(std::string_view text) noexcept {
    return text.find('%') != std::string_view::npos;
}

}  // namespace

int WriteRefusal(PROTOCOL_PARAM &record, int32_t code, const Status &status) noexcept {
    record.nErrCode = code;
    const std::string_view text = TextView(status.text);
    if (HasConversion(text)) {
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#endif
        // The format is a catalogue constant with exactly one unsigned conversion.
        std::snprintf(record.cMessage, sizeof record.cMessage, text.data(),
                      static_cast<unsigned>(status.arg));
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
    } else {
        // Every catalogue text fits cMessage with its NUL.
        std::memcpy(record.cMessage, text.data(), text.size() + 1);
    }
    return 0;
}

}  // namespace dlt645
