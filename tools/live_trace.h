// The texts of a live link that the request commands and `dlt645 poll` share:
// the wall-clock time of a trace line or a polled value, and the trace line of
// a frame sent or received, in the form the batch input reads back.
#ifndef DLT645_TOOLS_LIVE_TRACE_H
#define DLT645_TOOLS_LIVE_TRACE_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace dlt645::tool {

// Local time as ISO 8601 with milliseconds, "2026-12-25T10:00:00.125"; with
// `offset` the local offset after it, "2026-12-25T10:00:00.125+08:00".
std::string WallClockText(bool offset);

// "TIME TX: 68 01 ..." (or RX:) without a line end: every byte, FE bytes in
// front included, the four password bytes of a write, a password change or a
// clear demand shown as "**".
std::string TraceLine(bool sent, const uint8_t *bytes, size_t size);

}  // namespace dlt645::tool

#endif  // DLT645_TOOLS_LIVE_TRACE_H
