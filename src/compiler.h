// What the library asks of the compiler beyond standard C++: keeping a cold
// branch of a hot loop out of line, so that the loop keeps its registers, and
// putting a short loop every frame runs into its caller.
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

#endif  // DLT645_COMPILER_H
