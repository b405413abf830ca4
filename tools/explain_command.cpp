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

int RunExplain(const std::vector<std::string> &args, const std::string &input, bool color) {
    if (!input.empty() && !args.empty()) {
        return UsageError("give the frame either as HEX words or with --input, not both");
    }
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
    bool read_error = false;
    const bool failed = ForEachFrameLine(input, &read_error, [color](const InputLine &line) {
        const Explanation explanation = ExplainFrame(line.bytes, color);
        std::printf("# line %ld\n%s\n", line.number, explanation.text.c_str());
        return explanation.sound;
    });
    return failed ? kExitRefused : kExitOk;
}

}  // namespace dlt645::tool
