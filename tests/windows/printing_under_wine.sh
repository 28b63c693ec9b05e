#!/usr/bin/env bash
# Printing from Windows: Wine's spooler reaches a throwaway cupsd through CUPS_SERVER, as the
# Linux tests' own. pelora-mmsi.exe lists its queues and prints a Set's label there, and the job
# arrives as Wine's printer driver makes it: PostScript, the text drawn as shapes (no text for
# ps2ascii) and on the driver's default paper (the queue has no PPD that offers the label's),
# so the page is drawn with Ghostscript and its QR code read.
#   printing_under_wine.sh PROGRAM.exe
set -euo pipefail
program=$1
here=$(dirname "$0")
: "${LINUX_PELORA_MMSI:?run the Windows tests with tests/windows/run.sh, which builds pelora-mmsi}"
: "${THROWAWAY_CUPS:?run the Windows tests with tests/windows/run.sh, which builds throwaway-cups}"

source "$here/check_steps.sh"
cups_pid=""
stop_cups() {
    [ -z "$cups_pid" ] || { kill "$cups_pid" 2>/dev/null; wait "$cups_pid" 2>/dev/null || true; }
}
trap 'stop_cups; rm -rf "$scratch"' EXIT

"$THROWAWAY_CUPS" >"$scratch/cups" &
cups_pid=$!
until [ "$(wc -l <"$scratch/cups")" -ge 2 ]; do
    kill -0 "$cups_pid" 2>/dev/null || { echo "throwaway-cups did not start" >&2; exit 1; }
    sleep 0.2
done
{ read -r socket; read -r jobs; } <"$scratch/cups"
export CUPS_SERVER=$socket

# A confirmed Set in a record of the test's own, from Linux, where the radio answers.
record=$scratch/record.sqlite
row=$(XDG_CONFIG_HOME=$scratch/config XDG_DATA_HOME=$scratch/data "$LINUX_PELORA_MMSI" set \
    --simulate --mmsi 431234560 --yes --record "$record" --vessel "Sakura Maru" \
    --call-sign JD2345 --json 2>/dev/null | sed -n 's/.*"row":\([0-9]*\).*/\1/p')
[ -n "$row" ] || { echo "Linux did not set and record" >&2; exit 1; }

windows() {
    status=0
    "$here/wine.sh" "$program" "$@" >"$scratch/out" 2>"$scratch/err" || status=$?
    out=$(tr -d '\r' <"$scratch/out")
    err=$(tr -d '\r' <"$scratch/err")
}

# Wine lists the scheduler's queues and its default one. (It does not pass on that "stopped"
# is paused: a job sent there would be held.)
windows printers
names=$(cut -f1 <<<"$out" | tr '\n' ' ')
default=$(grep -P '\tdefault$' <<<"$out" | cut -f1 || true)
[ "$status $names/$default" == "0 labels stopped /labels" ] &&
    echo "PASS: pelora-mmsi.exe printers lists the cupsd's queues, labels the default" ||
    fail "printers: exit $status, listed: $out $err"

windows certificate --row "$row" --label --print --record "Z:${record//\//\\}"
[ "$status: $err" == "0: Label sent to the printer \"labels\"." ] &&
    echo "PASS: the label is sent to the default printer" ||
    fail "certificate --label --print: exit $status: $err"

job=""
for _ in $(seq 150); do
    job=$(find "$jobs" -type f ! -name '*.part' | head -n 1)
    [ -n "$job" ] && break
    sleep 0.2
done
if [ -z "$job" ]; then
    fail "no job arrived in the queue labels"
else
    head -n 3 "$job" | tr -d '\r' >"$scratch/head"
    [ "$(cat "$scratch/head")" == $'%!PS-Adobe-3.0\n%%Creator: Wine PostScript Driver\n%%Title: MMSI 431234560' ] &&
        echo "PASS: the job arrives as PostScript from Wine's driver, titled by the MMSI" ||
        fail "the job does not begin as Wine's PostScript: $(cat "$scratch/head")"
    gs -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=pnggray -r150 -sOutputFile="$scratch/page.png" "$job"
    qr=$(zbarimg -q --raw "$scratch/page.png" 2>/dev/null || true)
    [ "$qr" == "MMSI:431234560;VESSEL:Sakura Maru;CALLSIGN:JD2345;ROW:$row" ] &&
        echo "PASS: the printed label's QR code holds the Set" ||
        fail "the printed label's QR code reads: $qr"
fi

[ "$failures" -eq 0 ]
