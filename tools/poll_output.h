// The lines `dlt645 poll` writes, one for each exchange: CSV (RFC 4180
// quoting, the header below) or JSON Lines (the tool's JSON object of the
// decoded reply with the exchange's own keys in front).
#ifndef DLT645_TOOLS_POLL_OUTPUT_H
#define DLT645_TOOLS_POLL_OUTPUT_H

#include "reply.h"

#include <dlt645/link.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace dlt645::tool {

// One exchange as it completed.
struct PolledExchange {
    std::string time;      // when it completed, ISO 8601 with the offset
    std::string endpoint;  // canonical text
    std::string address;   // twelve digits, as polled
    uint16_t id = 0;
    link::Result result;
    const DecodedReply *reply = nullptr;  // the decoded reply, for kReply
};

// The CSV header line, with its line feed.
extern const char kPollCsvHeader[];

// A field as RFC 4180 writes it: in double quotes, its quotes doubled, when
// it holds a comma, a quote, a CR or a LF; as it is otherwise.
std::string CsvField(std::string_view text);

// The exchange as a CSV line, with its line feed: time, endpoint, address,
// id, the catalogue's name, value and unit (lists joined with ';'), result
// ("accepted", "meter-error", "refused" for a reply, else the link's outcome
// name) and message ("" for an accepted reply).
std::string PollCsvLine(const PolledExchange &exchange);

// The exchange as one JSON line, with its line feed: time, endpoint, address,
// id, name, value, unit, outcome (the link's), tries, message, reply (the
// hexadecimal bytes, "" without one), then for a reply the keys of the
// decoded reply's object.
std::string PollJsonLine(const PolledExchange &exchange);

// Which count of the summary an exchange adds to: accepted, refused (the
// meter's error reply, the codec's refusal), or without a usable reply.
enum class PollCount : uint8_t { kAccepted, kRefused, kNoReply };
PollCount CountOf(const PolledExchange &exchange);

}  // namespace dlt645::tool

#endif  // DLT645_TOOLS_POLL_OUTPUT_H
