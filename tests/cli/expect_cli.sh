#!/usr/bin/env bash
# Runs the dlt645 tool once and compares its exit status, standard output and
# standard error exactly with the expected ones.
#
#   expect_cli.sh TOOL STATUS STDOUT STDERR STDOUT_TAIL STDERR_TAIL STDIN -- ARG...
#
# STDOUT, STDERR, STDIN and every ARG are read with printf's %b escapes (\n,
# \\, \xHH), so a case can hold a newline or a byte that is not UTF-8. A TAIL
# is a file whose contents follow the expected text on that stream, or "-".
# STDIN is what the tool reads (empty: at once the end of input).
set -euo pipefail

if [[ $# -lt 8 || $8 != "--" ]]; then
    echo "usage: $0 TOOL STATUS STDOUT STDERR STDOUT_TAIL STDERR_TAIL STDIN -- ARG..." >&2
    exit 2
fi
tool=$1 want_status=$2 want_out=$3 want_err=$4 out_tail=$5 err_tail=$6 input=$7
shift 8

args=()
for arg in "$@"; do
    printf -v decoded '%b' "$arg"
    args+=("$decoded")
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

expect() {  # expect TEXT TAIL FILE
    printf '%b' "$1" >"$3"
    if [[ $2 != "-" ]]; then
        cat "$2" >>"$3"
    fi
}
expect "$want_out" "$out_tail" "$work/want_out"
expect "$want_err" "$err_tail" "$work/want_err"
printf '%b' "$input" >"$work/in"

status=0
"$tool" "${args[@]}" >"$work/out" 2>"$work/err" <"$work/in" || status=$?

failed=0
if [[ $status != "$want_status" ]]; then
    echo "exit status $status, expected $want_status"
    failed=1
fi
for stream in out err; do
    if ! cmp -s "$work/want_$stream" "$work/$stream"; then
        echo "std$stream differs (expected first, then received):"
        diff -u --text --label expected --label received "$work/want_$stream" "$work/$stream" || true
        failed=1
    fi
done
exit "$failed"
