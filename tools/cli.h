// The dlt645 command line: exit statuses, the usage errors and the commands.
// main.cpp reads the arguments (CLI11) and hands each command plain words.
#ifndef DLT645_TOOLS_CLI_H
#define DLT645_TOOLS_CLI_H

#include <dlt645/dlt645.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dlt645::tool {

constexpr int kExitOk = 0;
constexpr int kExitRefused = 1;  // refused (a line failed, memory ran out, input or output failed)
constexpr int kExitUsage = 2;

// The line that follows every usage error on stderr.
extern const char kUsageHint[];

// Prints "dlt645: REASON" and the hint on stderr; returns kExitUsage.
int UsageError(std::string_view reason);

// "'ARGUMENT': REASON" as a usage error, the argument shown printable.
int ArgumentError(std::string_view argument, std::string_view reason);

// The record field names, wrapped after "fields:" for the help of encode.
std::string FieldNamesText();

// Calls Param2Protocol: prints the frame (exit 0) or "error CODE: MESSAGE"
// on stderr (exit 1).
int EncodeAndPrint(PROTOCOL_PARAM &record);

// `dlt645 encode FIELD=VALUE ...`
int RunEncode(const std::vector<std::string> &args);

// `dlt645 decode [--json] [-f FILE] [HEX...]`; no HEX: one reply a line of
// the file (empty or "-": standard input). With stream (--stream FILE) every
// frame of the raw bytes of FILE instead.
int RunDecode(const std::vector<std::string> &args, const std::string &input, bool json,
              const std::string *stream = nullptr);

// `dlt645 explain [--no-color] [-f FILE] [HEX...]`; no HEX: one frame a line.
// color: the caller has decided (terminal, --no-color, NO_COLOR).
int RunExplain(const std::vector<std::string> &args, const std::string &input, bool color);

// Flushes standard output at the end of a command: an error writing it (a
// full disk, a broken device) is reported on stderr and gives kExitRefused.
int FinishOutput(int status);

// The shortcuts. An address left out sends to AAAAAAAAAAAA, which any meter
// answers; an address given must be 1 to 12 hexadecimal digits. A password is
// a level (two hexadecimal digits) and a password (six).
struct Password {
    std::optional<std::string> level;
    std::optional<std::string> password;
};

struct ReadRequest {
    std::string id;
    std::optional<std::string> address;
    bool confirm_block = false;  // a whole-block energy read, confirmed
};
int RunRead(const ReadRequest &request);

struct WriteRequest {
    std::string id;
    std::string value;
    Password password;
    std::optional<std::string> address;
};
int RunWrite(const WriteRequest &request);

// at: "YYYY-MM-DD hh:mm:ss", or empty for the computer's local time.
int RunBroadcastTime(const std::string &at);
int RunSetAddress(const std::string &address);
int RunSetRate(const std::string &rate, const std::optional<std::string> &address);
int RunSetPassword(const Password &old_password, const Password &new_password,
                   const std::optional<std::string> &address);
int RunClearDemand(const Password &password, const std::optional<std::string> &address);

}  // namespace dlt645::tool

#endif  // DLT645_TOOLS_CLI_H
