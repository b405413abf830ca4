// The one way a refusal reaches the record: an error code in nErrCode and a
// catalogue text in cMessage, bounded and NUL-terminated.
#ifndef DLT645_REFUSAL_H
#define DLT645_REFUSAL_H

#include <dlt645/dlt645.h>

#include <cstdint>

#include "texts.h"

namespace dlt645 {

// Outcome of one check or one payload: success, or the text of the refusal
// with the argument of its conversion, if it has one.
struct Status {
    bool refused;
    Text text;
    uint32_t arg;
};

constexpr Status kOk{false, Text::kCount, 0};

constexpr Status Refusal(Text text, uint32_t arg = 0) noexcept {
    return Status{true, text, arg};
}

// Sets nErrCode to code and cMessage to the status's text; returns 0, the
// result of a refused call.
int WriteRefusal(PROTOCOL_PARAM &record, int32_t code, const Status &status) noexcept;

}  // namespace dlt645

#endif  // DLT645_REFUSAL_H
