// The one way a usage error is reported, and the field list of encode's help.
#include "cli.h"
#include "gbk.h"
#include "record_fields.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace dlt645::tool {

// Reports usage errors on stderr, settles the exit status after the last output, and builds a
// wrapped list of field names. A bad argument goes through ArgumentError, which makes both its
// texts printable before UsageError adds the hint.
const char kUsageHint[] = "Run 'dlt645 --help' for the commands, 'dlt645 COMMAND --help' for one.";

int UsageError(std::string_view reason) {
    std::fprintf(stderr, "dlt645: %.*s\n%s\n", static_cast<int>(reason.size()), reason.data(),
                 kUsageHint);
    return kExitUsage;
}

int ArgumentError(std::string_view argument, std::string_view reason) {
    return UsageError("'" + Printable(argument) + "': " + Printable(reason));
}

int FinishOutput(int status) {
    // Cleared so that an older, unrelated errno is not reported. When the flush succeeds but the
    // stream's error flag was set by an earlier write, errno can stay 0 and the general text is
    // used.
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        const int error = errno;
        std::fprintf(stderr, "dlt645: standard output: %s\n",
                     error != 0 ? std::strerror(error) : "write error");
        return kExitRefused;
    }
    return status;
}

std::string FieldNamesText() {
    // Aligned after "fields:" and wrapped before 80 columns.
    std::string text = "fields:";
    std::string line;
    for (const FieldRow &row : RecordFields()) {
        // 72 columns plus the 7 of "fields:" or of the indent make at most 79.
        if (line.size() + 1 + std::string_view(row.name).size() > 72) {
            text += line + "\n       ";
            line.clear();
        }
        line += ' ';
        line += row.name;
    }
    return text + line;
}

}  // namespace dlt645::tool
