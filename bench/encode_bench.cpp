// Request frames: a read, a single-item write and a block write, each beside
// its floor (copy the same frame and sum its checksum).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "alloc_counter.h"
#include "floor.h"
#include "frames/request.h"

namespace {

using dlt645_bench::Allocations;
using dlt645test::Request;

// The rows of the request tests: a read from meter 000000000001, and writes
// to meter 1 with the password 12345678.
Request ReadEnergy() { return dlt645test::Read(0x9010); }

Request WriteDate() { return dlt645test::Write(0xC010).Date(26, 12, 22).Week(2); }

Request WriteZones() {
    std::vector<uint32_t> zones;
    for (uint32_t zone = 0; zone < 12; ++zone) {  // month, day, table number
        zones.push_back(zone + 1);
        zones.push_back(1);
        zones.push_back(zone % 8 + 1);
    }
    return dlt645test::Write(0xC32F).Dwords(zones);
}

void Encode(benchmark::State &state, Request (*make)()) {
    PROTOCOL_PARAM p{};
    make().FillInto(p);
    const uint64_t before = Allocations();
    for (auto _ : state) {
        if (Param2Protocol(&p) != 1) {
            state.SkipWithError("request refused");
            break;
        }
        benchmark::DoNotOptimize(p.cFrame[p.nFrameLen - 1]);
        benchmark::ClobberMemory();
    }
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(Allocations() - before),
                                                  benchmark::Counter::kAvgIterations);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * p.nFrameLen);
}

void EncodeFloor(benchmark::State &state, Request (*make)()) {
    PROTOCOL_PARAM p{};
    make().FillInto(p);
    Param2Protocol(&p);
    dlt645_bench::RunFloor(state, std::vector<uint8_t>(p.cFrame + 4, p.cFrame + p.nFrameLen));
}

}  // namespace

BENCHMARK_CAPTURE(Encode, Read9010, ReadEnergy);
BENCHMARK_CAPTURE(EncodeFloor, Read9010, ReadEnergy);
BENCHMARK_CAPTURE(Encode, WriteC010, WriteDate);
BENCHMARK_CAPTURE(EncodeFloor, WriteC010, WriteDate);
BENCHMARK_CAPTURE(Encode, BlockWriteC32F, WriteZones);
BENCHMARK_CAPTURE(EncodeFloor, BlockWriteC32F, WriteZones);
