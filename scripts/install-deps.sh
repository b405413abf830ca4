#!/usr/bin/env bash
# Installs what building and testing dlt645 needs and is missing: with
# apt-get when run as root, otherwise it names the packages and fails.
#
# `install-deps.sh windows` does the same for the optional Windows stage (the
# mingw-w64 cross compilers, Wine for x64 and x86, the GoogleTest sources, and
# LLVM's llvm-dlltool, lld-link and clang for the MSVC import libraries and the
# MSVC-ABI host that links them);
# without root it names what is missing and exits with 77, so that the stage is
# skipped and the others still run.
#
# `install-deps.sh web` installs what the explainer page needs: emscripten,
# which compiles the codec to WebAssembly, and for its test Chromium, Node.js
# with npm for the test's driver, and a font with Chinese characters for the
# screenshots. Without root it names what is missing and fails, as for the
# build.
#
# `install-deps.sh dotnet` installs what the .NET binding's stage needs: Mono's
# C# compiler and run time and its CJK encodings (code page 936, GBK). Without
# root it names what is missing and exits with 77, so that the stage is skipped
# and the others still run.
set -euo pipefail

group=${1:-build}
case $group in
    build | windows | web | dotnet) ;;
    *) echo "usage: $0 [windows | web | dotnet]" >&2; exit 2 ;;
esac

# package  probe (a command, or a file that the package installs, or a pattern of one)
requirements=(
    "cmake        cmd:cmake"
    "ninja-build  cmd:ninja"
    "make         cmd:make"
    "gcc          cmd:gcc"
    "g++          cmd:g++"
    "clang        cmd:clang++"
    "binutils     cmd:nm"
    "libc6-dev    file:/usr/include/iconv.h"
    "libgtest-dev file:/usr/include/gtest/gtest.h"
    "libbenchmark-dev file:/usr/include/benchmark/benchmark.h"
    "libcli11-dev file:/usr/include/CLI/CLI.hpp"
    "nlohmann-json3-dev file:/usr/include/nlohmann/json.hpp"
    "libasio-dev  file:/usr/include/asio.hpp"
    "clang-14     cmd:clang-14"
    "libclang-rt-14-dev glob:/usr/lib/llvm-14/lib/clang/*/lib/linux/libclang_rt.fuzzer-*.a"
    "pkgconf      cmd:pkg-config"
    "dpkg-dev     cmd:dpkg-shlibdeps"
    "help2man     cmd:help2man"
    "man-db       cmd:man"
    "python3-setuptools pkg:python3-setuptools"
    "python3-wheel      pkg:python3-wheel"
    "python3-build      pkg:python3-build"
    "python3-pytest     pkg:python3-pytest"
    "python3-venv       pkg:python3-venv"
    "python3-pip        pkg:python3-pip"
)
if [[ $group == windows ]]; then
    requirements=(
        "g++-mingw-w64-x86-64-posix cmd:x86_64-w64-mingw32-g++-posix"
        "g++-mingw-w64-i686-posix   cmd:i686-w64-mingw32-g++-posix"
        "wine64                     pkg:wine64"
        "wine32:i386                pkg:wine32:i386"
        "googletest                 pkg:googletest"
        "llvm-14                    cmd:llvm-dlltool-14"
        "lld-14                     file:/usr/lib/llvm-14/bin/lld-link"
        "clang-14                   cmd:clang-14"
    )
elif [[ $group == web ]]; then
    requirements=(
        "emscripten cmd:emcc"
        "chromium   cmd:chromium"
        "nodejs     cmd:node"
        "npm        cmd:npm"
        "fonts-wqy-microhei file:/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
    )
elif [[ $group == dotnet ]]; then
    requirements=(
        "mono-mcs                cmd:mcs"
        "mono-runtime            cmd:mono"
        "libmono-i18n-cjk4.0-cil pkg:libmono-i18n-cjk4.0-cil"
    )
fi

missing=()
for requirement in "${requirements[@]}"; do
    read -r package probe <<<"$requirement"
    case $probe in
        cmd:*) command -v "${probe#cmd:}" >/dev/null 2>&1 || missing+=("$package") ;;
        file:*) [[ -e ${probe#file:} ]] || missing+=("$package") ;;
        glob:*) compgen -G "${probe#glob:}" >/dev/null || missing+=("$package") ;;
        pkg:*) [[ $(dpkg-query -W -f='${db:Status-Status}' "${probe#pkg:}" 2>/dev/null) == installed ]] ||
            missing+=("$package") ;;
    esac
done

# The g++ sanitizer build needs the ASan and UBSan run-time libraries.
if [[ $group == build ]] && command -v g++ >/dev/null 2>&1; then
    for runtime in libasan.so libubsan.so; do
        if [[ ! -e $(g++ -print-file-name="$runtime") ]]; then
            missing+=("libgcc-$(g++ -dumpversion | cut -d. -f1)-dev")
            break
        fi
    done
fi

if [[ ${#missing[@]} -eq 0 ]]; then
    exit 0
fi

if [[ $(id -u) -ne 0 ]] || ! command -v apt-get >/dev/null 2>&1; then
    if [[ $group == windows ]]; then
        echo "install-deps: Windows tests skipped, missing packages: ${missing[*]} (as root: dpkg --add-architecture i386 && apt-get update && apt-get install -y --no-install-recommends ${missing[*]})" >&2
        exit 77
    fi
    if [[ $group == dotnet ]]; then
        echo "install-deps: .NET tests skipped, missing packages: ${missing[*]} (as root: apt-get install -y --no-install-recommends ${missing[*]})" >&2
        exit 77
    fi
    echo "install-deps: missing packages: ${missing[*]} (install them with: apt-get install -y ${missing[*]})" >&2
    exit 1
fi

if [[ $group == windows ]]; then
    echo "install-deps: installing the Windows cross compilers and Wine with apt-get: ${missing[*]}"
    if [[ " ${missing[*]} " == *" wine32:i386 "* ]] &&
        ! dpkg --print-foreign-architectures | grep -qx i386; then
        echo "install-deps: adding the i386 architecture for wine32 (apt may then upgrade some installed libraries to match)"
        dpkg --add-architecture i386
    fi
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y --no-install-recommends "${missing[@]}"
