// The dlt645 command line: exit statuses, the usage text and the subcommands.
#ifndef DLT645_TOOLS_CLI_H
#define DLT645_TOOLS_CLI_H

#include <cstdio>
#include <string_view>
#include <vector>

namespace dlt645::tool {

constexpr int kExitOk = 0;
constexpr int kExitRefused = 1;  // the library refused (a reply line failed, memory ran out)
constexpr int kExitUsage = 2;

// The short usage text, field names included.
void PrintUsage(std::FILE *out);

// Prints "dlt645: REASON" and the usage text on stderr; returns kExitUsage.
int UsageError(std::string_view reason);

// `dlt645 encode FIELD=VALUE ...`; args are the words after "encode".
int RunEncode(const std::vector<std::string_view> &args);

// `dlt645 decode [HEX...]`; args are the words after "decode" (none: the
// replies are read from standard input, one a line).
int RunDecode(const std::vector<std::string_view> &args);

}  // namespace dlt645::tool

#endif  // DLT645_TOOLS_CLI_H
