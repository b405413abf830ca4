// `dlt645 decode [--json] [HEX...]`: puts the bytes of one reply into the
// frame buffer of a value-initialised record, calls Protocol2Param and shows
// the record, as lines or as one JSON object. Without arguments it decodes
// one reply per line of standard input, each on a record of its own.
#include "cli.h"
#include "frame_input.h"
#include "gbk.h"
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

struct Decoded {
    bool accepted = false;
    std::string text;             // the lines of an accepted reply, or "error CODE: MESSAGE"
    nlohmann::ordered_json json;  // the same as JSON
};

// Decodes one reply of at most the 2048 bytes of cFrame.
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
    if (int status = kExitOk; !FrameFromArguments(args, &bytes, &status)) {
        return status;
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

// Text: "# line N", the lines and a blank line; a refusal "line N: error
// CODE: MESSAGE" on stderr. JSON: one object a line with "line" first, a
// refusal too; a line that is no hexadecimal frame goes to stderr as text.
// Of a simulator's trace, the replies (TX lines) are decoded.
int DecodeLines(std::istream &in, bool json) {
    const bool failed =
        ForEachFrameLine(in, [json](long number, const std::vector<uint8_t> &bytes) {
            const Decoded decoded = Decode(bytes, json);
            if (json) {
                nlohmann::ordered_json object;
                object["line"] = number;
                object.update(decoded.json);
                std::printf("%s\n", JsonLine(object).c_str());
            } else if (decoded.accepted) {
                std::printf("# line %ld\n%s\n", number, decoded.text.c_str());
            } else {
                ReportLine(number, decoded.text);
            }
            return decoded.accepted;
        }, /*replies_only=*/true);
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
