// Frames worked out from their parts, independently of the codec: 68, the six
// address bytes lowest first, 68, the control byte C, L, the L data bytes
// each plus 0x33 (modulo 256), the sum modulo 256 of every byte from the
// first 68 to the last data byte, 16. The one builder of the tests, the
// benchmarks and the fuzz harnesses.
#ifndef DLT645_TESTS_FRAMES_FRAME_H
#define DLT645_TESTS_FRAMES_FRAME_H

#include <dlt645/dlt645.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dlt645test {

// Meter 000000000001, address bytes lowest first as on the wire.
inline const std::vector<uint8_t> kMeterOne = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00};
// The four wake-up bytes in front of a request.
inline const std::vector<uint8_t> kWakeUp = {0xFE, 0xFE, 0xFE, 0xFE};

// A data byte as sent, and back.
inline uint8_t Plus33(uint8_t value) { return static_cast<uint8_t>(value + 0x33); }
inline uint8_t Minus33(uint8_t sent) { return static_cast<uint8_t>(sent - 0x33); }

// The sum modulo 256 of size bytes.
inline uint8_t Checksum(const uint8_t *bytes, size_t size) {
    uint8_t sum = 0;
    for (size_t i = 0; i < size; ++i) sum = static_cast<uint8_t>(sum + bytes[i]);
    return sum;
}

// 68 A0..A5 68 C L DATA CS 16. The data is given as its values; L is its
// size modulo 256. An address of fewer than six bytes is completed with zero
// bytes, a longer one is cut to six.
std::vector<uint8_t> Frame(const std::vector<uint8_t> &address, uint8_t control,
                           const std::vector<uint8_t> &data);

// DI0, DI1 (the identifier lowest byte first), then the data.
std::vector<uint8_t> WithIdentifier(uint16_t di, const std::vector<uint8_t> &data);

// A meter's reply, by default from meter 000000000001.
std::vector<uint8_t> ReplyFrame(uint8_t control, const std::vector<uint8_t> &data,
                                const std::vector<uint8_t> &address = kMeterOne);
// A read reply from meter 000000000001: the identifier, then the item or
// block data.
std::vector<uint8_t> ReadReply(uint16_t di, const std::vector<uint8_t> &data,
                               uint8_t control = 0x81);

// A request as Param2Protocol leaves it in cFrame: the wake-up bytes, then
// the frame.
std::vector<uint8_t> RequestWithWakeUp(const std::vector<uint8_t> &address, uint8_t control,
                                       const std::vector<uint8_t> &data);

// The sum of positions 0 .. size-3 into position size-2.
void FixChecksum(std::vector<uint8_t> &frame);
// The same frame with its sum byte one off.
std::vector<uint8_t> WithBadChecksum(std::vector<uint8_t> frame);

// Copies the received bytes to the start of cFrame and counts them in
// nFrameLen, as a host does before Protocol2Param.
void LoadReply(PROTOCOL_PARAM &record, const std::vector<uint8_t> &bytes);

}  // namespace dlt645test

#endif  // DLT645_TESTS_FRAMES_FRAME_H
