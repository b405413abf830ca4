#!/usr/bin/env bash
# Checks the .deb that cpack built: its control fields, and with dpkg-deb -c
# exactly the files it installs (the version in the file names is the one of
# the Version field); then unpacks it into ROOT, where run.sh can use it as an
# installed tree (ROOT/usr), and checks the documents: the copyright file in
# the machine-readable form with the text of LICENSE, the compressed man page
# and changelog, the bash completion, and the explainer page: one HTML file
# with its WebAssembly inlined and no address of anything outside it; and that
# Debian's Python imports the package's module dlt645_1997.
# Usage: check_deb.sh PACKAGE.deb ROOT
set -euo pipefail

if [[ $# -ne 2 ]]; then
    echo "usage: $0 PACKAGE.deb ROOT" >&2
    exit 2
fi
deb=$1
root=$2

fail() {
    echo "check_deb: $*" >&2
    exit 1
}

[[ -f $deb ]] || fail "no package $deb"
package=$(dpkg-deb -f "$deb" Package)
version=$(dpkg-deb -f "$deb" Version)
arch=$(dpkg-deb -f "$deb" Architecture)
depends=$(dpkg-deb -f "$deb" Depends)
[[ $package == dlt645 ]] || fail "Package: $package"
[[ $arch == "$(dpkg --print-architecture)" ]] || fail "Architecture: $arch"
[[ ${deb##*/} == "dlt645_${version}_${arch}.deb" ]] || fail "file name ${deb##*/} for $version $arch"
for needed in libc6 libstdc++6; do
    [[ ", $depends," == *", $needed "* ]] || fail "Depends lacks $needed: $depends"
done

lib=./usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)
here=$(cd "$(dirname "$0")" && pwd)
# The Python module: every file of python/src/dlt645_1997 and the catalogue.
python_module=./usr/lib/python3/dist-packages/dlt645_1997
python_files=$(cd "$here/../../python/src/dlt645_1997" &&
    for file in *.py py.typed catalog.json; do echo "$python_module/$file"; done)
expected=$(sort <<LIST
$python_files
./usr/share/dlt645/catalog.json
./usr/bin/dlt645
./usr/include/dlt645/dlt645.h
./usr/share/bash-completion/completions/dlt645
./usr/share/doc/dlt645/changelog.gz
./usr/share/dlt645/dlt645-explain.html
./usr/share/doc/dlt645/copyright
./usr/share/man/man1/dlt645.1.gz
$lib/cmake/dlt645/dlt645Config.cmake
$lib/cmake/dlt645/dlt645ConfigVersion.cmake
$lib/cmake/dlt645/dlt645Targets-release.cmake
$lib/cmake/dlt645/dlt645Targets.cmake
$lib/libdlt645.a
$lib/libdlt645.so -> libdlt645.so.${version%%.*}
$lib/libdlt645.so.${version%%.*} -> libdlt645.so.$version
$lib/libdlt645.so.$version
$lib/pkgconfig/dlt645.pc
LIST
)
# Lines read "MODE OWNER SIZE DATE TIME PATH[ -> TARGET]"; directories left out.
listing=$(dpkg-deb -c "$deb")
actual=$(awk '$1 !~ /^d/ { path = $6; for (i = 7; i <= NF; ++i) path = path " " $i; print path }' \
    <<<"$listing" | sort)
if [[ $actual != "$expected" ]]; then
    echo "check_deb: the files of $deb differ (< expected, > packaged):" >&2
    diff <(echo "$expected") <(echo "$actual") >&2 || true
    exit 1
fi
grep -Eq '^-rwxr-xr-x .* \./usr/bin/dlt645$' <<<"$listing" || fail "./usr/bin/dlt645 is not executable"

rm -rf "$root"
dpkg-deb -x "$deb" "$root"

# The copyright file: the header of the format, then the licence paragraph,
# whose lines less their one blank (and " ." as an empty line) are LICENSE
# from "Permission" on.
copyright=$root/usr/share/doc/dlt645/copyright
[[ $(head -n 1 "$copyright") == "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ]] ||
    fail "copyright: not in the machine-readable form: $(head -n 1 "$copyright")"
grep -qx 'Files: \*' "$copyright" || fail "copyright: no Files: * paragraph"
licence=$(awk '/^License: Expat$/ { ++seen; next } seen == 2' "$copyright" |
    sed -e 's/^ \.$//' -e 's/^ //')
[[ $licence == "$(sed -n '/^Permission is hereby granted/,$p' "$here/../../LICENSE")" ]] ||
    fail "copyright: the licence text differs from LICENSE"
for compressed in usr/share/doc/dlt645/changelog.gz usr/share/man/man1/dlt645.1.gz; do
    gzip -t "$root/$compressed" || fail "$compressed is not gzip"
done
zcat "$root/usr/share/doc/dlt645/changelog.gz" | grep "^## \[$version\] - " >/dev/null ||
    fail "changelog.gz has no section for $version"
zcat "$root/usr/share/man/man1/dlt645.1.gz" | grep "^\.TH DLT645 \"1\" .* \"dlt645 $version\"" >/dev/null ||
    fail "dlt645.1.gz is not the page of dlt645 $version"
bash -n "$root/usr/share/bash-completion/completions/dlt645" || fail "the bash completion does not parse"
page=$root/usr/share/dlt645/dlt645-explain.html
grep -q '^<!doctype html>' "$page" || fail "dlt645-explain.html is not an HTML page"
grep -q 'data:application/octet-stream;base64,' "$page" || fail "dlt645-explain.html holds no WebAssembly"
outside=$(grep -Eo '(src|href)="[^"]*"' "$page" | grep -v '="data:' || true)
[[ -z $outside ]] || fail "dlt645-explain.html loads from outside: $outside"
# Debian's Python imports the module from the package's tree, over the
# package's library.
read_9010=$(PYTHONPATH=$root/usr/lib/python3/dist-packages PYTHONDONTWRITEBYTECODE=1 \
    DLT645_LIBRARY=$root/${lib#./}/libdlt645.so.${version%%.*} /usr/bin/python3 -c \
    "import dlt645_1997 as d; print(d.read(0x9010, address='1').hex(' '))") ||
    fail "Debian's python3 does not import dlt645_1997 from the package"
[[ $read_9010 == "fe fe fe fe 68 01 00 00 00 00 00 68 01 02 43 c3 da 16" ]] ||
    fail "dlt645_1997 from the package reads 9010 as $read_9010"
echo "check_deb: $package $version $arch, Depends: $depends; $(wc -l <<<"$expected") files as expected"
