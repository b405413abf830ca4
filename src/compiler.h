// What the library asks of the compiler beyond standard C++: keeping a cold
// branch of a hot loop out of line, so that the loop keeps its registers,
// putting a short loop every frame runs into its caller, and the byte order of
// the host's words.
#ifndef DLT645_COMPILER_H
#define DLT645_COMPILER_H

#if defined(__GNUC__) || defined(__clang__)
#define DLT645_NOINLINE __attribute__((noinline))
#define DLT645_ALWAYS_INLINE __attribute__((always_inline)) inline
#elif defined(_MSC_VER)
#define DLT645_NOINLINE __declspec(noinline)
#define DLT645_ALWAYS_INLINE __forceinline
#else
#define DLT645_NOINLINE
#define DLT645_ALWAYS_INLINE inline
#endif

// 1 on a host that keeps the highest byte of a word first; the usual hosts
// (and every Windows target) keep the lowest first.
#if defined(__BYTE_ORDER__) && defined(__ORDER_BIG_ENDIAN__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
#define DLT645_BIG_ENDIAN 1
#else
#define DLT645_BIG_ENDIAN 0
#endif

#endif  // DLT645_COMPILER_H
