// The CSV and JSON lines of a poll. Name, value and unit come from the
// catalogue and from the one summary rendering of reply.cpp; a line that
// failed keeps every column, with the link's outcome and its message.
#include "poll_output.h"

#include "hex_bytes.h"
#include "record_json.h"

#include <dlt645/catalog.h>

#include <cstdio>
#include <iterator>

namespace dlt645::tool {
namespace {

// Renders one finished exchange as a CSV or JSON line and sorts it into a summary count. Both
// renderings draw on the same small helpers, which first ask Replied whether there is a decoded
// reply and otherwise fall back to the link's outcome and message. Nothing is kept between calls,
// so threads may format their own exchanges at the same time.
std::string NameOf(uint16_t id) {
    const catalog::Row *row = catalog::Find(id);
    return row != nullptr ? row->english : "";
}

// Guards each use of exchange.reply below: the pointer is null unless a reply was decoded, so test
// this before dereferencing it.
bool Replied(const PolledExchange &exchange) {
    return exchange.result.outcome == link::Outcome::kReply && exchange.reply != nullptr;
}

// "accepted", "meter-error", "refused", or the link's outcome.
std::string ResultOf(const PolledExchange &exchange) {
    return Replied(exchange) ? KindName(exchange.reply->kind)
                             : link::OutcomeName(exchange.result.outcome);
}

std::string MessageOf(const PolledExchange &exchange) {
    if (!Replied(exchange)) {
        return exchange.result.message;
    }
    return exchange.reply->kind == ReplyKind::kAccepted ? "" : Summary(*exchange.reply);
}

// Lists are joined with ';' because a comma would force the CSV field into quotes. Without a reply
// both parts stay empty and the columns remain.
ValueParts ValuePartsOf(const PolledExchange &exchange) {
    return Replied(exchange) ? ValueOf(*exchange.reply, ";") : ValueParts{};
}

}  // namespace

const char kPollCsvHeader[] = "time,endpoint,address,id,name,value,unit,result,message\n";

std::string CsvField(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        return std::string(text);
    }
    std::string quoted = "\"";
    for (const char c : text) {
        // Each character is copied first and a quote then repeated, so a"b becomes "a""b".
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + "\"";
}

std::string PollCsvLine(const PolledExchange &exchange) {
    const ValueParts value = ValuePartsOf(exchange);
    // The order must match kPollCsvHeader, column for column; nothing checks it.
    const std::string fields[] = {exchange.time,      exchange.endpoint, exchange.address,
                                  Hex4(exchange.id),  NameOf(exchange.id), value.value,
                                  value.unit,         ResultOf(exchange), MessageOf(exchange)};
    std::string line;
    for (size_t i = 0; i < std::size(fields); ++i) {
        // The separator is added outside CsvField, so it is never quoted itself.
        line += (i == 0 ? "" : ",") + CsvField(fields[i]);
    }
    return line + "\n";
}

std::string PollJsonLine(const PolledExchange &exchange) {
    const ValueParts value = ValuePartsOf(exchange);
    // The ordered object keeps keys in the order they are assigned, which fixes the order in the
    // output.
    nlohmann::ordered_json object;
    object["time"] = exchange.time;
    object["endpoint"] = exchange.endpoint;
    object["address"] = exchange.address;
    object["id"] = Hex4(exchange.id);
    object["name"] = NameOf(exchange.id);
    object["value"] = value.value;
    object["unit"] = value.unit;
    object["outcome"] = link::OutcomeName(exchange.result.outcome);
    object["tries"] = exchange.result.tries;
    object["message"] = MessageOf(exchange);
    object["reply"] = HexText(exchange.result.reply);
    if (Replied(exchange)) {
        // update overwrites: a key that the reply's object shares with those above takes the
        // reply's value.
        object.update(ReplyJson(*exchange.reply));
    }
    return JsonLine(object) + "\n";
}

// Link errors count as no reply too. Poll::Finish derives the exit status from these counts.
PollCount CountOf(const PolledExchange &exchange) {
    if (!Replied(exchange)) {
        return PollCount::kNoReply;
    }
    return exchange.reply->kind == ReplyKind::kAccepted ? PollCount::kAccepted
                                                        : PollCount::kRefused;
}

}  // namespace dlt645::tool
