# bash completion for pelora-mmsi                                  -*- shell-script -*-
# The commands; each command's options, as its own --help lists them; and for --port the serial
# ports present now, as "pelora-mmsi ports" lists them (device, TAB, label).

_pelora_mmsi() {
    local cur prev words cword
    _init_completion || return

    # The command is the first word that is neither an option nor --language's value.
    local command="" i
    for ((i = 1; i < cword; i++)); do
        case ${words[i]} in
            --language) ((i++)) ;;
            -*) ;;
            *) command=${words[i]}; break ;;
        esac
    done

    case $prev in
        --port)
            local ports
            ports=$("$1" ports 2>/dev/null | cut -f 1)
            local IFS=$'\n'
            COMPREPLY=($(compgen -W "$ports" -- "$cur"))
            return ;;
        --record | --trace | --out)
            _filedir
            return ;;
        --labels-to | --certificates-to)
            _filedir -d
            return ;;
        --language)
            COMPREPLY=($(compgen -W "ja en" -- "$cur"))
            return ;;
        --mmsi | --simulate-mmsi | --since)
            return ;;
    esac

    # orders has commands of its own: import, cancel and run.
    local subcommand=""
    if [[ $command == orders ]]; then
        for ((i++; i < cword; i++)); do
            case ${words[i]} in
                -*) ;;
                *) subcommand=${words[i]}; break ;;
            esac
        done
    fi

    local commands="ports read set history orders printers doctor support-report"
    if [[ -z $command ]]; then
        COMPREPLY=($(compgen -W "$commands --help --version --language" -- "$cur"))
    elif [[ $command == orders && -z $subcommand && $cur != -* ]]; then
        COMPREPLY=($(compgen -W "import cancel run" -- "$cur"))
    elif [[ $command == orders && $subcommand == import && $cur != -* ]]; then
        _filedir csv
    elif [[ $cur == -* && " $commands " == *" $command "* ]]; then
        COMPREPLY=($(compgen -W '$(_parse_help "$1" "$command $subcommand --help")' -- "$cur"))
    fi
} &&
    complete -F _pelora_mmsi pelora-mmsi

# ex: filetype=sh
