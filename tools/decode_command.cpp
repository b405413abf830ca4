// `dlt645 decode [--json] [HEX...]`: decodes one frame on a value-initialised
// record and shows it, as lines or as one JSON object. Without arguments it
// decodes one frame per line of standard input, each on a record of its own
// (one record brought back to its initial state for every line), and writes
// what it shows into one buffer that goes out in large writes.
#include "cli.h"
#include "frame_input.h"
#include "record_json.h"
#include "record_printer.h"
#include "reply.h"
#include "text_buffer.h"

#include <dlt645/dlt645.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace dlt645::tool {
namespace {

// Output is let out once this much has gathered, and before the input is
// read again or anything goes to standard error.
constexpr size_t kOutputBlock = 65536;

// What goes to standard error for a frame that is no accepted reply.
std::string Problem(const DecodedReply &reply) {
    if (reply.kind == ReplyKind::kRequest) {
        return "not a reply: the direction bit of the control byte is clear";
    }
    return FormatRefusal(reply.record);
}

// The text form: the summary, then for an accepted reply the fields that
// differ from a zeroed record and the lists.
void AppendTextForm(const DecodedReply &reply, TextBuffer &out) {
    AppendSummary(reply, out);
    out.Append('\n');
    if (reply.kind == ReplyKind::kAccepted) {
        AppendRecord(reply.record, out);
    }
}

int DecodeArguments(const std::vector<std::string> &args, bool json) {
    std::vector<uint8_t> bytes;
    if (int status = kExitOk; !FrameFromArguments(args, &bytes, &status)) {
        return status;
    }
    auto reply = std::make_unique<DecodedReply>();
    DecodeFrame(bytes, reply.get());
    TextBuffer out;
    if (json) {
        AppendReplyJson(*reply, nullptr, out);
        out.Append('\n');
    } else {
        AppendTextForm(*reply, out);
    }
    WriteOut(out, stdout);
    if (reply->kind == ReplyKind::kAccepted) {
        return kExitOk;
    }
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", Problem(*reply).c_str());
    return kExitRefused;
}

// Text: "# line N", the text form and a blank line. JSON: one object a line
// with "line" first; a line that is no frame gives {"line": N, "error": ...}.
// Every problem also goes to stderr as "line N: ...", after the output of
// the lines before it. A request is laid out as a request; in a tagged
// capture line it counts as no failure.
int DecodeLines(const std::string &path, bool json) {
    TextBuffer out;
    auto reply = std::make_unique<DecodedReply>();
    const auto on_frame = [json, &out, &reply](const InputLine &line) {
        DecodeFrame(line.bytes, reply.get());
        if (json) {
            AppendReplyJson(*reply, &line.number, out);
        } else {
            out.Literal("# line ");
            out.Signed(line.number);
            out.Append('\n');
            AppendTextForm(*reply, out);
        }
        out.Append('\n');
        // A request in a capture (a tagged line) is what the capture holds.
        if (reply->kind == ReplyKind::kAccepted ||
            (reply->kind == ReplyKind::kRequest && line.tag != LineTag::kNone)) {
            if (out.size() >= kOutputBlock) {
                WriteOut(out, stdout);
            }
            return true;
        }
        WriteOut(out, stdout);
        ReportLine(line.number, Problem(*reply));
        return false;
    };
    const auto on_unreadable = [json, &out](long number, const std::string &reason) {
        if (json) {
            AppendLineError(number, reason, out);
            out.Append('\n');
        }
        WriteOut(out, stdout);
        ReportLine(number, reason);
    };
    const auto before_read = [&out] { WriteOut(out, stdout); };
    bool read_error = false;
    const bool failed = ForEachFrameLine(path, &read_error, on_frame, on_unreadable, before_read);
    WriteOut(out, stdout);
    return failed ? kExitRefused : kExitOk;
}

}  // namespace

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
