#!/usr/bin/env bash
# The Python package as a user meets it, offline: the wheel built from the
# release tree's staged package (python3 -m build --no-isolation), its files
# checked, installed into a fresh virtual environment, the one line of the
# README run there, and pytest run on python/tests from outside the source
# tree, so that it imports what was installed; then the same tests with the
# AddressSanitizer build of the library (its run time preloaded, a leak check
# before the interpreter exits); last, `pip install --no-build-isolation
# --no-index` of the sources against an installed tree, and the module as the
# install puts it for Debian's Python.
#
# Debian's Python runs it (PYTHON, default /usr/bin/python3): python3-build,
# python3-pytest, python3-setuptools and python3-wheel are its modules; the
# virtual environments see them through --system-site-packages, for pytest
# and the build only.
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
python=${PYTHON:-/usr/bin/python3}
release=$top/build/release
asan=$top/build/asan
work=$top/build/python
sources=$top/python
expected_read="fe fe fe fe 68 01 00 00 00 00 00 68 01 02 43 c3 da 16"

fail() {
    echo "test-python: $*" >&2
    exit 1
}

cd "$top"
cmake --preset release >/dev/null
cmake --build --preset release --target dlt645_cli dlt645_python
cmake --preset asan >/dev/null
cmake --build --preset asan --target dlt645

rm -rf "$work"
mkdir -p "$work"
# A directory without a "build" in it: python -m build would import that.
cd "$work"
export PYTHONDONTWRITEBYTECODE=1
unset DLT645_LIBRARY DLT645_CATALOG

# --- The wheel ------------------------------------------------------------------

"$python" -m build --no-isolation --wheel --outdir dist "$release/python/stage" >wheel.log 2>&1 ||
    { cat wheel.log; fail "the wheel did not build"; }
wheels=(dist/*.whl)
[[ ${#wheels[@]} -eq 1 ]] || fail "expected one wheel, found: ${wheels[*]}"
wheel=${wheels[0]}
"$python" - "$wheel" <<'CHECK'
import stat
import sys
import zipfile

path = sys.argv[1]
name = path.rsplit("/", 1)[-1]
problems = []
if not name.startswith("dlt645_1997-") or not name.endswith("-py3-none-linux_x86_64.whl"):
    problems.append(f"name {name}: not dlt645_1997-VERSION-py3-none-linux_x86_64")
with zipfile.ZipFile(path) as wheel:
    entries = {entry.filename: entry for entry in wheel.infolist()}
    for needed in ("dlt645_1997/__init__.py", "dlt645_1997/py.typed",
                   "dlt645_1997/catalog.json", "dlt645_1997/libdlt645.so.0"):
        if needed not in entries:
            problems.append(f"no {needed}")
    library = entries.get("dlt645_1997/libdlt645.so.0")
    if library is not None:
        mode = library.external_attr >> 16
        if not stat.S_ISREG(mode) or library.file_size < 10000:
            problems.append(f"libdlt645.so.0 is no library file (mode {mode:o}, "
                            f"{library.file_size} bytes)")
        elif not wheel.read(library).startswith(b"\x7fELF"):
            problems.append("libdlt645.so.0 is not an ELF file")
    metadata = [entry for entry in entries if entry.endswith(".dist-info/WHEEL")]
    wheel_file = wheel.read(metadata[0]).decode() if metadata else ""
    if "Root-Is-Purelib: false" not in wheel_file or "Tag: py3-none-linux_x86_64" not in wheel_file:
        problems.append("WHEEL does not mark a platform wheel:\n" + wheel_file)
if problems:
    raise SystemExit("test-python: " + "; ".join(problems))
print(f"{name}: " + ", ".join(sorted(entries)))
CHECK

# --- Installed into a fresh virtual environment -------------------------------------

"$python" -m venv --without-pip --system-site-packages venv
venv/bin/python -m pip install --quiet --no-index --no-deps "$wheel"
got=$(venv/bin/python -c "import dlt645_1997 as d; print(d.read(0x9010, address='1').hex(' '))")
echo "read 0x9010 from the virtual environment: $got"
[[ $got == "$expected_read" ]] || fail "expected $expected_read"

export DLT645_TOOL=$release/tools/dlt645
venv/bin/python -m pytest -p no:cacheprovider -q "$sources/tests"

# --- The same tests with the AddressSanitizer build of the library ------------------
# Python does not free all of its memory at exit, so the leak check runs once
# pytest is done, before the interpreter's own shutdown: what the library
# allocated and the package did not free is then unreachable. Every Python
# allocation goes through malloc, where the check can see it.

leak_check='
import ctypes, gc, sys
import pytest
status = pytest.main(sys.argv[1:])
gc.collect()
leaks = ctypes.CDLL(None).__lsan_do_recoverable_leak_check()
print("leak check:", "leaks found" if leaks else "no leaks")
sys.exit(status or leaks)
'
asan_runtime=$(gcc -print-file-name=libasan.so)
[[ -f $asan_runtime ]] || fail "no libasan.so for gcc"
status=0
PYTHONMALLOC=malloc LD_PRELOAD=$asan_runtime DLT645_LIBRARY=$asan/libdlt645.so \
    ASAN_OPTIONS=detect_leaks=1:leak_check_at_exit=0:abort_on_error=1 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    venv/bin/python -c "$leak_check" -p no:cacheprovider -q "$sources/tests" \
    >asan.log 2>&1 || status=$?
cat asan.log
[[ $status -eq 0 ]] || fail "the tests with the AddressSanitizer library failed ($status)"
if grep -E "ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:" asan.log >/dev/null; then
    fail "a sanitizer report in the run with the AddressSanitizer library"
fi

# --- From the sources, against an installed tree -------------------------------------
# The sources copied as they are, so that the build leaves nothing in python/;
# pkg-config finds the installed tree, and with it its share/dlt645/catalog.json.

cmake --install "$release" --prefix "$work/prefix" >/dev/null
libdir=$(dirname "$(find "$work/prefix" -name libdlt645.so.0 | head -n 1)")
mkdir source
cp -r "$sources/pyproject.toml" "$sources/setup.py" "$sources/README.md" "$sources/src" source/
"$python" -m venv --without-pip --system-site-packages venv-installed
PKG_CONFIG_PATH=$libdir/pkgconfig venv-installed/bin/python -m pip install --quiet \
    --no-build-isolation --no-index ./source
got=$(LD_LIBRARY_PATH=$libdir venv-installed/bin/python -c "
import dlt645_1997 as d
assert d.LIBRARY_PATH == 'libdlt645.so.0', d.LIBRARY_PATH  # the system's, not a copy
print(d.read(0x9010, address='1').hex(' '))")
echo "read 0x9010 through the installed library: $got"
[[ $got == "$expected_read" ]] || fail "expected $expected_read"

# The module as the install puts it (the .deb: /usr/lib/python3/dist-packages,
# on the path of Debian's Python).
"$python" -c "import sys; assert '/usr/lib/python3/dist-packages' in sys.path, sys.path"
got=$(PYTHONPATH=$work/prefix/lib/python3/dist-packages LD_LIBRARY_PATH=$libdir "$python" -c "
import dlt645_1997 as d
assert d.__file__.startswith('$work/prefix/'), d.__file__
print(d.read(0x9010, address='1').hex(' '))")
echo "read 0x9010 through the installed module: $got"
[[ $got == "$expected_read" ]] || fail "expected $expected_read"
