#!/usr/bin/env bash
# Renders a dlt645(1) page with man -l at 80 columns and checks it: no
# warnings from groff, the title, the name line, the tool's version in the
# footer, the sections, and a part headed "dlt645 COMMAND" for every command
# that TOOL --help lists, naming each option of that command's help.
# With HELP2MAN and GENERATOR (packaging/man_page.sh) it first writes PAGE
# from TOOL, as the build does: so the page of cli11_forms.sh is checked too.
# Usage: check_man.sh PAGE TOOL WORKDIR [HELP2MAN GENERATOR]
set -euo pipefail

if [[ $# -ne 3 && $# -ne 5 ]]; then
    echo "usage: $0 PAGE TOOL WORKDIR [HELP2MAN GENERATOR]" >&2
    exit 2
fi
page=$1
tool=$2
work=$3
rm -rf "$work"
mkdir -p "$work"
if [[ $# -eq 5 ]]; then
    bash "$5" build "$4" "$tool" "$page"
fi
rendered=$work/dlt645.1.txt

fail() {
    echo "check_man: $*" >&2
    exit 1
}

MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -l "$page" >"$rendered" 2>"$work/warnings" ||
    fail "man -l $page failed: $(cat "$work/warnings")"
[[ ! -s $work/warnings ]] || fail "groff warns: $(cat "$work/warnings")"

[[ $(head -n 1 "$rendered") == "DLT645(1)"*"User Commands"*"DLT645(1)" ]] ||
    fail "title line: $(head -n 1 "$rendered")"
grep -qx '       dlt645 - build, decode and explain DL/T 645-1997 meter frames' "$rendered" ||
    fail "no NAME line"
version=$("$tool" --version)
[[ $(tail -n 1 "$rendered") == "$version "* ]] || fail "footer without '$version': $(tail -n 1 "$rendered")"
for section in NAME SYNOPSIS DESCRIPTION OPTIONS COMMANDS EXAMPLES COPYRIGHT; do
    grep -qx "$section" "$rendered" || fail "no $section section"
done
grep -Eq 'MIT +licence' "$rendered" || fail "the COPYRIGHT section does not name the licence"

# The commands as `dlt645 --help` lists them, and each command's options, read
# here with sed and awk of their own. The part of a command runs from its
# heading to the next heading (three blanks in) or section.
commands=$("$tool" --help | sed -n '/^Subcommands:$/,/^$/s/^  \([^ ][^ ]*\) .*/\1/p')
[[ -n $commands ]] || fail "no commands in '$tool --help'"
count=0
for command in $commands; do
    part=$(awk -v heading="   dlt645 $command" '
        $0 == heading { inside = 1; next }
        inside && (/^   [^ ]/ || /^[A-Z]/) { exit }
        inside' "$rendered")
    [[ -n $part ]] || fail "no part headed 'dlt645 $command'"
    for option in $("$tool" "$command" --help |
        sed -n '/^Options:$/,/^$/s/^  \(-[^ ]*\).*/\1/p' | tr ',' ' '); do
        grep -q -- "$option" <<<"$part" || fail "the part of $command lacks $option"
    done
    count=$((count + 1))
done
echo "check_man: $count commands, each with its options, in $(wc -l <"$rendered") lines"
