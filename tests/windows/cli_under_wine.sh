#!/usr/bin/env bash
# pelora-mmsi.exe under Wine: its answers, its exit codes, and what it sends to a radio.
#   cli_under_wine.sh PROGRAM.exe VERSION
# COM5 is pointed at the pseudo-terminal of radio-sim, the Linux simulator. This Wine opens and
# writes such a port but delivers nothing that QSerialPort can read, so the radio's "#CMDOK"
# never arrives: the program sends both "#CMDSY", waits out the CP-mode time-out and ends with
# exit 3. The round trip is tested on Linux.
set -euo pipefail
program=$1
version=$2
here=$(dirname "$0")
source "$here/radio_on_com5.sh"

scratch=$(mktemp -d)
trap 'stop_radio; rm -rf "$scratch"' EXIT

failures=0
# Runs the program with the given arguments; sets status, out and err (their lines end in
# CR LF, as text does on Windows; compared without the CR).
run() {
    status=0
    "$here/wine.sh" "$program" "$@" >"$scratch/out" 2>"$scratch/err" || status=$?
    out=$(tr -d '\r' <"$scratch/out")
    err=$(tr -d '\r' <"$scratch/err")
}
# expect NAME ACTUAL EXPECTED [FILE]: compared whole; FILE is shown when they differ.
expect() {
    if [ "$2" == "$3" ]; then
        echo "PASS: $1"
        return
    fi
    printf 'FAIL: %s\n--- got\n%s\n--- expected\n%s\n' "$1" "$2" "$3" >&2
    [ -z "${4:-}" ] || { echo "--- $4" && cat "$4"; } >&2
    failures=$((failures + 1))
}

run --help
expect "--help" "exit $status: $(head -n 1 <<<"$out")" "exit 0: Usage: pelora-mmsi COMMAND [OPTIONS]"

run --version
expect "--version" "exit $status: $out" "exit 0: pelora-mmsi $version"

run frobnicate
expect "unknown command" "exit $status: $(head -n 1 <<<"$err")" "exit 1: Unknown command: frobnicate"

# No COM9 in this prefix: Windows' ERROR_FILE_NOT_FOUND (2), with Wine's text for it (Windows
# itself says "The system cannot find the file specified."), and the advice for it.
run read --port COM9
expect "missing COM9" "exit $status: $err" $'exit 2: Unable to open com port (Error: 2)\nFile not found.\n\nNo such port is present now: plug the adapter in and choose its port again (pelora-mmsi ports also lists adapters whose driver does not work).'

# The record: history makes none where there is none; a command that writes makes the SQLite
# file, with the zip's SQLite driver.
run history --record 'C:\pelora\record.sqlite'
expect "history where there is no record" "exit $status: $err" \
    $'exit 7: Record: C:\\pelora\\record.sqlite\nProblem: there is no record there yet; check the path.'
run record require --none --record 'C:\pelora\record.sqlite'
expect "a new record" "exit $status: $err" "exit 0: The record requires nothing of a Set."
run history --csv --record 'C:\pelora\record.sqlite'
# The CSV begins with UTF-8's byte-order mark, as the window's export does.
expect "history of a new record" "exit $status: $out" "exit 0: $(printf '\357\273\277')time,event,host,user,version,process,port,usb vendor id,usb product id,usb serial number,mmsi before,mmsi asked for,wc,ec,outcome,error,completed,usb chip,usb location,vessel,call sign,licence,radio model,radio serial,technician,note,id,server login,client address"

