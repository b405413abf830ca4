// One frame as `dlt645 decode` takes it: a reply decoded by Protocol2Param on
// a record of its own, or a request laid out and no further, with what kind of
// answer it is and the one line a person reads. The text output, the JSON
// output and later components all use this one decoding and this one summary.
#ifndef DLT645_TOOLS_REPLY_H
#define DLT645_TOOLS_REPLY_H

#include <dlt645/dlt645.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "text_buffer.h"

namespace dlt645::tool {

enum class ReplyKind : uint8_t {
    kAccepted,    // Protocol2Param accepted the reply
    kMeterError,  // a sound frame in which the meter says no: an error reply, or 0x8C with FF
    kRequest,     // a frame with the direction bit clear: laid out, not decoded
    kRefused,     // everything else Protocol2Param refuses
};

// "accepted", "meter-error", "request", "refused".
const char *KindName(ReplyKind kind);

struct DecodedReply {
    PROTOCOL_PARAM record{};  // every field zero, both arrays empty, before the frame
    int result = 0;           // of Protocol2Param; 0 for a request
    ReplyKind kind = ReplyKind::kRefused;
    size_t frame_bytes = 0;  // bytes of cFrame the last frame was copied into
};

// Decodes at most the 2048 bytes of cFrame into reply->record. A request
// (the first 0x68 followed by a control byte with D7 clear) is not given to
// Protocol2Param: the record gets its address, control fields, length and,
// where the request carries one, its identifier. A reply may be used for frame after frame: the record is first
// brought back to a value-initialised one, the arrays emptied but keeping
// their storage, so a batch decodes every line on the same record without
// allocating.
void DecodeFrame(const std::vector<uint8_t> &bytes, DecodedReply *reply);

// The answer as a person reads it, in one line: "9010 正向有功总电能 forward
// active energy, total: 1201.00 kWh"; the meter's reason for an error reply;
// what a confirmation confirms; the reason of a refusal.
std::string Summary(const DecodedReply &reply);
void AppendSummary(const DecodedReply &reply, TextBuffer &out);

// The value of an accepted reply as Summary shows it, and its unit apart:
// {"1201.00", "kWh"} for a 9010 reply; the elements of a list joined with
// `separator` (Summary joins them with ", "). Empty for any other kind, and
// for a reply that carries no value (a confirmation without data).
struct ValueParts {
    std::string value;
    std::string unit;  // "" where the value has none
};
ValueParts ValueOf(const DecodedReply &reply, const char *separator = ", ");

}  // namespace dlt645::tool

#endif  // DLT645_TOOLS_REPLY_H
