// The frames that `decode` and `explain` read: one from the command's
// arguments, or one a line of standard input or of a file, as people paste
// them from captures: a timestamp in front, then an optional TX: or RX: tag.
#ifndef DLT645_TOOLS_FRAME_INPUT_H
#define DLT645_TOOLS_FRAME_INPUT_H

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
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

// Prints "dlt645: FILE: REASON" for an input that cannot be opened or read
// (`-` or empty: standard input), after whatever stdout holds.
void ReportReadError(const std::string &path, int error);

// The tag of a captured line. A host's capture writes TX: for what it sent
// and RX: for what it received; the simulator's trace writes the meter's view
// (RX: a request, TX: a reply). Either way the frame's direction bit tells a
// request from a reply.
enum class LineTag : uint8_t {
    kNone,      // no tag
    kReceived,  // RX:
    kSent,      // TX:
};

struct InputLine {
    long number = 0;
    LineTag tag = LineTag::kNone;
    std::vector<uint8_t> bytes;
};

// The frame part of a batch line: a timestamp in front ("[...]",
// "YYYY-MM-DD hh:mm:ss[.fff]" or "hh:mm:ss[.fff]") is dropped, then a tag
// "TX:" or "RX:" (either case) is taken off into *tag.
std::string_view FramePart(std::string_view line, LineTag *tag);

// The frame of one line as a batch reads it: the capture prefix and tag, a
// note after the bytes dropped, masked bytes in a tagged line read as 00, at
// most the 2048 bytes of cFrame. Returns an empty text, or why the line is no
// frame.
std::string FrameOfLine(std::string_view line, InputLine *input);

// Reads one frame a line from the file (`-` or empty: standard input): a CR
// before the line feed is dropped, blank lines and lines starting with '#'
// are skipped, a note after the bytes ("# ...") is dropped, and in a tagged
// line a masked byte "**" reads as 00. Every frame goes to on_frame, which returns false when it
// failed; a line that is no frame goes to on_unreadable with the reason (by
// default it is reported with ReportLine). Returns true when any line failed.
// A file that cannot be opened or read is reported on stderr and sets
// *read_error (the lines read before still count).
// before_read, when given, runs before every read of the input, so that a
// caller that holds its output back can let it out before the tool waits
// for more lines. The lines are read in blocks of 64 KiB into one buffer,
// and every frame goes to on_frame in the same InputLine, so a long batch
// reads in constant memory.
using FrameHandler = std::function<bool(const InputLine &)>;
using UnreadableHandler = std::function<void(long, const std::string &)>;
bool ForEachFrameLine(const std::string &path, bool *read_error, const FrameHandler &on_frame,
                      const UnreadableHandler &on_unreadable = ReportLine,
                      const std::function<void()> &before_read = {});

}  // namespace dlt645::tool

#endif  // DLT645_TOOLS_FRAME_INPUT_H
