// Replies: a single item, a status word, the composite energy block, a
// 200-byte day-period table and a refused frame, each beside its floor.
#include <benchmark/benchmark.h>

#include <vector>

#include "alloc_counter.h"
#include "floor.h"
#include "frames/frame.h"

namespace {

using dlt645_bench::Allocations;
using dlt645test::ReadReply;

std::vector<uint8_t> Energy9010() { return ReadReply(0x9010, {0x00, 0x01, 0x12, 0x00}); }

std::vector<uint8_t> StatusC020() { return ReadReply(0xC020, {0x15}); }

std::vector<uint8_t> Composite901F() {
    return ReadReply(0x901F, {0x78, 0x56, 0x34, 0x12, 0x90, 0x78, 0x56, 0x34, 0x01, 0x34, 0x12,
                              0x78, 0x56, 0x34, 0x12, 0x05, 0x80, 0x83});
}

std::vector<uint8_t> DayPeriodsC33F() {
    std::vector<uint8_t> data;
    for (int i = 0; i < 200; ++i) {  // tariff number, minute, hour
        const int field = i % 3;
        data.push_back(static_cast<uint8_t>(field == 0 ? 0x01 + i % 4 : field == 1 ? 0x30 : 0x08));
    }
    return ReadReply(0xC33F, data);
}

std::vector<uint8_t> BadChecksum() { return dlt645test::WithBadChecksum(Energy9010()); }

void Decode(benchmark::State &state, std::vector<uint8_t> (*make)(), int expected) {
    const std::vector<uint8_t> frame = make();
    PROTOCOL_PARAM p{};
    dlt645test::LoadReply(p, frame);
    const uint64_t before = Allocations();
    for (auto _ : state) {
        // The frame lies at cFrame[0] with its exact count, so the entry
        // moves nothing and every call sees the same bytes.
        if (Protocol2Param(&p) != expected) {
            state.SkipWithError("unexpected result");
            break;
        }
        benchmark::DoNotOptimize(p.nValue);
        benchmark::ClobberMemory();
    }
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(Allocations() - before),
                                                  benchmark::Counter::kAvgIterations);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * frame.size()));
}

void DecodeFloor(benchmark::State &state, std::vector<uint8_t> (*make)(), int) {
    dlt645_bench::RunFloor(state, make());
}

}  // namespace

BENCHMARK_CAPTURE(Decode, Item9010, Energy9010, 1);
BENCHMARK_CAPTURE(DecodeFloor, Item9010, Energy9010, 1);
BENCHMARK_CAPTURE(Decode, StatusC020, StatusC020, 1);
BENCHMARK_CAPTURE(DecodeFloor, StatusC020, StatusC020, 1);
BENCHMARK_CAPTURE(Decode, Composite901F, Composite901F, 1);
BENCHMARK_CAPTURE(DecodeFloor, Composite901F, Composite901F, 1);
BENCHMARK_CAPTURE(Decode, Block200C33F, DayPeriodsC33F, 1);
BENCHMARK_CAPTURE(DecodeFloor, Block200C33F, DayPeriodsC33F, 1);
BENCHMARK_CAPTURE(Decode, BadChecksum, BadChecksum, 0);
BENCHMARK_CAPTURE(DecodeFloor, BadChecksum, BadChecksum, 0);
