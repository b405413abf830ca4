#!/usr/bin/env bash
# The tool's exit status covers its input and output: a write error on
# standard output and a read error on standard input give status 1 and a
# message; a reader that closes the pipe ends it quietly; -f reads a file.
#
#   check_io.sh TOOL
set -uo pipefail

tool=$1
failures=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
reply="68 01 00 00 00 00 00 68 81 06 43 C3 33 34 45 33 3D 16"

check() {  # check WHAT GOT WANT
    if [[ $2 != "$3" ]]; then
        printf '%s: got [%s], expected [%s]\n' "$1" "$2" "$3"
        failures=$((failures + 1))
    fi
}

"$tool" read 9010 --addr 1 >/dev/full 2>"$work/err"
check "/dev/full status" "$?" 1
check "/dev/full stderr" "$(cat "$work/err")" "dlt645: standard output: No space left on device"

"$tool" decode <"$work" >/dev/null 2>"$work/err"
check "directory status" "$?" 1
check "directory stderr" "$(cat "$work/err")" "dlt645: standard input: Is a directory"

"$tool" decode <&- >/dev/null 2>"$work/err"
check "closed input status" "$?" 1
check "closed input stderr" "$(cat "$work/err")" "dlt645: standard input: Bad file descriptor"

# Enough lines that the output outlives the reader; SIGPIPE ignored by the
# shell that starts the tool, which restores its default action.
for _ in $(seq 1 20000); do echo "$reply"; done >"$work/replies.txt"
first=$( (trap '' PIPE; "$tool" decode -f "$work/replies.txt" 2>"$work/err") | head -n 1)
check "closed pipe first line" "$first" "# line 1"
check "closed pipe stderr" "$(cat "$work/err")" ""

printf '%s\n' "$reply" >"$work/one.txt"
"$tool" decode --input "$work/one.txt" >"$work/out" 2>"$work/err"
check "--input status" "$?" 0
check "--input first lines" "$(head -n 2 "$work/out")" "# line 1
9010 正向有功总电能 forward active energy, total: 1201.00 kWh"
"$tool" explain -f - <"$work/one.txt" >/dev/null 2>"$work/err"
check "explain -f - status" "$?" 0

"$tool" decode -f "$work/missing.txt" >/dev/null 2>"$work/err"
check "missing file status" "$?" 1
check "missing file stderr" "$(cat "$work/err")" "dlt645: $work/missing.txt: No such file or directory"

"$tool" decode -f "$work/one.txt" 68 >/dev/null 2>"$work/err"
check "file and words status" "$?" 2

# --stream reads raw bytes through the same input and output.
"$tool" decode --stream - <"$work" >/dev/null 2>"$work/err"
check "stream directory status" "$?" 1
check "stream directory stderr" "$(cat "$work/err")" "dlt645: standard input: Is a directory"
"$tool" decode --stream "$work/missing.bin" >/dev/null 2>"$work/err"
check "stream missing file status" "$?" 1
check "stream missing file stderr" "$(cat "$work/err")" "dlt645: $work/missing.bin: No such file or directory"
"$tool" decode --stream "$work/one.txt" 68 >/dev/null 2>"$work/err"
check "stream and words status" "$?" 2
"$tool" decode --stream - <"$work/one.txt" >"$work/out" 2>"$work/err"
check "stream of text status" "$?" 0
check "stream of text" "$(cat "$work/out")$(cat "$work/err")" ""

exit $((failures > 0))
