// `dlt645 explain [HEX...]`: one frame from the arguments, or one a line of
// standard input, laid out field by field.
#include "cli.h"
#include "frame_layout.h"
#include "hex_bytes.h"

#include <dlt645/dlt645.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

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

}  // namespace

int RunExplain(const std::vector<std::string> &args, bool color) {
    if (!args.empty()) {
        std::vector<uint8_t> bytes;
        for (const std::string &argument : args) {
            const std::string reason = AppendHexBytes(argument, &bytes);
            if (!reason.empty()) {
                return ArgumentError(argument, reason);
            }
        }
        if (bytes.size() > kFrameSize) {
            return UsageError(TooLong(bytes.size()));
        }
        const Explanation explanation = ExplainFrame(bytes, color);
        std::fputs(explanation.text.c_str(), stdout);
        return explanation.sound ? kExitOk : kExitRefused;
    }

    // Each frame after "# line N", followed by a blank line; a line that is
    // no hexadecimal frame goes to stderr as "line N: REASON".
    bool failed = false;
    std::string line;
    for (long number = 1; std::getline(std::cin, line); ++number) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (IsSkipped(line)) {
            continue;
        }
        std::vector<uint8_t> bytes;
        std::string error = AppendHexBytes(line, &bytes);
        if (error.empty() && bytes.size() > kFrameSize) {
            error = TooLong(bytes.size());
        }
        if (!error.empty()) {
            std::fflush(stdout);
            std::fprintf(stderr, "line %ld: %s\n", number, error.c_str());
            failed = true;
            continue;
        }
        const Explanation explanation = ExplainFrame(bytes, color);
        std::printf("# line %ld\n%s\n", number, explanation.text.c_str());
        failed = failed || !explanation.sound;
    }
    return failed ? kExitRefused : kExitOk;
}

}  // namespace dlt645::tool
