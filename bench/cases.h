// The records and frames the benchmarks run on, built once per benchmark.
#ifndef DLT645_BENCH_CASES_H
#define DLT645_BENCH_CASES_H

#include <dlt645/dlt645.h>

#include <cstdint>
#include <vector>

namespace dlt645_bench {

// A reply frame 68 A0..A5 68 C L DI0 DI1 DATA CS 16 with +0x33 and the sum;
// `data` is the item data before +0x33.
std::vector<uint8_t> ReplyFrame(uint8_t control, uint16_t id, const std::vector<uint8_t> &data);

// Copies a frame into a record's cFrame and sets nFrameLen.
void LoadReply(PROTOCOL_PARAM &record, const std::vector<uint8_t> &frame);

// The floor: the cheapest work on the same bytes, a copy of the frame and the
// sum of its checksum.
uint8_t CopyAndSum(const std::vector<uint8_t> &frame, uint8_t *out);

}  // namespace dlt645_bench

#endif  // DLT645_BENCH_CASES_H
