# The completion: before a command its options or the commands; after one,
# that command's options for a word starting with "-", and after an option that
# takes a value the value (a file name, one of its words, or nothing to offer).
# Positional words (identifiers, frames, values) get no completion.
_dlt645() {
    local cur=${COMP_WORDS[COMP_CWORD]}
    local prev=
    if ((COMP_CWORD > 0)); then
        prev=${COMP_WORDS[COMP_CWORD - 1]}
    fi
    local command= word i
    for ((i = 1; i < COMP_CWORD; ++i)); do
        word=${COMP_WORDS[i]}
        if [[ " $(_dlt645_commands) " == *" $word "* ]]; then
            command=$word
            break
        fi
    done

    COMPREPLY=()
    if [[ $prev == -* ]]; then
        local value
        value=$(_dlt645_value "$command" "$prev")
        case $value in
            file)
                compopt -o filenames 2>/dev/null || true
                mapfile -t COMPREPLY < <(compgen -f -- "$cur")
                return 0
                ;;
            choices\ *)
                mapfile -t COMPREPLY < <(compgen -W "${value#choices }" -- "$cur")
                return 0
                ;;
            text)
                return 0
                ;;
        esac
    fi

    local words
    if [[ $cur == -* ]]; then
        words=$(_dlt645_options "$command")
    elif [[ -z $command ]]; then
        words=$(_dlt645_commands)
    else
        return 0
    fi
    mapfile -t COMPREPLY < <(compgen -W "$words" -- "$cur")
    return 0
}
complete -F _dlt645 dlt645
