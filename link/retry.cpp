// Which requests may be sent again, the default timeouts of an endpoint and
// the outcome names. A read, a write of data or a clear demand leaves the
// meter as it was when done twice; a rate change, a password change or a
// write address may have been carried out when only its reply was lost, so a
// second copy could reach a meter that now speaks another rate, checks
// another password or has another address.
#include <dlt645/link.h>

#include "frame.h"

namespace dlt645::link {
namespace {

struct RetryRow {
    uint8_t function;  // D4..D0 of the control byte
    Retry retry;
};
// Functions not listed are resent: reads and writes of data, clear demand,
// the extensions.
constexpr RetryRow kRetryRows[] = {
    {kBroadcastTime,   Retry::kNoWait},
    {kWriteAddress,    Retry::kNever },
    {kChangeRate,      Retry::kNever },
    {kChangePassword,  Retry::kNever },
};

struct OutcomeRow {
    Outcome outcome;
    const char *name;
};
constexpr OutcomeRow kOutcomeRows[] = {
    {Outcome::kReply,        "reply"        },
    {Outcome::kSent,         "sent"         },
    {Outcome::kNoReply,      "no-reply"     },
    {Outcome::kCutShort,     "cut-short"    },
    {Outcome::kBadChecksum,  "bad-checksum" },
    {Outcome::kLinkError,    "link-error"   },
    {Outcome::kStateUnknown, "state-unknown"},
};

// Bits on the wire for one byte: start, 8 data bits, the parity bit, 1 stop.
uint32_t BitsPerByte(Parity parity) { return parity == Parity::kNone ? 10 : 11; }

std::chrono::milliseconds WireTime(const Endpoint &endpoint, size_t bytes) {
    const uint64_t bits = static_cast<uint64_t>(bytes) * BitsPerByte(endpoint.parity);
    const uint32_t baud = endpoint.baud == 0 ? 2400 : endpoint.baud;
    return std::chrono::milliseconds((bits * 1000 + baud - 1) / baud);
}

}  // namespace

Retry RetryOf(const uint8_t *request, size_t size) noexcept {
    size_t start = 0;
    while (start < size && request[start] == kWakeUpByte) ++start;
    if (size - start <= kControlPosition) return Retry::kResend;
    const uint8_t *frame = request + start;
    bool broadcast = true;
    for (size_t i = 1; i <= kAddressBytes; ++i) {
        if (frame[i] != kBroadcastAddressByte) broadcast = false;
    }
    if (broadcast) return Retry::kNoWait;
    const uint8_t function = frame[kControlPosition] & kFunctionMask;
    for (const RetryRow &row : kRetryRows) {
        if (row.function == function) return row.retry;
    }
    return Retry::kResend;
}

Timing ResolveTiming(const Endpoint &endpoint, const Timing &timing, size_t request_size) {
    Timing out = timing;
    if (endpoint.kind == Endpoint::Kind::kTcp) {
        if (out.response.count() <= 0) out.response = kTcpResponseTimeout;
        if (out.byte.count() <= 0) out.byte = kTcpByteTimeout;
        return out;
    }
    if (out.response.count() <= 0) out.response = kSerialResponseBase + WireTime(endpoint, request_size);
    if (out.byte.count() <= 0) {
        const std::chrono::milliseconds ten_bytes = WireTime(endpoint, 10);
        out.byte = ten_bytes > kSerialByteTimeoutFloor ? ten_bytes : kSerialByteTimeoutFloor;
    }
    return out;
}

const char *OutcomeName(Outcome outcome) noexcept {
    for (const OutcomeRow &row : kOutcomeRows) {
        if (row.outcome == outcome) return row.name;
    }
    return "link-error";
}

}  // namespace dlt645::link
