// The floor each benchmark is set beside: the cheapest work on the same
// bytes, a copy of the frame and the sum of its checksum.
#ifndef DLT645_BENCH_FLOOR_H
#define DLT645_BENCH_FLOOR_H

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace dlt645_bench {

// Copies the frame to out and returns the sum of all its bytes but the last
// two. Never inlined into the loop, so that instructions.py can count it as a
// call of its own, as it counts the entries.
[[gnu::noinline]] uint8_t CopyAndSum(const std::vector<uint8_t> &frame, uint8_t *out);

// Runs CopyAndSum on the frame for as long as the benchmark runs.
void RunFloor(benchmark::State &state, const std::vector<uint8_t> &frame);

}  // namespace dlt645_bench

#endif  // DLT645_BENCH_FLOOR_H
