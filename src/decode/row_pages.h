// A page index over a table of identifier rows: for each DI1, the rows
// [begin, end) whose range reaches into its 256 identifiers, so that a lookup
// tests those rows only, in table order, and finds the same first match as a
// walk over the whole table. The item rows and the block rows share it.
#ifndef DLT645_DECODE_ROW_PAGES_H
#define DLT645_DECODE_ROW_PAGES_H

#include <cstddef>
#include <cstdint>

namespace dlt645 {

struct RowPages {
    uint8_t begin[256];
    uint8_t end[256];
};

// Rows with `first` and `last` identifiers, both ends included.
template <typename Row, size_t N>
constexpr RowPages PagesOf(const Row (&rows)[N]) noexcept {
    static_assert(N < 256, "row indexes fit a byte");
    RowPages pages{};
    for (size_t page = 0; page < 256; ++page) {
        size_t first = N;
        size_t last = 0;
        for (size_t i = 0; i < N; ++i) {
            if (rows[i].first >> 8 <= page && page <= rows[i].last >> 8u) {
                if (first == N) first = i;
                last = i + 1;
            }
        }
        pages.begin[page] = static_cast<uint8_t>(first == N ? 0 : first);
        pages.end[page] = static_cast<uint8_t>(first == N ? 0 : last);
    }
    return pages;
}

}  // namespace dlt645

#endif  // DLT645_DECODE_ROW_PAGES_H
