#!/usr/bin/env bash
# Installs what building and testing dlt645 needs and is missing: with
# apt-get when run as root, otherwise it names the packages and fails.
set -euo pipefail

# package  probe (a command, or a file that the package installs)
requirements=(
    "cmake        cmd:cmake"
    "make         cmd:make"
    "gcc          cmd:gcc"
    "g++          cmd:g++"
    "clang        cmd:clang++"
    "binutils     cmd:nm"
    "libc6-dev    file:/usr/include/iconv.h"
    "libgtest-dev file:/usr/include/gtest/gtest.h"
    "libbenchmark-dev file:/usr/include/benchmark/benchmark.h"
)

missing=()
for requirement in "${requirements[@]}"; do
    read -r package probe <<<"$requirement"
    case $probe in
        cmd:*) command -v "${probe#cmd:}" >/dev/null 2>&1 || missing+=("$package") ;;
        file:*) [[ -e ${probe#file:} ]] || missing+=("$package") ;;
    esac
done

# The g++ sanitizer build needs the ASan and UBSan run-time libraries.
if command -v g++ >/dev/null 2>&1; then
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
    echo "install-deps: missing packages: ${missing[*]} (install them with: apt-get install -y ${missing[*]})" >&2
    exit 1
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y --no-install-recommends "${missing[@]}"
