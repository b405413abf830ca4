// The frame builder of the tests, the benchmarks and the fuzz harnesses.
#include "frames/frame.h"

#include <cstring>
#include <stdexcept>

namespace dlt645test {

// Puts frames together from plain values and loads them into a record. Frame alone does the
// layout, the +0x33 and the sum; ReplyFrame, ReadReply and RequestWithWakeUp go through it, so
// their data must be given without the offset. FixChecksum and WithBadChecksum then work on the
// last but one byte of a finished frame.
std::vector<uint8_t> Frame(const std::vector<uint8_t> &address, uint8_t control,
                           const std::vector<uint8_t> &data) {
    std::vector<uint8_t> frame;
    // The 12 are 68, six address bytes, 68, C, L, the sum and 16; four data bytes after a two-byte
    // identifier give 18.
    frame.reserve(12 + data.size());
    frame.push_back(0x68);
    for (size_t i = 0; i < 6; ++i) frame.push_back(i < address.size() ? address[i] : 0x00);
    frame.push_back(0x68);
    frame.push_back(control);
    // L counts the data bytes only; the whole frame is L + 12 bytes.
    frame.push_back(static_cast<uint8_t>(data.size()));
    for (uint8_t value : data) frame.push_back(Plus33(value));
    // The sum is taken before its own byte is appended, so it covers the first 68 to the last data
    // byte.
    frame.push_back(Checksum(frame.data(), frame.size()));
    frame.push_back(0x16);
    return frame;
}

std::vector<uint8_t> WithIdentifier(uint16_t di, const std::vector<uint8_t> &data) {
    std::vector<uint8_t> bytes;
    bytes.reserve(2 + data.size());
    // 0x9010 gives 10, then 90.
    bytes.push_back(static_cast<uint8_t>(di & 0xFF));
    bytes.push_back(static_cast<uint8_t>(di >> 8));
    for (uint8_t value : data) bytes.push_back(value);
    return bytes;
}

std::vector<uint8_t> ReplyFrame(uint8_t control, const std::vector<uint8_t> &data,
                                const std::vector<uint8_t> &address) {
    return Frame(address, control, data);
}

std::vector<uint8_t> ReadReply(uint16_t di, const std::vector<uint8_t> &data, uint8_t control) {
    return Frame(kMeterOne, control, WithIdentifier(di, data));
}

std::vector<uint8_t> RequestWithWakeUp(const std::vector<uint8_t> &address, uint8_t control,
                                       const std::vector<uint8_t> &data) {
    std::vector<uint8_t> bytes = kWakeUp;
    for (uint8_t byte : Frame(address, control, data)) bytes.push_back(byte);
    return bytes;
}

void FixChecksum(std::vector<uint8_t> &frame) {
    // Needs a frame with at least its last two bytes; with 18 bytes, positions 0 to 15 are summed
    // into position 16.
    frame[frame.size() - 2] = Checksum(frame.data(), frame.size() - 2);
}

std::vector<uint8_t> WithBadChecksum(std::vector<uint8_t> frame) {
    // The cast wraps FF to 00, so the byte differs from before whatever it was.
    frame[frame.size() - 2] = static_cast<uint8_t>(frame[frame.size() - 2] + 1);
    return frame;
}

void LoadReply(PROTOCOL_PARAM &record, const std::vector<uint8_t> &bytes) {
    if (bytes.size() > sizeof record.cFrame) throw std::invalid_argument("more bytes than cFrame");
    // An empty vector may have a null data pointer, which memcpy must not get even for zero bytes.
    // Bytes of cFrame past the copied ones keep their earlier content.
    if (!bytes.empty()) std::memcpy(record.cFrame, bytes.data(), bytes.size());
    record.nFrameLen = static_cast<int32_t>(bytes.size());
}

}  // namespace dlt645test
