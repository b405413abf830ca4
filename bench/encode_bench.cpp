// Request frames: a read, a single-item write and a block write, each beside
// its floor (copy the same frame and sum its checksum).
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "alloc_counter.h"
#include "cases.h"

namespace {

using dlt645_bench::Allocations;

PROTOCOL_PARAM ReadRecord() {
    PROTOCOL_PARAM p{};
    p.wDataId = 0x9010;
    std::strcpy(p.cAddress, "000000000001");
    p.byReadFlag = 1;
    return p;
}

PROTOCOL_PARAM DateWriteRecord() {
    PROTOCOL_PARAM p{};
    p.wDataId = 0xC010;
    std::strcpy(p.cAddress, "000000000001");
    std::strcpy(p.cPassword, "0012345678");
    p.nYear = 26;
    p.nMonth = 12;
    p.nDay = 22;
    p.nWeek = 2;
    return p;
}

PROTOCOL_PARAM ZoneBlockRecord() {
    PROTOCOL_PARAM p{};
    p.wDataId = 0xC32F;
    std::strcpy(p.cAddress, "000000000001");
    std::strcpy(p.cPassword, "0012345678");
    for (uint32_t zone = 0; zone < 12; ++zone) {  // month, day, table number
        p.aDWord.Add(zone + 1);
        p.aDWord.Add(1);
        p.aDWord.Add(zone % 8 + 1);
    }
    return p;
}

void Encode(benchmark::State &state, PROTOCOL_PARAM (*make)()) {
    PROTOCOL_PARAM p = make();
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

void EncodeFloor(benchmark::State &state, PROTOCOL_PARAM (*make)()) {
    PROTOCOL_PARAM p = make();
    Param2Protocol(&p);
    const std::vector<uint8_t> frame(p.cFrame + 4, p.cFrame + p.nFrameLen);
    uint8_t out[2048];
    for (auto _ : state) {
        benchmark::DoNotOptimize(dlt645_bench::CopyAndSum(frame, out));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * frame.size()));
}

}  // namespace

BENCHMARK_CAPTURE(Encode, Read9010, ReadRecord);
BENCHMARK_CAPTURE(EncodeFloor, Read9010, ReadRecord);
BENCHMARK_CAPTURE(Encode, WriteC010, DateWriteRecord);
BENCHMARK_CAPTURE(EncodeFloor, WriteC010, DateWriteRecord);
BENCHMARK_CAPTURE(Encode, BlockWriteC32F, ZoneBlockRecord);
BENCHMARK_CAPTURE(EncodeFloor, BlockWriteC32F, ZoneBlockRecord);
