# 32-bit Windows (x86) with mingw-w64: cmake --preset mingw32, or
# cmake -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw32.cmake. Tests run under
# 32-bit Wine (Debian's wine32:i386).
set(CMAKE_SYSTEM_PROCESSOR i686)
set(DLT645_MINGW_TRIPLE i686-w64-mingw32)
set(DLT645_WINE_NAMES wine)
set(DLT645_WINE_ARCH win32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw_common.cmake)
