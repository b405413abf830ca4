// `dlt645 decode [--json] [HEX...]`: decodes one frame on a value-initialised
// record and shows it, as lines or as one JSON object. Without arguments it
// decodes one frame per line of standard input, each on a record of its own.
#include "cli.h"
#include "frame_input.h"
#include "record_json.h"
#include "record_printer.h"
#include "reply.h"

#include <dlt645/dlt645.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace dlt645::tool {
namespace {

// What goes to standard error for a frame that is no accepted reply.
std::string Problem(const DecodedReply &reply) {
    if (reply.kind == ReplyKind::kRequest) {
        return "not a reply: the direction bit of the control byte is clear";
    }
    return FormatRefusal(reply.record);
}

// The text form: the summary, then for an accepted reply the fields that
// differ from a zeroed record and the lists.
std::string Text(const DecodedReply &reply) {
    std::string text = Summary(reply) + "\n";
    if (reply.kind == ReplyKind::kAccepted) {
        text += FormatRecord(reply.record);
    }
    return text;
}

int DecodeArguments(const std::vector<std::string> &args, bool json) {
    std::vector<uint8_t> bytes;
    if (int status = kExitOk; !FrameFromArguments(args, &bytes, &status)) {
        return status;
    }
    return DecodeAndPrint(bytes, json);
}

// Text: "# line N", the text form and a blank line. JSON: one object a line
// with "line" first; a line that is no frame gives {"line": N, "error": ...}.
// Every problem also goes to stderr as "line N: ...". A request is laid out
// as a request; in a tagged capture line it counts as no failure.
int DecodeLines(const std::string &path, bool json) {
    const auto on_frame = [json](const InputLine &line) {
        auto reply = std::make_unique<DecodedReply>();
        DecodeFrame(line.bytes, reply.get());
        if (json) {
            nlohmann::ordered_json object;
            object["line"] = line.number;
            object.update(ReplyJson(*reply));
            std::printf("%s\n", JsonLine(object).c_str());
        } else {
            std::printf("# line %ld\n%s\n", line.number, Text(*reply).c_str());
        }
        // A request in a capture (a tagged line) is what the capture holds.
        if (reply->kind == ReplyKind::kAccepted ||
            (reply->kind == ReplyKind::kRequest && line.tag != LineTag::kNone)) {
            return true;
        }
        ReportLine(line.number, Problem(*reply));
        return false;
    };
    const auto on_unreadable = [json](long number, const std::string &reason) {
        if (json) {
            nlohmann::ordered_json object;
            object["line"] = number;
            object["error"] = reason;
            std::printf("%s\n", JsonLine(object).c_str());
        }
        ReportLine(number, reason);
    };
    bool read_error = false;
    const bool failed = ForEachFrameLine(path, &read_error, on_frame, on_unreadable);
    return failed ? kExitRefused : kExitOk;
}

}  // namespace

int DecodeAndPrint(const std::vector<uint8_t> &bytes, bool json) {
    auto reply = std::make_unique<DecodedReply>();
    DecodeFrame(bytes, reply.get());
    const std::string shown = json ? JsonLine(ReplyJson(*reply)) + "\n" : Text(*reply);
    std::fputs(shown.c_str(), stdout);
    if (reply->kind == ReplyKind::kAccepted) {
        return kExitOk;
    }
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", Problem(*reply).c_str());
    return kExitRefused;
}

int RunDecode(const std::vector<std::string> &args, const std::string &input, bool json) {
    if (!input.empty() && !args.empty()) {
        return UsageError("give the frame either as HEX words or with --input, not both");
    }
    if (args.empty()) {
        return DecodeLines(input, json);
    }
    return DecodeArguments(args, json);
}

}  // namespace dlt645::tool
