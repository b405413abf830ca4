// `dlt645 decode [--json] [HEX...]`: decodes one frame on a value-initialised
// record and shows it, as lines or as one JSON object. Without arguments it
// decodes one frame per line of standard input, each on a record of its own
// (one record brought back to its initial state for every line), and writes
// what it shows into one buffer that goes out in large writes. With --stream
// it decodes every frame of a raw capture along the same path.
#include "cli.h"
#include "frame_input.h"
#include "record_json.h"
#include "record_printer.h"
#include "reply.h"
#include "stream_input.h"
#include "text_buffer.h"

#include <dlt645/dlt645.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "frame.h"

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
    return DecodeAndPrint(bytes, json);
}

// The one bulk path of a batch and a stream: every frame decoded on the same
// reply record, shown into one buffer that goes out in 64 KiB writes and
// before every read of the input and every message on stderr.
// Text: "# line N" (a batch) or "# frame N at byte O" (a stream), the text
// form and a blank line. JSON: one object a line with "line", or "frame" and
// "offset", first. Every problem also goes to stderr as "line N: ..." or
// "frame N: ...", after the output of the frames before it.
class BulkDecoder {
public:
    explicit BulkDecoder(bool json) : json_(json), reply_(std::make_unique<DecodedReply>()) {}

    // A line of a batch. A request is laid out as a request; in a tagged
    // capture line it counts as no failure.
    bool Line(const InputLine &line) {
        DecodeFrame(line.bytes, reply_.get());
        if (json_) {
            AppendReplyJson(*reply_, &line.number, out_);
        } else {
            out_.Literal("# line ");
            out_.Signed(line.number);
            out_.Append('\n');
            AppendTextForm(*reply_, out_);
        }
        return Shown(line.tag != LineTag::kNone, "line ", line.number);
    }

    void Unreadable(long number, const std::string &reason) {
        if (json_) {
            AppendLineError(number, reason, out_);
            out_.Append('\n');
        }
        Flush();
        ReportLine(number, reason);
    }

    // A frame of a stream: what a capture holds, so a request is no failure.
    // A frame cut short is shown with its bytes and fails.
    bool Frame(const StreamFrame &frame) {
        if (!frame.whole) {
            return CutShort(frame);
        }
        bytes_.assign(frame.bytes, frame.bytes + frame.size);
        DecodeFrame(bytes_, reply_.get());
        if (json_) {
            AppendStreamReplyJson(*reply_, frame.number, frame.offset, out_);
        } else {
            FrameHead(frame);
            AppendTextForm(*reply_, out_);
        }
        return Shown(true, "frame ", frame.number);
    }

    void Flush() { WriteOut(out_, stdout); }

private:
    // After the frame's output: the blank line or the object's line feed, and
    // its verdict; a problem goes to stderr.
    bool Shown(bool request_is_fine, const char *place, long number) {
        out_.Append('\n');
        if (reply_->kind == ReplyKind::kAccepted ||
            (reply_->kind == ReplyKind::kRequest && request_is_fine)) {
            if (out_.size() >= kOutputBlock) {
                Flush();
            }
            return true;
        }
        Report(place, number, Problem(*reply_));
        return false;
    }

    void FrameHead(const StreamFrame &frame) {
        out_.Literal("# frame ");
        out_.Signed(frame.number);
        out_.Literal(" at byte ");
        out_.Unsigned(frame.offset);
        out_.Append('\n');
    }

    // "cut short: the input ends 12 bytes into a frame of 18", the frame's
    // length known once its L came in.
    bool CutShort(const StreamFrame &frame) {
        std::string reason = "cut short: the input ends " + std::to_string(frame.size) +
                             (frame.size == 1 ? " byte" : " bytes") + " into a frame";
        if (frame.announced != 0) {
            reason += " of " + std::to_string(frame.announced);
        }
        std::string hex;
        for (size_t i = 0; i < frame.size; ++i) {
            char pair[2];
            WriteHexPair(frame.bytes[i], pair);
            if (i > 0) {
                hex += ' ';
            }
            hex.append(pair, 2);
        }
        if (json_) {
            AppendStreamError(frame.number, frame.offset, reason, hex, out_);
        } else {
            FrameHead(frame);
            out_.Append(reason);
            out_.Literal(": ");
            out_.Append(hex);
            out_.Append('\n');
        }
        out_.Append('\n');
        Report("frame ", frame.number, reason);
        return false;
    }

    void Report(const char *place, long number, const std::string &reason) {
        Flush();
        std::fflush(stdout);
        std::fprintf(stderr, "%s%ld: %s\n", place, number, reason.c_str());
    }

    bool json_;
    TextBuffer out_;
    std::unique_ptr<DecodedReply> reply_;
    std::vector<uint8_t> bytes_;  // a frame of the stream, its storage kept
};

int DecodeLines(const std::string &path, bool json) {
    BulkDecoder decoder(json);
    bool read_error = false;
    const bool failed = ForEachFrameLine(
        path, &read_error, [&decoder](const InputLine &line) { return decoder.Line(line); },
        [&decoder](long number, const std::string &reason) { decoder.Unreadable(number, reason); },
        [&decoder] { decoder.Flush(); });
    decoder.Flush();
    return failed ? kExitRefused : kExitOk;
}

int DecodeStream(const std::string &path, bool json) {
    BulkDecoder decoder(json);
    bool read_error = false;
    const bool failed = ForEachStreamFrame(
        path, &read_error, [&decoder](const StreamFrame &frame) { return decoder.Frame(frame); },
        [&decoder] { decoder.Flush(); });
    decoder.Flush();
    return failed ? kExitRefused : kExitOk;
}

}  // namespace

int DecodeAndPrint(const std::vector<uint8_t> &bytes, bool json) {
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

int RunDecode(const std::vector<std::string> &args, const std::string &input, bool json,
              const std::string *stream) {
    if (stream != nullptr) {
        if (!input.empty() || !args.empty()) {
            return UsageError("--stream reads the frames from its FILE: no HEX words, no --input");
        }
        return DecodeStream(*stream, json);
    }
    if (!input.empty() && !args.empty()) {
        return UsageError("give the frame either as HEX words or with --input, not both");
    }
    if (args.empty()) {
        return DecodeLines(input, json);
    }
    return DecodeArguments(args, json);
}

}  // namespace dlt645::tool
