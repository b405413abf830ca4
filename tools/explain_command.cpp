// `dlt645 explain [HEX...]`: one frame from the arguments, or one a line of
// standard input, laid out field by field.
#include "cli.h"
#include "frame_input.h"
#include "frame_layout.h"

#include <dlt645/dlt645.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

namespace dlt645::tool {

int RunExplain(const std::vector<std::string> &args, bool color) {
    if (!args.empty()) {
        std::vector<uint8_t> bytes;
        if (int status = kExitOk; !FrameFromArguments(args, &bytes, &status)) {
            return status;
        }
        const Explanation explanation = ExplainFrame(bytes, color);
        std::fputs(explanation.text.c_str(), stdout);
        return explanation.sound ? kExitOk : kExitRefused;
    }
    // Each frame after "# line N", followed by a blank line.
    const bool failed =
        ForEachFrameLine(std::cin, [color](long number, const std::vector<uint8_t> &bytes) {
            const Explanation explanation = ExplainFrame(bytes, color);
            std::printf("# line %ld\n%s\n", number, explanation.text.c_str());
            return explanation.sound;
        });
    return failed ? kExitRefused : kExitOk;
}

}  // namespace dlt645::tool
