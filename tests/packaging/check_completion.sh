#!/usr/bin/env bash
# The bash completion of pelora-mmsi, sourced as bash-completion sources it: what a TAB offers
# after the command's name, after a command and "--", and after --port, where it offers the
# devices that "pelora-mmsi ports" lists. pelora-mmsi is the program built; for "ports" a
# stand-in answers with two known adapters, as the build machine may have none.
# Usage: check_completion.sh COMPLETION_FILE PELORA_MMSI
set -uo pipefail
completion=$1
program=$2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
cat >"$work/bin/pelora-mmsi" <<STANDIN
#!/bin/sh
if [ "\$1" = ports ]; then
    printf '/dev/ttyUSB0\tUSB Serial Port (FT232R USB UART)\n/dev/ttyACM1\tRadio Cable\n'
else
    exec "$program" "\$@"
fi
STANDIN
chmod +x "$work/bin/pelora-mmsi"
export PATH="$work/bin:$PATH"

source /usr/share/bash-completion/bash_completion || { echo "FAIL: no bash-completion" >&2; exit 1; }
source "$completion"

# What bash offers for LINE with the cursor at its end, sorted, on one line.
offered() {
    local line=$1
    COMP_LINE=$line
    COMP_POINT=${#line}
    read -ra COMP_WORDS <<<"$line"
    [[ $line == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    local function
    function=$(complete -p pelora-mmsi | sed -n 's/.*-F \([^ ]*\) .*/\1/p')
    "$function" pelora-mmsi "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf '%s\n' "${COMPREPLY[@]}" | sort | xargs
}

failures=0
# Each case: the line typed, then words that must all be offered ("=" for exactly these).
check() {
    local line=$1 mode=$2
    shift 2
    local got
    got=$(offered "$line")
    if [ "$mode" = "=" ]; then
        [ "$got" = "$(printf '%s\n' "$@" | sort | xargs)" ] && return
    else
        local word missing=false
        for word in "$@"; do
            [[ " $got " == *" $word "* ]] || missing=true
        done
        $missing || return
    fi
    echo "FAIL: '$line<TAB>' offers [$got], expected $mode [$*]" >&2
    failures=$((failures + 1))
}

check "pelora-mmsi " = ports read set history orders printers doctor support-report --help --version --language
check "pelora-mmsi set --print" = --print-label --print-label= --print-certificate \
    --print-certificate=
check "pelora-mmsi orders " = import cancel run
check "pelora-mmsi orders run --" has --port --yes --labels-to --certificates-to --json --record
check "pelora-mmsi orders --" has --open --done --all --csv --json
check "pelora-mmsi s" = set support-report
check "pelora-mmsi set --" has --port --mmsi --yes --dry-run --allow-unallocated-mid --json \
    --simulate --simulate-mmsi --record --no-record --language
check "pelora-mmsi --language ja set --d" = --dry-run
check "pelora-mmsi history --c" = --csv
check "pelora-mmsi read --port " = /dev/ttyUSB0 /dev/ttyACM1
check "pelora-mmsi set --mmsi 431234560 --port /dev/ttyU" = /dev/ttyUSB0
check "pelora-mmsi read --language " = ja en
check "pelora-mmsi set --mmsi " =
check "pelora-mmsi frobnicate --" =

[ "$failures" -eq 0 ] || { echo "$failures case(s) failed" >&2; exit 1; }
echo "The completion offers what it should"
