// `dlt645 decode [HEX...]`: puts the bytes of one reply into the frame buffer
// of a value-initialised record, calls Protocol2Param and shows the record.
// Without arguments it decodes one reply per line of standard input, each on
// a record of its own.
#include "cli.h"
#include "gbk.h"
#include "hex_bytes.h"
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

// Decodes one reply of at most kFrameSize bytes: on success the lines to
// show, on a refusal false and its "error CODE: MESSAGE".
bool Decode(const std::vector<uint8_t> &bytes, std::string *shown, std::string *error) {
    PROTOCOL_PARAM record{};  // every field zero, both arrays empty
    std::memcpy(record.cFrame, bytes.data(), bytes.size());
    record.nFrameLen = static_cast<int32_t>(bytes.size());
    if (Protocol2Param(&record) != 1) {
        *error = FormatRefusal(record);
        return false;
    }
    *shown = "result: 1\n" + FormatRecord(record);
    return true;
}

int DecodeArguments(const std::vector<std::string_view> &args) {
    std::vector<uint8_t> bytes;
    for (const std::string_view argument : args) {
        const std::string reason = AppendHexBytes(argument, &bytes);
        if (!reason.empty()) {
            return UsageError("'" + Printable(argument) + "': " + reason);
        }
    }
    if (bytes.size() > kFrameSize) {
        return UsageError(TooLong(bytes.size()));
    }
    std::string shown;
    std::string error;
    if (!Decode(bytes, &shown, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return kExitRefused;
    }
    std::fputs(shown.c_str(), stdout);
    return kExitOk;
}

bool IsSkipped(std::string_view line) {
    size_t first = 0;
    while (first < line.size() && IsBlank(line[first])) {
        ++first;
    }
    return first == line.size() || line[first] == '#';
}

int DecodeLines(std::istream &in) {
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
        std::string shown;
        if (error.empty() && Decode(bytes, &shown, &error)) {
            std::printf("# line %ld\n%s\n", number, shown.c_str());
        } else {
            std::fflush(stdout);  // keep the two streams in input order on a terminal
            std::fprintf(stderr, "line %ld: %s\n", number, error.c_str());
            failed = true;
        }
    }
    return failed ? kExitRefused : kExitOk;
}

}  // namespace

int RunDecode(const std::vector<std::string_view> &args) {
    if (args.empty()) {
        return DecodeLines(std::cin);
    }
    return DecodeArguments(args);
}

}  // namespace dlt645::tool
