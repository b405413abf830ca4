// The meters `dlt645 poll` reads: an endpoint and an address each, from the
// command line or from a file of one "ENDPOINT ADDRESS" a line, grouped by
// endpoint, since the exchanges of one line run one at a time.
#ifndef DLT645_TOOLS_POLL_METERS_H
#define DLT645_TOOLS_POLL_METERS_H

#include <dlt645/link.h>

#include <string>
#include <string_view>
#include <vector>

namespace dlt645::tool {

struct PolledLine {
    link::Endpoint endpoint;
    std::string text;                    // the endpoint's canonical text
    std::vector<std::string> addresses;  // twelve digits each, in the order given
};

// Adds the meter at `address` on the endpoint `endpoint_text` to the line it
// is on, or to a new line at the end. Returns "" or why it is refused.
std::string AddMeter(std::string_view endpoint_text, std::string_view address,
                     std::vector<PolledLine> *lines);

// "ENDPOINT,ADDRESS", as --meter takes it.
std::string AddMeterWord(std::string_view word, std::vector<PolledLine> *lines);

// The lines of a meters file: "ENDPOINT ADDRESS", blanks around and between,
// blank lines and everything from a '#' skipped. Returns "" or
// "FILE:LINE: REASON" for the first line refused.
std::string AddMetersText(std::string_view text, const std::string &name,
                          std::vector<PolledLine> *lines);

}  // namespace dlt645::tool

#endif  // DLT645_TOOLS_POLL_METERS_H
