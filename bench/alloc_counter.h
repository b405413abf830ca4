// Counts the heap allocations of the process, so a benchmark can report how
// many its calls made (the encode and decode paths make none of their own).
#ifndef DLT645_BENCH_ALLOC_COUNTER_H
#define DLT645_BENCH_ALLOC_COUNTER_H

#include <cstdint>

namespace dlt645_bench {

uint64_t Allocations() noexcept;

}  // namespace dlt645_bench

#endif  // DLT645_BENCH_ALLOC_COUNTER_H
