#!/usr/bin/env bash
# Checks the bash completion of dlt645: the generated script parses (bash -n)
# and registers _dlt645; completing a command line in a fresh bash, as bash
# itself calls the function (COMP_WORDS, COMP_CWORD), gives the words of each
# case below; every command that `dlt645 --help` lists is offered. Then the
# same generator runs on cli11_forms.sh, whose help has the option forms that
# the tool does not all use yet, and its cases are checked the same way.
# Usage: check_completion.sh COMPLETION TOOL GENERATOR WORKDIR
set -euo pipefail
export LC_ALL=C

if [[ $# -ne 4 ]]; then
    echo "usage: $0 COMPLETION TOOL GENERATOR WORKDIR" >&2
    exit 2
fi
completion=$1
tool=$2
generator=$3
work=$4
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work"
mkdir -p "$work/files"
touch "$work/files/frames.txt" "$work/files/frames-rx.txt" "$work/files/other.txt"

failures=0
fail() {
    echo "check_completion: $*" >&2
    failures=$((failures + 1))
}

# The words offered for a command line, sorted, on one line. The line's last
# word is the one being completed; a line ending in a blank completes an empty
# word. Runs in the files directory, so that file names are those made above.
offered() {
    local script=$1 line=$2
    local -a words
    read -ra words <<<"$line"
    [[ $line != *' ' ]] || words+=('')
    (cd "$work/files" && bash --norc --noprofile -c '
        source "$1"
        shift
        COMP_WORDS=("$@")
        COMP_CWORD=$(($# - 1))
        COMP_LINE="$*"
        COMP_POINT=${#COMP_LINE}
        _dlt645 dlt645 "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
        if ((${#COMPREPLY[@]} > 0)); then printf "%s\n" "${COMPREPLY[@]}"; fi
        ' completion "$script" "${words[@]}") | sort | paste -sd' '
}

# SCRIPT, then rows "COMMAND LINE|EXPECTED WORDS" (the words sorted).
check_cases() {
    local script=$1 row line expected actual
    shift
    for row in "$@"; do
        line=${row%%|*}
        expected=${row#*|}
        actual=$(offered "$script" "$line")
        [[ $actual == "$expected" ]] || fail "'$line<TAB>' offers '$actual', expected '$expected'"
    done
}

check_script() {
    local script=$1
    bash -n "$script" || fail "bash -n $script"
    local registered
    registered=$(bash --norc --noprofile -c 'source "$1" && complete -p dlt645' - "$script")
    [[ $registered == "complete -F _dlt645 dlt645" ]] || fail "registered as '$registered'"
}

# --- The tool's own completion -------------------------------------------------

check_script "$completion"
check_cases "$completion" \
    "dlt645 de|decode" \
    "dlt645 set-|set-address set-password set-rate" \
    "dlt645 --v|--version" \
    "dlt645 read --c|--confirm-block" \
    "dlt645 read 9010 --a|--addr" \
    "dlt645 read --addr |" \
    "dlt645 decode --j|--json" \
    "dlt645 decode 68|" \
    "dlt645 explain --no|--no-color" \
    "dlt645 clear-demand --pas|--password --password-file"

# Every command of `dlt645 --help`, read here with a sed of its own.
listed=$("$tool" --help | sed -n '/^Subcommands:$/,/^$/s/^  \([^ ][^ ]*\) .*/\1/p' | sort | paste -sd' ')
[[ -n $listed ]] || fail "no commands in '$tool --help'"
check_cases "$completion" "dlt645 |$listed"

# --- The option forms of CLI11, through the same generator -----------------------

forms=$work/forms.bash
bash "$generator" "$here/cli11_forms.sh" "$forms"
check_script "$forms"
check_cases "$forms" \
    "dlt645 |decode simulate" \
    "dlt645 -|--help --version -V -h" \
    "dlt645 decode -f fr|frames-rx.txt frames.txt" \
    "dlt645 decode --input o|other.txt" \
    "dlt645 decode --json |" \
    "dlt645 simulate --capture frames.|frames.txt" \
    "dlt645 simulate --parity |even none odd" \
    "dlt645 simulate --profile s|slow" \
    "dlt645 simulate --tcp |" \
    "dlt645 simulate --baud 9|" \
    "dlt645 simulate --a|--a-very-long-option-name-that-overflows" \
    "dlt645 simulate --echo --p|--parity --profile --pty" \
    "dlt645 simulate --e|--echo"

if ((failures > 0)); then
    echo "check_completion: $failures failed" >&2
    exit 1
fi
echo "check_completion: the completion parses, registers and completes every case"
