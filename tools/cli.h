// The dlt645 command line: exit statuses, the usage errors and the commands.
// main.cpp reads the arguments (CLI11) and hands each command plain words.
#ifndef DLT645_TOOLS_CLI_H
#define DLT645_TOOLS_CLI_H

#include <dlt645/dlt645.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dlt645::link {
struct Endpoint;
struct Timing;
}

namespace dlt645::tool {

constexpr int kExitOk = 0;
constexpr int kExitRefused = 1;  // refused (a line failed, memory ran out, input or output failed)
constexpr int kExitUsage = 2;
// A live link gave no usable reply after its tries (no reply, cut short, a
// wrong sum), could not be opened or was lost, or a command that is never
// resent lost its reply, so the meter's state is unknown.
constexpr int kExitNoReply = 3;

// The line that follows every usage error on stderr.
extern const char kUsageHint[];

// Prints "dlt645: REASON" and the hint on stderr; returns kExitUsage.
int UsageError(std::string_view reason);

// "'ARGUMENT': REASON" as a usage error, the argument shown printable.
int ArgumentError(std::string_view argument, std::string_view reason);

// The record field names, wrapped after "fields:" for the help of encode.
std::string FieldNamesText();

// "error CODE: MESSAGE" of a refused record on stderr, the text as UTF-8.
void PrintRefusal(const PROTOCOL_PARAM &record);

// Calls Param2Protocol: prints the frame (exit 0) or "error CODE: MESSAGE"
// on stderr (exit 1).
int EncodeAndPrint(PROTOCOL_PARAM &record);

// The options of a request command on a live link. Without an endpoint
// (--endpoint, --serial, --tcp) the command prints its frame.
struct LiveOptions {
    std::optional<std::string> endpoint;  // serial:DEVICE[?baud=..&parity=..] or tcp://HOST:PORT
    std::optional<std::string> serial;    // DEVICE
    std::optional<uint32_t> baud;
    std::optional<std::string> parity;
    std::optional<std::string> tcp;       // HOST:PORT
    std::optional<int> timeout_ms;        // response timeout
    std::optional<int> byte_timeout_ms;
    std::optional<int> retries;
    bool trace = false;
    bool json = false;
    bool yes = false;                     // set-address acts on every meter of the line
    bool wanted() const { return endpoint || serial || tcp; }
};

// The endpoint of the options into *endpoint: exactly one of --endpoint,
// --serial and --tcp, --baud and --parity only with --serial, each within its
// limits; false and a usage error in *status otherwise.
bool EndpointOf(const LiveOptions &live, link::Endpoint *endpoint, int *status);

// The response timeout, byte timeout and retries of the options, each within
// its limits (1 to 600000 ms, 0 to 10), into *timing; false and a usage error
// in *status when one is out of them.
bool TimingOf(const LiveOptions &live, link::Timing *timing, int *status);

// Param2Protocol, then without an endpoint the frame as EncodeAndPrint
// prints it; with one the frame is sent and the reply printed as
// DecodeAndPrint prints it (exit 0, 1 for the meter's error reply or a
// refusal, 2 usage, kExitNoReply).
int EncodeAndSend(PROTOCOL_PARAM &record, const LiveOptions &live);

// A password not given on the command line: the first line of
// --password-file, else DLT645_PASSWORD. Returns "" or the reason the file
// cannot be read.
std::string PasswordFromElsewhere(const std::optional<std::string> &file,
                                  std::optional<std::string> *password);

// `dlt645 encode FIELD=VALUE ...`
int RunEncode(const std::vector<std::string> &args, const LiveOptions &live = {});

// Decodes one frame on a record of its own and prints it as `dlt645 decode`
// does: the summary and the fields (or one JSON object) on stdout, a problem
// on stderr. kExitOk for an accepted reply, else kExitRefused.
int DecodeAndPrint(const std::vector<uint8_t> &bytes, bool json);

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
int RunRead(const ReadRequest &request, const LiveOptions &live = {});

struct WriteRequest {
    std::string id;
    std::string value;
    Password password;
    std::optional<std::string> address;
};
int RunWrite(const WriteRequest &request, const LiveOptions &live = {});

// at: "YYYY-MM-DD hh:mm:ss", or empty for the computer's local time.
int RunBroadcastTime(const std::string &at, const LiveOptions &live = {});
int RunSetAddress(const std::string &address, const LiveOptions &live = {});
int RunSetRate(const std::string &rate, const std::optional<std::string> &address,
               const LiveOptions &live = {});
int RunSetPassword(const Password &old_password, const Password &new_password,
                   const std::optional<std::string> &address, const LiveOptions &live = {});
int RunClearDemand(const Password &password, const std::optional<std::string> &address,
                   const LiveOptions &live = {});

}  // namespace dlt645::tool

#endif  // DLT645_TOOLS_CLI_H
