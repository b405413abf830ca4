// `dlt645 encode FIELD=VALUE ...`: fills a value-initialised record from the
// arguments, calls Param2Protocol and prints the frame, wake-up bytes
// included, as upper-case hexadecimal bytes. The shortcuts end here too.
#include "cli.h"
#include "gbk.h"
#include "hex_bytes.h"
#include "record_fields.h"

#include <dlt645/dlt645.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "frame.h"

namespace dlt645::tool {
namespace {

// Runs only after Param2Protocol has returned 1, so nFrameLen and cFrame belong to a finished
// frame.
void PrintFrame(const PROTOCOL_PARAM &record) {
    const int32_t length = record.nFrameLen;
    // A negative length is caught before the cast: as a size_t it would be huge, and std::min
    // would then pick the whole of cFrame. It prints an empty line instead.
    const size_t count =
        length < 0 ? 0 : std::min(static_cast<size_t>(length), sizeof record.cFrame);
    std::string line = HexText(reinterpret_cast<const uint8_t *>(record.cFrame), count);
    line += '\n';
    std::fputs(line.c_str(), stdout);
}

}  // namespace

void PrintRefusal(const PROTOCOL_PARAM &record) {
    // The text ends at its NUL, and never past the field.
    const void *nul = std::memchr(record.cMessage, '\0', sizeof record.cMessage);
    // Without a NUL the message fills the field, so its full size is the length.
    const size_t length =
        nul == nullptr ? sizeof record.cMessage
                       : static_cast<size_t>(static_cast<const char *>(nul) - record.cMessage);
    const std::string message = GbkToUtf8(std::string_view(record.cMessage, length));
    std::fprintf(stderr, "error %d: %s\n", static_cast<int>(record.nErrCode), message.c_str());
}

int EncodeAndPrint(PROTOCOL_PARAM &record) {
    // Any result other than 1 is a refusal, whose code and text are read from the same record.
    if (Param2Protocol(&record) != 1) {
        PrintRefusal(record);
        return kExitRefused;
    }
    PrintFrame(record);
    return kExitOk;
}

int RunEncode(const std::vector<std::string> &args, const LiveOptions &live) {
    if (args.empty()) {
        return UsageError("encode needs at least one FIELD=VALUE");
    }

    PROTOCOL_PARAM record{};  // every field zero, both arrays empty
    std::vector<const FieldRow *> given;
    for (const std::string_view argument : args) {
        // The first '=' splits the word, so a value may itself hold one: "A=b=c" gives the name
        // "A" and the value "b=c".
        const size_t equals = argument.find('=');
        if (equals == std::string_view::npos) {
            return ArgumentError(argument, "expected FIELD=VALUE");
        }
        const std::string_view name = argument.substr(0, equals);
        const FieldRow *row = FindField(name);
        if (row == nullptr) {
            return ArgumentError(argument, "unknown field '" + std::string(name) + "'");
        }
        // A list may be named repeatedly, and each time reaches AssignField; any other field is
        // refused the second time, before its first value could be overwritten. Rows are compared
        // by address.
        if (!IsList(*row)) {
            for (const FieldRow *earlier : given) {
                if (earlier == row) {
                    return ArgumentError(argument, std::string(row->name) + " given twice");
                }
            }
            given.push_back(row);
        }
        const AssignResult result = AssignField(*row, argument.substr(equals + 1), record);
        if (result.status == AssignStatus::kUsageError) {
            return ArgumentError(argument, result.reason);
        }
        // Not a usage error, as the words were not at fault: exit 1 without the hint.
        if (result.status == AssignStatus::kOutOfMemory) {
            std::fprintf(stderr, "dlt645: out of memory\n");
            return kExitRefused;
        }
    }

    // Reached only once every argument has been assigned, so a bad last word means nothing is
    // printed or sent.
    return EncodeAndSend(record, live);
}

}  // namespace dlt645::tool
