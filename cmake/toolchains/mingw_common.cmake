# Shared part of the mingw-w64 toolchain files; DLT645_MINGW_TRIPLE and
# DLT645_WINE_NAMES are set by the file that includes it.
#
# The posix thread model compilers (Debian's g++-mingw-w64-*-posix) give
# std::thread and std::mutex through winpthread, which the build links in
# statically.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${DLT645_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${DLT645_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${DLT645_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${DLT645_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Tests run under Wine, headless, in a prefix of their own inside the build
# directory, in a UTF-8 locale (Wine turns the arguments from it into the
# wide-character command line); the Mono and Gecko installers are switched
# off, so a fresh prefix is ready in seconds and never asks anything. Debian keeps the loaders in
# /usr/lib/wine when the wine wrapper package is not installed.
find_program(DLT645_WINE NAMES ${DLT645_WINE_NAMES} PATHS /usr/lib/wine)
find_program(DLT645_ENV env)
if(DLT645_WINE AND DLT645_ENV)
    set(CMAKE_CROSSCOMPILING_EMULATOR
        ${DLT645_ENV}
        WINEPREFIX=${CMAKE_BINARY_DIR}/wine
        WINEARCH=${DLT645_WINE_ARCH}
        WINEDLLOVERRIDES=mscoree,mshtml=
        WINEDEBUG=-all
        LANG=C.UTF-8
        LC_ALL=C.UTF-8
        DISPLAY=
        ${DLT645_WINE})
endif()
