#!/usr/bin/env bash
# Checks the .deb that cpack built: its control fields, and with dpkg-deb -c
# exactly the files it installs (the version in the file names is the one of
# the Version field); then unpacks it into ROOT, where run.sh can use it as an
# installed tree (ROOT/usr).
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
expected=$(sort <<LIST
./usr/bin/dlt645
./usr/include/dlt645/dlt645.h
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
echo "check_deb: $package $version $arch, Depends: $depends; $(wc -l <<<"$expected") files as expected"
