#!/usr/bin/env bash
# Builds and runs the host program against an installed dlt645 tree (from
# cmake --install, or an unpacked .deb), finding it both ways: with
# find_package(dlt645 CONFIG) and with pkg-config. Only that tree is searched.
# Checks too that the tree's version agrees everywhere: dlt645.pc, the CMake
# version file, the tool's --version, the shared library's SONAME and the man
# page; and that the licence and the bash completion are there.
# Usage: run.sh PREFIX WORKDIR
set -euo pipefail

if [[ $# -ne 2 ]]; then
    echo "usage: $0 PREFIX WORKDIR" >&2
    exit 2
fi
prefix=$(cd "$1" && pwd)
work=$2
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work"
mkdir -p "$work"

fail() {
    echo "consumer: $*" >&2
    exit 1
}

pc_file=$(find "$prefix" -path '*/pkgconfig/dlt645.pc' | head -n 1)
[[ -n $pc_file ]] || fail "no pkgconfig/dlt645.pc under $prefix"
export PKG_CONFIG_LIBDIR=${pc_file%/*}
unset PKG_CONFIG_PATH
version=$(pkg-config --modversion dlt645)

tool_version=$("$prefix/bin/dlt645" --version)
[[ $tool_version == "dlt645 $version" ]] ||
    fail "dlt645 --version says '$tool_version', dlt645.pc says $version"

libdir=$(pkg-config --variable=libdir dlt645)
soname=$(readelf -d "$libdir/libdlt645.so" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
[[ $soname == "libdlt645.so.${version%%.*}" ]] || fail "SONAME $soname for version $version"

# The documents: the licence (LICENSE, or Debian's copyright file in the
# .deb), the man page (compressed in the .deb) as man renders it, and the
# bash completion.
doc=$prefix/share/doc/dlt645
[[ -f $doc/LICENSE || -f $doc/copyright ]] || fail "no LICENSE or copyright in $doc"
man_page=$(compgen -G "$prefix/share/man/man1/dlt645.1*" | head -n 1) ||
    fail "no share/man/man1/dlt645.1 under $prefix"
MANWIDTH=80 man -l "$man_page" >"$work/dlt645.1.txt" || fail "man -l $man_page failed"
[[ $(tail -n 1 "$work/dlt645.1.txt") == "dlt645 $version "* ]] ||
    fail "the man page is not that of dlt645 $version: $(tail -n 1 "$work/dlt645.1.txt")"
bash -n "$prefix/share/bash-completion/completions/dlt645" ||
    fail "no bash completion at share/bash-completion/completions/dlt645"

echo "--- find_package(dlt645 $version EXACT CONFIG)"
cmake -S "$here" -B "$work/cmake" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_USE_CMAKE_SYSTEM_PATH=OFF \
    -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF -DDLT645_EXPECTED_VERSION="$version" >/dev/null
cmake --build "$work/cmake" >/dev/null
"$work/cmake/read_energy"
"$work/cmake/read_energy_static"

echo "--- pkg-config --cflags --libs dlt645"
# shellcheck disable=SC2046  # the flags are separate words
"${CXX:-c++}" -std=c++17 -Wall -Wextra -Werror -o "$work/read_energy_pkgconfig" \
    "$here/read_energy.cpp" $(pkg-config --cflags --libs dlt645) -Wl,-rpath,"$libdir"
"$work/read_energy_pkgconfig"
