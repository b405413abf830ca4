// `dlt645 poll`: read identifiers from many meters on several lines, in
// rounds, one exchange at a time on each line and the lines side by side,
// one CSV or JSON line for each exchange as it completes.
#ifndef DLT645_TOOLS_POLL_COMMAND_H
#define DLT645_TOOLS_POLL_COMMAND_H

#include "cli.h"

#include <cstdint>
#include <string>
#include <vector>

namespace dlt645::tool {

struct PollOptions {
    LiveOptions live;  // the endpoint, timeouts, retries, trace and --json
    std::vector<std::string> addresses;  // meters on the endpoint of `live`
    std::vector<std::string> meters;     // ENDPOINT,ADDRESS
    std::string meters_file;             // one ENDPOINT ADDRESS a line
    std::vector<std::string> ids;
    double every_s = 0;  // seconds from the start of one round to the next
    int64_t count = 1;   // rounds; 0: until SIGINT
};

// Exit status: 0 every exchange accepted, 1 some refused (a meter's error
// reply or the codec's refusal), 3 some without a usable reply, 2 usage.
int RunPoll(const PollOptions &options);

}  // namespace dlt645::tool

#endif  // DLT645_TOOLS_POLL_COMMAND_H
