// Frames for the benchmarks.
#include "cases.h"

#include <cstring>

namespace dlt645_bench {

// The identifier goes out low byte first, each byte plus 0x33 modulo 256: 0x9010 becomes 43 C3.
// The length byte counts these two bytes too, so data may hold at most 253.
std::vector<uint8_t> ReplyFrame(uint8_t control, uint16_t id, const std::vector<uint8_t> &data) {
    std::vector<uint8_t> frame = {0x68, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x68, control,
                                  static_cast<uint8_t>(data.size() + 2),
                                  static_cast<uint8_t>((id & 0xFF) + 0x33),
                                  static_cast<uint8_t>((id >> 8) + 0x33)};
    for (const uint8_t byte : data) frame.push_back(static_cast<uint8_t>(byte + 0x33));
    // Taken before the checksum and 16 are appended, so it covers the first 68 through the last
    // data byte.
    uint8_t sum = 0;
    for (const uint8_t byte : frame) sum = static_cast<uint8_t>(sum + byte);
    frame.push_back(sum);
    frame.push_back(0x16);
    return frame;
}

void LoadReply(PROTOCOL_PARAM &record, const std::vector<uint8_t> &frame) {
    std::memcpy(record.cFrame, frame.data(), frame.size());
    record.nFrameLen = static_cast<int32_t>(frame.size());
}

uint8_t CopyAndSum(const std::vector<uint8_t> &frame, uint8_t *out) {
    std::memcpy(out, frame.data(), frame.size());
    uint8_t sum = 0;
    // Written as i + 2 so that a frame shorter than two bytes gives an empty loop, not an unsigned
    // wrap.
    for (size_t i = 0; i + 2 < frame.size(); ++i) sum = static_cast<uint8_t>(sum + out[i]);
    return sum;
}

}  // namespace dlt645_bench