# A workshop's setting in the machine's registry names the record: --no-record, and another
# record in --record or PELORA_RECORD, are refused, naming the setting and who made it (in this
# prefix, as the installer's service on Windows, the administrators); the record it names is
# kept; without it, as before.
readonly kSettingKey='HKLM\Software\PELORA_MMSI'
wine reg add "$kSettingKey" /v Record /d 'C:\pelora\workshop.sqlite' /f >/dev/null 2>&1
refusal=$'exit 7: Record: C:\\pelora\\workshop.sqlite\nProblem: this machine\'s setting in HKEY_LOCAL_MACHINE\\SOFTWARE\\PELORA_MMSI\\Record, made by BUILTIN\\Administrators, requires this record: --no-record, and another record in --record or PELORA_RECORD, are refused.'
run history --no-record
expect "--no-record where the machine's setting names a record" "exit $status: $err" "$refusal"
run history --record 'C:\pelora\record.sqlite'
expect "another --record where the machine's setting names one" "exit $status: $err" "$refusal"
PELORA_RECORD='C:\pelora\record.sqlite' run history
expect "another PELORA_RECORD where the machine's setting names one" "exit $status: $err" "$refusal"
run record require --none
expect "the record the machine's setting names" \
    "exit $status: $err: $(ls "$WINEPREFIX/drive_c/pelora")" \
    $'exit 0: The record requires nothing of a Set.: record.sqlite\nworkshop.sqlite'
wine reg add "$kSettingKey" /v Record /d ' ' /f >/dev/null 2>&1
run history
expect "a machine's setting that names nothing" "exit $status: $err" \
    $'exit 7: Record: HKEY_LOCAL_MACHINE\\SOFTWARE\\PELORA_MMSI\\Record\nProblem: the address cannot be used.\nthis machine\'s setting names no record'
wine reg delete "$kSettingKey" /f >/dev/null 2>&1
# history has nothing to show without a record.
run history --no-record
expect "--no-record without the machine's setting" "exit $status: $err" \
    "exit 1: Nothing is recorded (--no-record)."
run record require --none --record 'C:\pelora\record.sqlite'
expect "another --record without the machine's setting" "exit $status: $err" \
    "exit 0: The record requires nothing of a Set."

# A fleet's list as a spreadsheet saves it on a Japanese Windows (code page 932), the one the
# Linux tests import: read with Windows' own converter, its vessels' names and notes come out
# as on Linux. A byte pair the code page does not have, or a character cut off at the end,
# refuses the file as on Linux.
windows_path() { local path; path=$(realpath "$1"); echo "Z:${path//\//\\}"; }
fixtures="$here/../cli/fixtures"
run orders import "$(windows_path "$fixtures/fleet_shift_jis.csv")" --record 'C:\pelora\record.sqlite'
expect "orders import of a Shift_JIS file" "exit $status: $err" "exit 0: Orders added: 3."
run orders --json --record 'C:\pelora\record.sqlite'
expect "the Shift_JIS file's vessels and notes" \
    "exit $status: $(grep -o '"note":"[^"]*"\|"vessel":"[^"]*"' <<<"$out")" \
    $'exit 0: "note":""\n"vessel":"桜丸"\n"note":"①号機"\n"vessel":"髙砂丸"\n"note":"予備～"\n"vessel":"第十八富士丸"'
{ cat "$fixtures/fleet_shift_jis.csv"; printf '\x8a'; } >"$scratch/cut_off.csv"
for broken in "$fixtures/fleet_broken_shift_jis.csv" "$scratch/cut_off.csv"; do
    file=$(windows_path "$broken")
    run orders import "$file" --record 'C:\pelora\record.sqlite'
    expect "orders import of $(basename "$broken")" "exit $status: $err" \
        "exit 10: $file:1: The file is neither UTF-8 nor Shift_JIS text."$'\n'"Nothing was imported; problems: 1."
done

start_radio_on_com5 "$scratch/radio.log"
run read --port COM5
expect "read on COM5, no answer delivered" "exit $status: $err" \
    $'exit 3: The radio on COM5 did not answer: it did not enter its programming mode.\nThe line\'s last exchanges were kept in memory for a support report.'
stop_radio
# The lines the radio received (its log shows each without its CR, with LFs dropped): exactly
# the two of CP-mode entry, after the opens at 1200 baud, at 57600 baud, and for the connection.
received=$(sed -n 's/^radio-sim [0-9:.]* RX \([^ ]*\).*/\1/p' "$scratch/radio.log")
opens=$(grep -c -- '-- port opened by the program' "$scratch/radio.log" || true)
expect "what the radio on COM5 received" "$opens opens: $received" $'3 opens: #CMDSY\n#CMDSY' \
    "$scratch/radio.log"

[ "$failures" -eq 0 ]
