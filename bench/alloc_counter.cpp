// The C allocator is replaced in this program by counting wrappers around
// glibc's own entry points; operator new reaches them through malloc, so
// every allocation of the library and of C++ code is counted once.
#include "alloc_counter.h"

#include <atomic>
#include <cstddef>

extern "C" {
void *__libc_malloc(size_t size);
void *__libc_calloc(size_t count, size_t size);
void *__libc_realloc(void *pointer, size_t size);
void __libc_free(void *pointer);
}

namespace {
std::atomic<uint64_t> g_allocations{0};
}

namespace dlt645_bench {
uint64_t Allocations() noexcept { return g_allocations.load(std::memory_order_relaxed); }
}  // namespace dlt645_bench

extern "C" {

void *malloc(size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}

void *calloc(size_t count, size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}

void *realloc(void *pointer, size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(pointer, size);
}

void free(void *pointer) { __libc_free(pointer); }

}  // extern "C"
