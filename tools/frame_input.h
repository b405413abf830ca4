// The frames that `decode` and `explain` read: one from the command's
// arguments, or one a line of standard input.
#ifndef DLT645_TOOLS_FRAME_INPUT_H
#define DLT645_TOOLS_FRAME_INPUT_H

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace dlt645::tool {

// The bytes of every argument, in order, as one frame of at most the 2048
// bytes of cFrame. On a usage error (an argument that is no hexadecimal
// text, or too many bytes) it prints the error and returns false with the
// exit status in *status.
bool FrameFromArguments(const std::vector<std::string> &args, std::vector<uint8_t> *bytes,
                        int *status);

// Prints "line N: REASON" on stderr, after whatever stdout holds, so that the
// two streams keep the input's order on a terminal.
void ReportLine(long number, const std::string &reason);

// Reads one frame a line from `in`: a CR before the line feed is dropped,
// blank lines and lines starting with '#' are skipped, and a line that is no
// frame is reported with ReportLine. A line may also be a trace line of
// `dlt645 simulate`, "TIME RX: HEX # NOTE" or "TIME TX: HEX # NOTE": the
// frame is the HEX; with replies_only the RX lines (requests) are skipped.
// Every frame goes to on_frame with its line number, which returns false when
// it failed. Returns true when any line failed.
bool ForEachFrameLine(std::istream &in,
                      const std::function<bool(long, const std::vector<uint8_t> &)> &on_frame,
                      bool replies_only = false);

}  // namespace dlt645::tool

#endif  // DLT645_TOOLS_FRAME_INPUT_H
