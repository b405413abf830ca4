// The floor of the benchmarks.
#include "floor.h"

#include <cstring>

#include "frames/frame.h"

namespace dlt645_bench {

// The frame must hold at least two bytes, or the unsigned size() - 2 wraps.
uint8_t CopyAndSum(const std::vector<uint8_t> &frame, uint8_t *out) {
    std::memcpy(out, frame.data(), frame.size());
    return dlt645test::Checksum(out, frame.size() - 2);
}

void RunFloor(benchmark::State &state, const std::vector<uint8_t> &frame) {
    // Bounds the frame: CopyAndSum does not check that it fits.
    uint8_t out[2048];
    for (auto _ : state) {
        benchmark::DoNotOptimize(CopyAndSum(frame, out));
        // Makes the copied bytes count as observed, so the copy is not optimised away.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * frame.size()));
}

}  // namespace dlt645_bench
