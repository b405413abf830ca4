// Frame input shared by `decode` and `explain`.
#include "frame_input.h"

#include "cli.h"
#include "hex_bytes.h"

#include <dlt645/dlt645.h>

#include <cstdio>
#include <istream>
#include <string_view>

namespace dlt645::tool {
namespace {

constexpr size_t kFrameSize = sizeof(PROTOCOL_PARAM::cFrame);

std::string TooLong(size_t count) {
    return std::to_string(count) + " bytes, more than the " + std::to_string(kFrameSize) +
           " of cFrame";
}

bool IsSkipped(std::string_view line) {
    size_t first = 0;
    while (first < line.size() && IsBlank(line[first])) {
        ++first;
    }
    return first == line.size() || line[first] == '#';
}

// The HEX of a trace line "TIME RX: HEX # NOTE" or "TIME TX: HEX # NOTE", and
// whether it is a request (RX); any other line as it is.
std::string_view TraceFrame(std::string_view line, bool &request) {
    request = false;
    for (const char *marker : {"RX:", "TX:"}) {
        const size_t at = line.find(marker);
        if (at == std::string_view::npos || (at != 0 && !IsBlank(line[at - 1]))) continue;
        request = marker[0] == 'R';
        std::string_view hex = line.substr(at + 3);
        const size_t note = hex.find('#');
        if (note != std::string_view::npos) hex = hex.substr(0, note);
        return hex;
    }
    return line;
}

}  // namespace

bool FrameFromArguments(const std::vector<std::string> &args, std::vector<uint8_t> *bytes,
                        int *status) {
    for (const std::string &argument : args) {
        const std::string reason = AppendHexBytes(argument, bytes);
        if (!reason.empty()) {
            *status = ArgumentError(argument, reason);
            return false;
        }
    }
    if (bytes->size() > kFrameSize) {
        *status = UsageError(TooLong(bytes->size()));
        return false;
    }
    return true;
}

void ReportLine(long number, const std::string &reason) {
    std::fflush(stdout);
    std::fprintf(stderr, "line %ld: %s\n", number, reason.c_str());
}

bool ForEachFrameLine(std::istream &in,
                      const std::function<bool(long, const std::vector<uint8_t> &)> &on_frame,
                      bool replies_only) {
    bool failed = false;
    std::string line;
    for (long number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();  // a line ended by CR LF
        }
        if (IsSkipped(line)) {
            continue;
        }
        bool request = false;
        const std::string_view frame = TraceFrame(line, request);
        if (request && replies_only) {
            continue;
        }
        std::vector<uint8_t> bytes;
        std::string error = AppendHexBytes(frame, &bytes);
        if (error.empty() && bytes.size() > kFrameSize) {
            error = TooLong(bytes.size());
        }
        if (!error.empty()) {
            ReportLine(number, error);
            failed = true;
            continue;
        }
        if (!on_frame(number, bytes)) {
            failed = true;
        }
    }
    return failed;
}

}  // namespace dlt645::tool
