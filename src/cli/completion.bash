# Bash completion of tessaron-cli: its commands, each command's options, the values of
# --unit, and file names where a command takes files (join scripts and checksum files
# first for join and verify). Installed as
# share/bash-completion/completions/tessaron-cli, where bash-completion loads it on the
# first Tab after the program's name.

# The options of each command, as the program accepts them.
_tessaron_cli_options() {
    local sizing='--size --count --minutes --unit --kbps'
    case $1 in
        plan) echo "$sizing --file-size --json" ;;
        split) echo "$sizing --yes --progress --quiet --checksums --part" ;;
        join) echo '--output --force --progress --quiet' ;;
        verify) echo '--progress --quiet' ;;
    esac
}

# File names; for the join scripts and checksum files that join and verify read, those
# first, and every file when the folder holds none of them.
_tessaron_cli_files() {
    if [[ $1 == join || $1 == verify ]]; then
        local pattern='@(bat|BAT)'
        [[ $1 == verify ]] && pattern='@(bat|BAT|sha256)'
        _filedir "$pattern"
        local reply
        for reply in "${COMPREPLY[@]}"; do
            [[ -d $reply ]] || return 0
        done
        COMPREPLY=()
    fi
    _filedir
}

_tessaron_cli() {
    local cur prev words cword split
    _init_completion -s || return

    if ((cword == 1)); then
        if [[ $cur == -* ]]; then
            mapfile -t COMPREPLY < <(compgen -W '--help --version' -- "$cur")
        else
            mapfile -t COMPREPLY < <(compgen -W 'plan split join verify' -- "$cur")
        fi
        return
    fi

    local command=${words[1]}
    local options
    options=$(_tessaron_cli_options "$command")
    [[ -n $options ]] || return

    # After "--" every word is a file.
    local i
    for ((i = 2; i < cword; i++)); do
        if [[ ${words[i]} == -- ]]; then
            _tessaron_cli_files "$command"
            return
        fi
    done

    case $prev in
        --unit)
            mapfile -t COMPREPLY < <(compgen -W 'bytes kb mb' -- "$cur")
            return
            ;;
        --output)
            _filedir
            return
            ;;
        --size | --count | --minutes | --kbps | --file-size | --part)
            # A number or a part's suffix: nothing to offer.
            return
            ;;
    esac
    $split && return

    if [[ $cur == -* ]]; then
        # Each option once, but --part as often as there are parts to cut again.
        local option offered=()
        for option in $options; do
            local given=false
            for ((i = 2; i < cword; i++)); do
                [[ ${words[i]} == "$option" || ${words[i]} == "$option"=* ]] && given=true
            done
            [[ $option == --part ]] && given=false
            $given || offered+=("$option")
        done
        mapfile -t COMPREPLY < <(compgen -W "${offered[*]}" -- "$cur")
        return
    fi

    _tessaron_cli_files "$command"
}
complete -F _tessaron_cli tessaron-cli
