# 64-bit Windows (x64) with mingw-w64: cmake --preset mingw64, or
# cmake -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw64.cmake. Tests run under wine64.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(DLT645_MINGW_TRIPLE x86_64-w64-mingw32)
set(DLT645_WINE_NAMES wine64)
set(DLT645_WINE_ARCH win64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw_common.cmake)
