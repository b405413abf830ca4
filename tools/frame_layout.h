// `dlt645 explain`: a request or reply frame laid out field by field, and
// what Protocol2Param makes of a reply.
#ifndef DLT645_TOOLS_FRAME_LAYOUT_H
#define DLT645_TOOLS_FRAME_LAYOUT_H

#include <cstdint>
#include <string>
#include <vector>

namespace dlt645::tool {

struct Explanation {
    std::string text;    // the lines, each ended by a line feed
    bool sound = false;  // the frame is whole and, for a reply, Protocol2Param accepted it
};

// bytes: at most the 2048 of cFrame. color: ANSI colours in the text.
Explanation ExplainFrame(const std::vector<uint8_t> &bytes, bool color);

}  // namespace dlt645::tool

#endif  // DLT645_TOOLS_FRAME_LAYOUT_H
