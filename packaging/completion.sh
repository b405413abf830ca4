#!/usr/bin/env bash
# Writes the bash completion of dlt645 to OUTPUT: the word lists, read from
# `TOOL --help' and `TOOL COMMAND --help' (CLI11's Subcommands and Options
# blocks), then the completion function of completion.bash that uses them.
# Usage: completion.sh TOOL OUTPUT
set -euo pipefail

if [[ $# -ne 2 ]]; then
    echo "usage: $0 TOOL OUTPUT" >&2
    exit 2
fi
tool=$1
output=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=help_commands.sh
. "$here/help_commands.sh"

# "OPTION KIND [WORD...]" a line for each option of one help text. CLI11
# prints an option as "  -n,--name[ TYPE[=DEFAULT]][ REQUIRED][ Excludes: ...]"
# and the description after two blanks or on the next line; with a type the
# option takes a value. KIND is flag; file for a type naming a file, path or
# directory (CLI11's FILE, PATH and DIR checks); choices and the words for a
# set of values in braces (CLI11's IsMember, "->" maps of a transform); text
# otherwise.
help_options() {
    awk '
        /^Options:$/ { in_list = 1; next }
        in_list && /^$/ { in_list = 0 }
        in_list && /^  -/ {
            line = substr($0, 3)
            if (match(line, /  +/)) line = substr(line, 1, RSTART - 1)
            names = line
            rest = ""
            if (index(line, " ")) {
                names = substr(line, 1, index(line, " ") - 1)
                rest = substr(line, index(line, " ") + 1)
            }
            sub(/ *(Excludes:|Needs:|\(Env:).*$/, "", rest)
            kind = "flag"
            words = ""
            if (rest != "") {
                kind = "text"
                split(rest, type, /[ :=]/)
                if (rest ~ /^[A-Z]+:(FILE|PATH|DIR)/ || type[1] ~ /^(FILE|PATH|DIR)$/) kind = "file"
                if (match(rest, /\{[^}]*\}/)) {
                    kind = "choices"
                    words = substr(rest, RSTART + 1, RLENGTH - 2)
                    gsub(/->[^,]*/, "", words)
                    gsub(/,/, " ", words)
                }
            }
            count = split(names, name, ",")
            for (i = 1; i <= count; ++i) print name[i], kind, words
        }'
}

# The options of one command ('' for the options before a command).
options_of() {
    if [[ -z $1 ]]; then
        "$tool" --help
    else
        "$tool" "$1" --help
    fi | help_options
}

# TEXT in single quotes, for the generated script.
quoted() {
    local quote="'"
    printf "'%s'" "${1//$quote/$quote\\$quote$quote}"
}

# The word lists as functions, so that they stay global when bash-completion
# sources this file from inside a function.
word_lists() {
    local version listed commands command listing option kind words
    version=$("$tool" --version)
    listed=$(help_commands "$tool")
    if [[ -z $listed ]]; then
        echo "$0: no commands in '$tool --help'" >&2
        exit 1
    fi
    mapfile -t commands <<<"$listed"
    echo "# The word lists, read from the help of $version when it was built."
    echo
    echo "# The commands."
    echo "_dlt645_commands() {"
    echo "    printf '%s\\n' $(quoted "${commands[*]}")"
    echo "}"
    echo
    echo "# _dlt645_options COMMAND: the options of COMMAND ('' for those before a command)."
    echo "_dlt645_options() {"
    echo "    case \$1 in"
    for command in '' "${commands[@]}"; do
        listing=$(options_of "$command")
        words=$(cut -d' ' -f1 <<<"$listing" | paste -sd' ')
        echo "        $(quoted "$command")) printf '%s\\n' $(quoted "$words") ;;"
    done
    echo "    esac"
    echo "}"
    echo
    echo "# _dlt645_value COMMAND OPTION: what OPTION takes, nothing for a flag: text,"
    echo "# file (a file name), or choices followed by the words."
    echo "_dlt645_value() {"
    echo "    case \"\$1 \$2\" in"
    for command in '' "${commands[@]}"; do
        listing=$(options_of "$command")
        while read -r option kind words; do
            [[ -n $option && $kind != flag ]] || continue
            echo "        $(quoted "$command $option")) printf '%s\\n' $(quoted "$kind${words:+ $words}") ;;"
        done <<<"$listing"
    done
    echo "    esac"
    echo "}"
}

trap 'rm -f "$output.tmp"' EXIT
{
    echo "# bash completion for dlt645                               -*- shell-script -*-"
    echo "# Written by packaging/completion.sh from the tool's help; do not edit."
    echo
    word_lists
    echo
    cat "$here/completion.bash"
} >"$output.tmp"
mv "$output.tmp" "$output"
