#!/usr/bin/env bash
# The record a workshop shares on its PostgreSQL server, from Windows: pelora-mmsi.exe lists,
# over TLS with the server's certificate checked, exactly the rows that the Linux pelora-mmsi
# wrote, and refuses a server whose certificate it cannot check.
#   shared_record_under_wine.sh PROGRAM.exe
# The server is the one tests/windows/run.sh started (PELORA_TEST_SERVER and the rest).
set -euo pipefail
program=$1
here=$(dirname "$0")
: "${LINUX_PELORA_MMSI:?run the Windows tests with tests/windows/run.sh, which builds pelora-mmsi}"
: "${PELORA_TEST_SERVER:?run the Windows tests with tests/windows/run.sh, which starts a server}"
: "${PELORA_TEST_SERVER_CERTIFICATE:?}" "${PGPASSWORD:?}"
address=$PELORA_TEST_SERVER

source "$(dirname "$0")/check_steps.sh"

# Rows from Linux: a Set of a blank radio, and a read of one that holds an MMSI.
linux() { "$LINUX_PELORA_MMSI" "$@" --record "$address"; }
linux set --simulate --mmsi 431234560 --yes >/dev/null 2>&1 || fail "Linux did not set and record"
linux read --simulate --simulate-mmsi 211000001 >/dev/null 2>&1 ||
    fail "Linux did not read and record"
# Compared without CRs: CSV lines end in CR LF, and Windows' text output adds a CR of its own.
linux history --csv | tr -d '\r' >"$scratch/linux.csv"
rows=$(($(wc -l <"$scratch/linux.csv") - 1))
[ "$rows" -ge 3 ] || fail "Linux recorded $rows rows, not 3"

# The same rows from Windows, over TLS.
status=0
PGSSLMODE=verify-full PGSSLROOTCERT=$PELORA_TEST_SERVER_CERTIFICATE \
    "$here/wine.sh" "$program" history --csv --record "$address" >"$scratch/windows.csv" \
    2>"$scratch/windows.err" || status=$?
tr -d '\r' <"$scratch/windows.csv" >"$scratch/windows-lf.csv"
if [ "$status" -ne 0 ] || ! cmp -s "$scratch/linux.csv" "$scratch/windows-lf.csv"; then
    fail "pelora-mmsi.exe history over TLS (exit $status) differs from Linux's:"
    diff "$scratch/linux.csv" "$scratch/windows-lf.csv" >&2 || true
    cat "$scratch/windows.err" >&2
else
    echo "PASS: pelora-mmsi.exe lists the $rows rows Linux wrote, over TLS"
fi

# A certificate that does not vouch for the server: the record cannot be read (exit 7).
openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 \
    -keyout "$scratch/other.key" -out "$scratch/other.crt" 2>/dev/null
status=0
PGSSLMODE=verify-full PGSSLROOTCERT="Z:${scratch//\//\\}\\other.crt" \
    "$here/wine.sh" "$program" history --csv --record "$address" >/dev/null 2>&1 || status=$?
[ "$status" -eq 7 ] && echo "PASS: a server the certificate does not vouch for is refused" ||
    fail "with a certificate that does not vouch for the server: exit $status, expected 7"

[ "$failures" -eq 0 ]
