#!/usr/bin/env bash
# The dlt645(1) page, made by help2man from the tool's own help.
#   man_page.sh build HELP2MAN TOOL PAGE
#       writes PAGE: help2man reads `TOOL --help' and `TOOL --version' through
#       the view below, adds dlt645.h2m and a COMMANDS section holding
#       `TOOL COMMAND --help' of every command
#   man_page.sh view TOOL --help|--version|--commands
#       the view: the help up to its examples, the version line as it is, and
#       an include file with the COMMANDS section and the examples (help2man
#       would refill the example lines as text)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=help_commands.sh
. "$here/help_commands.sh"

usage() {
    echo "usage: $0 build HELP2MAN TOOL PAGE | view TOOL --help|--version|--commands" >&2
    exit 2
}

# One command's help in roff: the first line and the usage line, the
# positionals and options as tagged paragraphs (CLI11 puts the description of
# a long name on the next line), the footer as text, examples as they are.
# Backslashes, hyphens and leading dots are escaped.
command_roff() {
    awk -v name="$1" '
        function roff(text) {
            gsub(/\\/, "\\e", text)
            gsub(/-/, "\\-", text)
            if (text ~ /^[.\047]/) text = "\\&" text
            return text
        }
        function end_example() {
            if (mode == "example") print ".fi"
            mode = "text"
        }
        BEGIN { print ".SS \"dlt645 " roff(name) "\""; mode = "text" }
        NR == 1 { print roff($0); next }
        /^$/ { end_example(); paragraph = 1; next }
        paragraph { print ".PP"; paragraph = 0 }
        /^Usage: / { sub(/^Usage: /, ""); print ".PP\n\\fB" roff($0) "\\fR"; next }
        /^(Positionals|Options):$/ { end_example(); print roff($0); mode = "list"; next }
        /^[Ee]xamples?:$/ { end_example(); print ".PP\n" roff($0) "\n.nf"; mode = "example"; next }
        mode == "example" && /^  / { sub(/^  /, ""); print roff($0); next }
        mode == "list" && /^  [^ ]/ {
            line = substr($0, 3)
            tag = line; text = ""
            gap = match(line, /  +/)
            if (gap) { tag = substr(line, 1, gap - 1); text = substr(line, gap + RLENGTH) }
            print ".TP\n\\fB" roff(tag) "\\fR"
            if (text != "") print roff(text)
            next
        }
        mode == "list" && /^   / { sub(/^ +/, ""); print roff($0); next }
        { end_example(); sub(/^ +/, ""); print roff($0) }
        END { end_example() }'
}

view() {
    local tool=$1
    case $2 in
        --help)
            "$tool" --help | awk '/^[Ee]xamples?:$/ { examples = 1 } !examples'
            ;;
        --version)
            "$tool" --version
            ;;
        --commands)
            local listed
            listed=$(help_commands "$tool")
            if [[ -z $listed ]]; then
                echo "$0: no commands in '$tool --help'" >&2
                exit 1
            fi
            echo "[COMMANDS]"
            echo "\\fBdlt645 \\fICOMMAND\\fB \\-\\-help\\fR prints the part of a command."
            while read -r command; do
                "$tool" "$command" --help | command_roff "$command"
            done <<<"$listed"
            local examples
            examples=$("$tool" --help | awk '
                /^[Ee]xamples?:$/ { examples = 1; next }
                examples && /^  / { sub(/^  /, ""); gsub(/\\/, "\\e"); gsub(/-/, "\\-"); print }')
            if [[ -n $examples ]]; then
                printf '[EXAMPLES]\n.nf\n%s\n.fi\n' "$examples"
            fi
            ;;
        *)
            usage
            ;;
    esac
}

# help2man runs one program with --help and --version: a script in PAGE's
# work directory named dlt645 (the page's name comes from the version line).
build() {
    local help2man=$1 tool=$2 page=$3
    local work=$page.work
    rm -rf "$work"
    mkdir -p "$work"
    printf '#!/bin/sh\nexec %q %q view %q "$1"\n' "$BASH" "$here/man_page.sh" "$tool" >"$work/dlt645"
    chmod +x "$work/dlt645"
    view "$tool" --commands >"$work/commands.h2m"
    "$help2man" --no-info --section=1 --manual="User Commands" \
        --include="$here/dlt645.h2m" --include="$work/commands.h2m" \
        --output="$page" "$work/dlt645"
}

case ${1:-} in
    build) [[ $# -eq 4 ]] || usage; build "$2" "$3" "$4" ;;
    view) [[ $# -eq 3 ]] || usage; view "$2" "$3" ;;
    *) usage ;;
esac
