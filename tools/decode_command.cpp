// `dlt645 decode [--json] [HEX...]`: puts the bytes of one reply into the
// frame buffer of a value-initialised record, calls Protocol2Param and shows
// the record, as lines or as one JSON object. Without arguments it decodes
// one reply per line of standard input, each on a record of its own.
#include "cli.h"
#include "gbk.h"
#include "hex_bytes.h"
#include "record_json.h"
#include "record_printer.h"

#include <dlt645/dlt645.h>

#include <cstdio>
#include <cstring>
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

struct Decoded {
    bool accepted = false;
    std::string text;             // the lines of an accepted reply, or "error CODE: MESSAGE"
    nlohmann::ordered_json json;  // the same as JSON
};

// Decodes one reply of at most kFrameSize bytes.
Decoded Decode(const std::vector<uint8_t> &bytes, bool json) {
    PROTOCOL_PARAM record{};  // every field zero, both arrays empty
    std::memcpy(record.cFrame, bytes.data(), bytes.size());
    record.nFrameLen = static_cast<int32_t>(bytes.size());
    Decoded decoded;
    decoded.accepted = Protocol2Param(&record) == 1;
    if (json) {
        decoded.json = decoded.accepted ? RecordJson(record) : RefusalJson(record);
    } else {
        decoded.text =
            decoded.accepted ? "result: 1\n" + FormatRecord(record) : FormatRefusal(record);
    }
    return decoded;
}

int DecodeArguments(const std::vector<std::string> &args, bool json) {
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
    const Decoded decoded = Decode(bytes, json);
    if (json) {
        std::printf("%s\n", JsonLine(decoded.json).c_str());
    } else if (decoded.accepted) {
        std::fputs(decoded.text.c_str(), stdout);
    } else {
        std::fprintf(stderr, "%s\n", decoded.text.c_str());
    }
    return decoded.accepted ? kExitOk : kExitRefused;
}

bool IsSkipped(std::string_view line) {
    size_t first = 0;
    while (first < line.size() && IsBlank(line[first])) {
        ++first;
    }
    return first == line.size() || line[first] == '#';
}

// Text: "# line N", the lines and a blank line; a refusal "line N: error
// CODE: MESSAGE" on stderr. JSON: one object a line with "line" first, a
// refusal too; a line that is no hexadecimal frame goes to stderr as text.
int DecodeLines(std::istream &in, bool json) {
    bool failed = false;
    std::string line;
    for (long number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();  // a line ended by CR LF
        }
        if (IsSkipped(line)) {
            continue;
        }
        std::vector<uint8_t> bytes;
        std::string error = AppendHexBytes(line, &bytes);
        if (error.empty() && bytes.size() > kFrameSize) {
            error = TooLong(bytes.size());
        }
        if (error.empty()) {
            const Decoded decoded = Decode(bytes, json);
            failed = failed || !decoded.accepted;
            if (json) {
                nlohmann::ordered_json object;
                object["line"] = number;
                object.update(decoded.json);
                std::printf("%s\n", JsonLine(object).c_str());
                continue;
            }
            if (decoded.accepted) {
                std::printf("# line %ld\n%s\n", number, decoded.text.c_str());
                continue;
            }
            error = decoded.text;
        }
        std::fflush(stdout);  // keep the two streams in input order on a terminal
        std::fprintf(stderr, "line %ld: %s\n", number, error.c_str());
        failed = true;
    }
    return failed ? kExitRefused : kExitOk;
}

}  // namespace

int RunDecode(const std::vector<std::string> &args, bool json) {
    if (args.empty()) {
        return DecodeLines(std::cin, json);
    }
    return DecodeArguments(args, json);
}

}  // namespace dlt645::tool
