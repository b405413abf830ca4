#!/usr/bin/env bash
# The .NET binding under Mono: Dlt645_1997.dll compiled with mcs from
# bindings/dotnet/src (warnings are errors), catalog.json and the dllmap
# config beside it, the tests of bindings/dotnet/tests run against the
# release tree's libdlt645.so.0 and its tool (every frame of the frame table
# compared with `dlt645 decode --json`); the same tests with the
# AddressSanitizer build of the library and a leak check once they are done;
# then the README's example compiled and run, its output compared with the
# README's.
#
# Mono comes from `install-deps.sh dotnet`. When it is missing and cannot be
# installed (no root), the stage is skipped: the reason goes into the file
# named by STAGE_SKIP_FILE (see stage.sh) and the exit status is 0.
# Usage: test-dotnet.sh
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
release=$top/build/release
work=$top/build/dotnet
binding=$top/bindings/dotnet

fail() {
    echo "test-dotnet: $*" >&2
    exit 1
}

cd "$top"
status=0
./scripts/install-deps.sh dotnet || status=$?
if [[ $status -eq 77 ]]; then
    if [[ -n ${STAGE_SKIP_FILE:-} ]]; then
        echo "Mono's C# compiler, run time or CJK encodings missing, no root to install them" >"$STAGE_SKIP_FILE"
    fi
    echo "test-dotnet: skipped"
    exit 0
elif [[ $status -ne 0 ]]; then
    exit "$status"
fi

cmake --preset release >/dev/null
cmake --build --preset release --target dlt645 dlt645_cli dlt645_catalog_data
cmake --preset asan >/dev/null
cmake --build --preset asan --target dlt645

rm -rf "$work"
mkdir -p "$work"
mcs_flags=(-nologo -unsafe -optimize+ -warn:4 -warnaserror+)
mcs "${mcs_flags[@]}" -target:library -r:System.Numerics -out:"$work/Dlt645_1997.dll" "$binding"/src/*.cs
cp "$binding/src/Dlt645_1997.dll.config" "$work/"
cp "$release/catalog/catalog.json" "$work/"
mcs "${mcs_flags[@]}" -target:exe -r:"$work/Dlt645_1997.dll" -out:"$work/Dlt645_1997.Tests.exe" \
    "$binding"/tests/*.cs

# The library as an installed system has it: only the SONAME file is on the
# search path, which the dllmap config names.
mkdir -p "$work/lib"
cp -L "$release/libdlt645.so.0" "$work/lib/"
export LD_LIBRARY_PATH=$work/lib
export DLT645_TOOL=$release/tools/dlt645
export DLT645_FRAMES=$top/tests/frames/replies.json
unset DLT645_CATALOG
(cd "$work" && mono --debug Dlt645_1997.Tests.exe) || fail "the tests failed"

# --- The same tests with the AddressSanitizer build of the library ----------------
# Its run time preloaded into Mono; the runner frees its own record, lets the
# collector finalise the others, then runs LeakSanitizer's check: a record
# dropped without dlt645_record_clear leaves the library's array storage
# unreachable. Mono's own allocations are suppressed (they are the run time's,
# and the collector's heap, where records are referenced from, is out of
# LeakSanitizer's sight). Mono turns a null dereference in managed code into an
# exception through its own SIGSEGV handler, so ASan leaves that signal to it.
mkdir -p "$work/asan-lib"
cp -L "$top/build/asan/libdlt645.so.0" "$work/asan-lib/"
printf 'leak:mono-sgen\nleak:libmono\n' >"$work/lsan.supp"
asan_runtime=$(gcc -print-file-name=libasan.so)
[[ -f $asan_runtime ]] || fail "no libasan.so for gcc"
status=0
(cd "$work" && DLT645_LEAK_CHECK=1 LD_PRELOAD=$asan_runtime LD_LIBRARY_PATH=$work/asan-lib \
    ASAN_OPTIONS=detect_leaks=1:leak_check_at_exit=0:abort_on_error=1:handle_segv=0:allow_user_segv_handler=1 \
    LSAN_OPTIONS=suppressions=$work/lsan.supp:print_suppressions=0 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    mono --debug Dlt645_1997.Tests.exe) >"$work/asan.log" 2>&1 || status=$?
cat "$work/asan.log"
[[ $status -eq 0 ]] || fail "the tests with the AddressSanitizer library failed ($status)"
if grep -E "ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:" "$work/asan.log" >/dev/null; then
    fail "a sanitizer report in the run with the AddressSanitizer library"
fi

# --- The README's example --------------------------------------------------------
# The ```csharp block with a Main, compiled and run; its output is the
# ```text block that follows it.
python3 - "$binding/README.md" "$work/Example.cs" "$work/example.expected" <<'EXTRACT'
import re
import sys

text = open(sys.argv[1], encoding="utf-8").read()
found = re.search(r"```csharp\n(.*?static void Main.*?)```\s*\n[^`]*?```text\n(.*?)```", text, re.S)
if not found:
    raise SystemExit("test-dotnet: no ```csharp block with a Main and a ```text block after it in " + sys.argv[1])
open(sys.argv[2], "w", encoding="utf-8").write(found.group(1))
open(sys.argv[3], "w", encoding="utf-8").write(found.group(2))
EXTRACT
mcs "${mcs_flags[@]}" -target:exe -r:"$work/Dlt645_1997.dll" -out:"$work/Example.exe" "$work/Example.cs"
(cd "$work" && mono Example.exe) >"$work/example.out" || fail "the README's example failed"
if ! diff -u "$work/example.expected" "$work/example.out"; then
    fail "the README's example printed other lines than the README shows"
fi
echo "test-dotnet: the README's example prints what the README shows"
