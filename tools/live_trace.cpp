// The wall-clock text and the trace line of the live link.
#include "live_trace.h"

#include "password_mask.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "frame.h"

namespace dlt645::tool {

std::string WallClockText(bool offset) {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // Seconds and milliseconds come from the one clock reading in now, so the fraction belongs to
    // the second it is printed with.
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &seconds);
#else
    localtime_r(&seconds, &local);
#endif
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  static_cast<int>(ms));
    std::string time = text;
    if (offset) {
        char zone[16];
        std::strftime(zone, sizeof zone, "%z", &local);  // +0800
        const std::string z = zone;
        // Splits a five-character offset after its third character, so +0800 becomes +08:00; text
        // of another length goes in unchanged.
        time += z.size() == 5 ? z.substr(0, 3) + ":" + z.substr(3) : z;
    }
    return time;
}

std::string TraceLine(bool sent, const uint8_t *bytes, size_t size) {
    size_t start = 0;
    while (start < size && bytes[start] == kWakeUpByte) ++start;
    size_t from = 0;
    size_t to = 0;
    // The positions count from the frame's first byte, so the FE bytes are skipped before the call
    // and start is added back in the loop below. For a write behind four FE bytes start is 4, from
    // 12 and to 16, which masks bytes 16 to 19.
    PasswordPositions(bytes + start, size - start, from, to);
    std::string line = WallClockText(false) + (sent ? " TX:" : " RX:");
    for (size_t i = 0; i < size; ++i) {
        line += ' ';
        if (to != 0 && i >= start + from && i < start + to) {
            line += "**";
        } else {
            char pair[2];
            WriteHexPair(bytes[i], pair);
            line.append(pair, 2);
        }
    }
    return line;
}

}  // namespace dlt645::tool
