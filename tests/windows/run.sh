#!/usr/bin/env bash
# Builds the Windows programs, their zip and their tests (the windows preset), and runs the tests
# under Wine, in a Wine prefix of their own in a temporary folder, removed afterwards.
# The radio simulator they talk to is built too, in Debian's own build (build/default).
#   tests/windows/run.sh [CTEST ARGUMENTS...]
set -euo pipefail
cd "$(dirname "$0")/../.."

source scripts/packages.sh
scripts/ensure-packages.sh "${WINE_PACKAGES[@]}"
scripts/windows-build.sh --package --all
# The Linux simulator is the radio on the other end of pelora-mmsi.exe's port.
cmake --preset default >/dev/null
cmake --build --preset default --target radio-sim
export RADIO_SIM="$PWD/build/default/sim/radio-sim"

prefix=$(mktemp -d)
export WINEPREFIX="$prefix/wine"
end_wine() {
    wineserver -k 2>/dev/null || true
    rm -rf "$prefix"
}
trap end_wine EXIT
mkdir "$WINEPREFIX"
# One Wine server for the whole run. A program that opens COM5 makes the radio's
# pseudo-terminal the server's controlling terminal, and the server answers the hang-up when
# the radio ends by dumping all its objects: that goes to a log, not into the tests' output.
wineserver --persistent 2>"$prefix/wineserver.log"
echo "Making a Wine prefix in $WINEPREFIX"
WINEDEBUG=-all wineboot -i 2>/dev/null

ctest --preset windows "$@"
