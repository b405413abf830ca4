#!/usr/bin/env bash
# The Windows stage of the test command: cross-builds dlt645.dll, dlt645.exe,
# the unit tests and the hosts for x64 and x86 with mingw-w64 and runs them
# under Wine (wine64, and 32-bit Wine for x86), each in a Wine prefix inside
# its build directory: the tool's and the simulator's end-to-end cases,
# regsvr32, the MSVC-ABI host against dlt645.lib; the test windows.ZipPackage
# writes build/PRESET/dlt645-VERSION-win64.zip (win32 for x86) and checks it.
# Prints the build and test time of each target and the zips.
#
# The cross compilers and Wine come from `install-deps.sh windows`. When they
# are missing and cannot be installed (no root), the stage is skipped: the
# reason goes into the file named by STAGE_SKIP_FILE (see stage.sh) and the
# exit status is 0. The builds are the presets mingw64 and mingw32; the
# Makefile caps their parallel jobs with CMAKE_BUILD_PARALLEL_LEVEL.
# Usage: test-windows.sh
set -euo pipefail
cd "$(dirname "$0")/.."

status=0
./scripts/install-deps.sh windows || status=$?
if [[ $status -eq 77 ]]; then
    if [[ -n ${STAGE_SKIP_FILE:-} ]]; then
        echo "cross compilers or Wine missing, no root to install them" >"$STAGE_SKIP_FILE"
    fi
    echo "test-windows: skipped"
    exit 0
elif [[ $status -ne 0 ]]; then
    exit "$status"
fi

seconds() {
    printf '%dm%02ds' $(($1 / 60)) $(($1 % 60))
}

# The Linux tool, whose simulator the live link of dlt645.exe talks to (the
# release tree's, which the package stage has built already).
cmake --preset release >/dev/null
cmake --build --preset release --target dlt645_cli
host_tool=$PWD/build/release/tools/dlt645

summary=()
for target in mingw64 mingw32; do
    start=$(date +%s)
    cmake --preset "$target" -DDLT645_HOST_TOOL="$host_tool"
    cmake --build --preset "$target"
    built=$(date +%s)
    # One Wine process for the length of the tests (find.exe reading a pipe
    # that this script holds open), so that the prefix's server and Wine's
    # own services are started, and stay, with their standard streams away
    # from any test's: started by a test, they would keep its pipes open for
    # seconds after it ends, and every test would wait for them. A first
    # program run to its end waits for the prefix to be up. Closing the pipe
    # ends the keeper; the server and the services then end by themselves.
    # The write end (9) is not handed to anything started meanwhile. A new
    # prefix is made first, on its own: Wine restarts its server once it has
    # written the prefix.
    emulator=build/$target/emulated-tool/emulator
    "$emulator" cmd /c exit </dev/null >/dev/null 2>&1 || true
    fifo=$(mktemp -u)
    mkfifo "$fifo"
    "$emulator" find x <"$fifo" >/dev/null 2>&1 &
    keeper=$!
    exec 9>"$fifo"
    rm -f "$fifo"
    "$emulator" cmd /c exit </dev/null >/dev/null 2>&1 9>&- || true
    status=0
    ctest --preset "$target" 9>&- || status=$?
    exec 9>&-
    wait "$keeper" || true
    if [[ $status -ne 0 ]]; then
        exit "$status"
    fi
    tested=$(date +%s)
    summary+=("$target: build $(seconds $((built - start))), tests under Wine $(seconds $((tested - built)))")
    for zip in build/"$target"/dlt645-*-win*.zip; do
        summary+=("$target: $zip")
    done
done
for line in "${summary[@]}"; do
    echo "=== windows $line"
done
