# Sourced by the man page and completion generators: the commands that
# `dlt645 --help` lists in CLI11's "Subcommands:" block, one a line, in order.
help_commands() {
    "$1" --help | awk '
        /^Subcommands:$/ { in_list = 1; next }
        in_list && /^$/ { in_list = 0 }
        in_list && /^  [^ ]/ { print $1 }'
}
