// The request commands on a live link: the frame Param2Protocol built goes
// out through the link (a serial line or a serial server over TCP), and the
// reply is printed as `dlt645 decode` prints it. The endpoint options, the
// timeouts and retries, the trace on stderr (the password bytes as "**", in
// the form the batch input reads back) and the exit status of each outcome.
#include "cli.h"
#include "live_trace.h"

#include <dlt645/link.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "frame.h"

namespace dlt645::tool {
namespace {

// TimingOf spells this limit out in its message as well, so the two change together.
constexpr int kMaxRetries = 10;
// Ten minutes, for the response and the byte timeout alike; both messages hold the figure as text.
constexpr int kMaxTimeoutMs = 600000;
constexpr char kEndpointOptions[] = "--serial, --tcp or --endpoint";

// One trace line on stderr.
void TraceFrame(bool sent, const uint8_t *bytes, size_t size) {
    // The newline is joined on first, so that the line goes out in one call.
    const std::string line = TraceLine(sent, bytes, size) + "\n";
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}

// Options that only mean something with an endpoint.
bool AnyLiveOnly(const LiveOptions &live) {
    // For the options that carry a value, being given is what counts: --retries 0 makes this true
    // as well.
    return live.baud || live.parity || live.timeout_ms || live.byte_timeout_ms || live.retries ||
           live.trace || live.json || live.yes;
}

// The function (D4..D0) of a built request, after its FE bytes.
uint8_t FunctionOf(const PROTOCOL_PARAM &record) {
    // Leading FE bytes move the control byte along: after four of them it is at cFrame[4 +
    // kControlPosition].
    size_t at = 0;
    const size_t size = static_cast<size_t>(record.nFrameLen);
    while (at < size && static_cast<uint8_t>(record.cFrame[at]) == kWakeUpByte) ++at;
    // at never passes size, so the subtraction cannot wrap. A frame too short for a control byte
    // gives 0 instead of a read past its end.
    if (size - at <= kControlPosition) return 0;
    return static_cast<uint8_t>(record.cFrame[at + kControlPosition]) & kFunctionMask;
}

}  // namespace

// Brings the three ways of naming an endpoint to one text, has ParseEndpoint read it, then lays
// --baud and --parity over the result. status is written only when false is returned; endpoint may
// be partly filled by then.
bool EndpointOf(const LiveOptions &live, link::Endpoint *endpoint, int *status) {
    if ((live.baud || live.parity) && !live.serial) {
        *status = UsageError("--baud and --parity go with --serial (in --endpoint: "
                             "serial:DEVICE?baud=RATE&parity=P)");
        return false;
    }
    // None given counts 0, --serial with --tcp counts 2; both are refused.
    const int given = (live.endpoint ? 1 : 0) + (live.serial ? 1 : 0) + (live.tcp ? 1 : 0);
    if (given != 1) {
        *status = UsageError(std::string("give one of ") + kEndpointOptions);
        return false;
    }
    std::string text;
    std::string argument;  // the option as given, for the message
    if (live.endpoint) {
        text = *live.endpoint;
        argument = "--endpoint " + *live.endpoint;
    } else if (live.tcp) {
        text = "tcp://" + *live.tcp;
        argument = "--tcp " + *live.tcp;
    } else {
        text = "serial:" + *live.serial;
        argument = "--serial " + *live.serial;
        // In the endpoint text a '?' starts the settings, so a name like X?baud=300 would be read
        // as device X with a rate.
        if (live.serial->find('?') != std::string::npos) {
            *status = ArgumentError(argument, "a device name has no '?'");
            return false;
        }
    }
    const std::string reason = link::ParseEndpoint(text, *endpoint);
    if (!reason.empty()) {
        *status = ArgumentError(argument, reason);
        return false;
    }
    // Comes after the parse, so that the option replaces the rate ParseEndpoint left there.
    if (live.baud) {
        if (!link::IsLinkBaud(*live.baud)) {
            *status = ArgumentError("--baud " + std::to_string(*live.baud),
                                    "the rate must be 300, 600, 1200, 2400, 4800 or 9600");
            return false;
        }
        endpoint->baud = *live.baud;
    }
    if (live.parity && !link::ParseParity(*live.parity, endpoint->parity)) {
        *status = ArgumentError("--parity " + *live.parity, "the parity must be none, odd or even");
        return false;
    }
    return true;
}

// All three values are checked before one is stored, so a refusal leaves timing as it was. An
// option not given keeps the value timing came with.
bool TimingOf(const LiveOptions &live, link::Timing *timing, int *status) {
    if (live.timeout_ms && (*live.timeout_ms < 1 || *live.timeout_ms > kMaxTimeoutMs)) {
        *status = ArgumentError("--timeout " + std::to_string(*live.timeout_ms),
                                "the response timeout must be 1 to 600000 ms");
        return false;
    }
    if (live.byte_timeout_ms && (*live.byte_timeout_ms < 1 || *live.byte_timeout_ms > kMaxTimeoutMs)) {
        *status = ArgumentError("--byte-timeout " + std::to_string(*live.byte_timeout_ms),
                                "the byte timeout must be 1 to 600000 ms");
        return false;
    }
    // Unlike the timeouts, 0 is accepted here.
    if (live.retries && (*live.retries < 0 || *live.retries > kMaxRetries)) {
        *status = ArgumentError("--retries " + std::to_string(*live.retries),
                                "the retries must be 0 to 10");
        return false;
    }
    if (live.timeout_ms) timing->response = std::chrono::milliseconds(*live.timeout_ms);
    if (live.byte_timeout_ms) timing->byte = std::chrono::milliseconds(*live.byte_timeout_ms);
    if (live.retries) timing->retries = *live.retries;
    return true;
}

// A password already present wins, then the file, then the environment. An empty return means no
// error, not that a password was found: it may still have no value.
std::string PasswordFromElsewhere(const std::optional<std::string> &file,
                                  std::optional<std::string> *password) {
    if (password->has_value()) return "";
    if (file) {
        std::ifstream in(*file);
        std::string line;
        // An empty file is refused here, because getline finds no line in it; a file whose first
        // line is blank gives an empty password.
        if (!in || !std::getline(in, line)) return "--password-file " + *file + ": cannot be read";
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        *password = line;
        // Once a file is named the environment is not consulted, even if the line was empty.
        return "";
    }
    const char *variable = std::getenv("DLT645_PASSWORD");
    // A variable set to nothing counts as not set.
    if (variable != nullptr && variable[0] != '\0') *password = std::string(variable);
    return "";
}

// The checks that need no line come before the link is opened, so a refused option, record or
// write address sends nothing.
int EncodeAndSend(PROTOCOL_PARAM &record, const LiveOptions &live) {
    if (!live.wanted()) {
        if (AnyLiveOnly(live)) {
            return UsageError(std::string("--baud, --parity, --timeout, --byte-timeout, --retries, "
                                          "--trace, --json and --yes need a live link: ") +
                              kEndpointOptions);
        }
        return EncodeAndPrint(record);
    }
    link::Endpoint endpoint;
    link::Timing timing;
    int status = kExitOk;
    // The || stops at the first failure, so status belongs to that one.
    if (!EndpointOf(live, &endpoint, &status) || !TimingOf(live, &timing, &status)) {
        return status;
    }
    if (Param2Protocol(&record) != 1) {
        PrintRefusal(record);
        return kExitRefused;
    }
    // Needs the frame that Param2Protocol has just built in record.
    const uint8_t function = FunctionOf(record);
    if (function == kWriteAddress && !live.yes) {
        return UsageError("a write address goes to every meter on the line, and each takes the "
                          "new address: give --yes to send it");
    }
    std::string error;
    std::unique_ptr<link::Link> line = link::Link::Open(endpoint, &error);
    if (!line) {
        std::fprintf(stderr, "dlt645: %s\n", error.c_str());
        return kExitNoReply;
    }
    const auto *frame = reinterpret_cast<const uint8_t *>(record.cFrame);
    // The length counts the leading FE bytes, so they go out too. Without --trace an empty
    // link::Trace is passed.
    const link::Result result = line->Exchange(frame, static_cast<size_t>(record.nFrameLen), timing,
                                               live.trace ? link::Trace(TraceFrame) : link::Trace());
    // Only kReply gets past the switch. With no default, a compiler that warns of unhandled
    // enumerators points here when Outcome grows.
    switch (result.outcome) {
    case link::Outcome::kReply: break;
    case link::Outcome::kSent:
        std::printf("sent: a broadcast gets no reply\n");
        return kExitOk;
    // These share one exit status; the message tells them apart.
    case link::Outcome::kNoReply:
    case link::Outcome::kCutShort:
    case link::Outcome::kBadChecksum:
    case link::Outcome::kLinkError:
    case link::Outcome::kStateUnknown:
        std::fprintf(stderr, "dlt645: %s\n", result.message.c_str());
        return kExitNoReply;
    }
    status = DecodeAndPrint(result.reply, live.json);
    // The hint is given only when the reply decoded without complaint.
    if (status == kExitOk && function == kChangeRate) {
        // stdout may be buffered; flushing it keeps the reply ahead of the hint on stderr when
        // both go to one terminal.
        std::fflush(stdout);
        const std::string rate = std::to_string(record.nValue);
        // Asks the parsed endpoint and not live.serial, since --endpoint can name a serial line
        // too.
        if (endpoint.kind == link::Endpoint::Kind::kSerial) {
            std::fprintf(stderr, "dlt645: the meter now speaks %s bit/s: give --baud %s from now on\n",
                         rate.c_str(), rate.c_str());
        } else {
            std::fprintf(stderr, "dlt645: the meter now speaks %s bit/s: set the serial server's "
                                 "line to it\n", rate.c_str());
        }
    }
    return status;
}

}  // namespace dlt645::tool
