#!/usr/bin/env bash
# Builds the Windows programs, their zip, their installer and their tests (the windows preset),
# and runs the tests under Wine, in a Wine prefix of their own in a temporary folder, removed
# afterwards. What they work with on the Linux side is built too, in Debian's own build
# (build/default): the radio simulator, the Linux pelora-mmsi and a throwaway PostgreSQL server
# that both record to.
#   tests/windows/run.sh [CTEST ARGUMENTS...]
set -euo pipefail
cd "$(dirname "$0")/../.."

source scripts/packages.sh
scripts/ensure-packages.sh "${WINE_PACKAGES[@]}" "${WINE_PRINTING_PACKAGES[@]}" postgresql openssl
scripts/windows-build.sh --package --all
# The Linux simulator is the radio on the other end of pelora-mmsi.exe's port; the Linux
# pelora-mmsi writes the shared record that pelora-mmsi.exe reads; throwaway-cups is the
# printer that Wine's spooler reaches.
cmake --preset default >/dev/null
cmake --build --preset default --target radio-sim pelora-mmsi throwaway-postgres throwaway-cups
export RADIO_SIM="$PWD/build/default/sim/radio-sim"
export LINUX_PELORA_MMSI="$PWD/build/default/cli/pelora-mmsi"
export THROWAWAY_CUPS="$PWD/build/default/tests/cli/throwaway-cups"

prefix=$(mktemp -d)
export WINEPREFIX="$prefix/wine"
server_pid=""
clean_up() {
    wineserver -k 2>/dev/null || true
    if [ -n "$server_pid" ]; then
        kill "$server_pid" 2>/dev/null || true
        wait "$server_pid" 2>/dev/null || true
    fi
    rm -rf "$prefix"
}
trap clean_up EXIT

# The record's server, which takes TLS: its address, password and certificate (as Windows
# programs name the file) go to the tests through the environment.
build/default/tests/record/throwaway-postgres >"$prefix/server" &
server_pid=$!
until [ "$(wc -l <"$prefix/server")" -ge 3 ]; do
    kill -0 "$server_pid" 2>/dev/null || { echo "throwaway-postgres did not start" >&2; exit 1; }
    sleep 0.2
done
{ read -r PELORA_TEST_SERVER; read -r PGPASSWORD; read -r certificate; } <"$prefix/server"
export PELORA_TEST_SERVER PGPASSWORD PELORA_TEST_SERVER_CERTIFICATE="Z:${certificate//\//\\}"
mkdir "$WINEPREFIX"
# One Wine server for the whole run. A program that opens COM5 makes the radio's
# pseudo-terminal the server's controlling terminal, and the server answers the hang-up when
# the radio ends by dumping all its objects: that goes to a log, not into the tests' output.
wineserver --persistent 2>"$prefix/wineserver.log"
echo "Making a Wine prefix in $WINEPREFIX"
WINEDEBUG=-all wineboot -i 2>/dev/null

ctest --preset windows "$@"
