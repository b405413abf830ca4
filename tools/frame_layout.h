// `dlt645 explain`: a request or reply frame laid out field by field, and
// what Protocol2Param makes of a reply.
#ifndef DLT645_TOOLS_FRAME_LAYOUT_H
#define DLT645_TOOLS_FRAME_LAYOUT_H

#include <cstdint>
#include <string>
#include <vector>

namespace dlt645::tool {

// The part of the frame that a line of the layout shows.
enum class LayoutPart : uint8_t {
    kPreamble,    // the bytes before the first 68: FE to wake the meter, or others
    kStart,       // a start byte (or the byte where the second one belongs)
    kAddress,
    kControl,
    kLength,      // L
    kIdentifier,  // DI0 and DI1, the first two data bytes where the function carries them
    kData,
    kChecksum,
    kEnd,
    kAfter,       // bytes after the end byte
};

// One line of the layout: the bytes [position, position + count) and what
// they are. The rows cover the frame's bytes from 0 to the end, in order.
struct LayoutRow {
    size_t position = 0;
    size_t count = 0;
    LayoutPart part = LayoutPart::kData;
    std::string field;   // the line's text after the bytes
    bool fault = false;  // a byte that is not what the frame needs there (red on a terminal)
};

struct Explanation {
    std::string text;    // the lines, each ended by a line feed
    bool sound = false;  // the frame is whole and, for a reply, Protocol2Param accepted it
    // The first rows.size() lines of text, as rows; the lines after them say
    // where the frame breaks and what Protocol2Param makes of it.
    std::vector<LayoutRow> rows;
};

// bytes: at most the 2048 of cFrame. color: ANSI colours in the text.
Explanation ExplainFrame(const std::vector<uint8_t> &bytes, bool color);

}  // namespace dlt645::tool

#endif  // DLT645_TOOLS_FRAME_LAYOUT_H
