// A decoded frame as one JSON object, for scripts: `dlt645 decode --json`.
// The keys are the same for every frame, accepted or not, in one order.
#ifndef DLT645_TOOLS_RECORD_JSON_H
#define DLT645_TOOLS_RECORD_JSON_H

#include "reply.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

#include "text_buffer.h"

namespace dlt645::tool {

// The version of the key set below; raised when a key changes meaning.
constexpr int kJsonSchema = 1;

// {"result", "kind", "summary", then every record field but cFrame, the
// reserved regions and nAltDataId, in record order, "aString", "aDWord",
// "schema"}. Integers and dValue are numbers (dValue 0.0 too), wDataId the
// text "0x9010", texts UTF-8 strings up to their NUL (a line feed is a line
// feed).
nlohmann::ordered_json ReplyJson(const DecodedReply &reply);

// One line of JSON, never throwing on odd text (it is valid UTF-8 by then).
std::string JsonLine(const nlohmann::ordered_json &object);

// JsonLine(ReplyJson(reply)) written straight into out, byte for byte the
// same, with "line" first when line is given (a batch line). nlohmann-json
// stays the reference: its number format for dValue, and its writer for any
// text that is not valid UTF-8.
void AppendReplyJson(const DecodedReply &reply, const long *line, TextBuffer &out);

// The same for a frame of a stream, with "frame" and "offset" first: its
// number and the place of its first 0x68 in the stream.
void AppendStreamReplyJson(const DecodedReply &reply, long frame, size_t offset, TextBuffer &out);

// {"frame": N, "offset": O, "error": REASON, "bytes": HEX} of a frame of a
// stream that cannot be decoded (one cut short by the end of the input).
void AppendStreamError(long frame, size_t offset, std::string_view reason, std::string_view hex,
                       TextBuffer &out);

// {"line": N, "error": REASON} of a batch line that is no frame, as JsonLine
// writes it.
void AppendLineError(long line, std::string_view reason, TextBuffer &out);

}  // namespace dlt645::tool

#endif  // DLT645_TOOLS_RECORD_JSON_H
