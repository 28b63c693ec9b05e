#!/usr/bin/env bash
# Builds the Windows programs, their zip and their tests (the windows preset), and runs the tests
# under Wine, in a Wine prefix of their own in a temporary folder, removed afterwards.
#   tests/windows/run.sh [CTEST ARGUMENTS...]
set -euo pipefail
cd "$(dirname "$0")/../.."

source scripts/packages.sh
scripts/ensure-packages.sh "${WINE_PACKAGES[@]}"
scripts/windows-build.sh --zip --all

prefix=$(mktemp -d)
export WINEPREFIX="$prefix/wine"
end_wine() {
    wineserver -k 2>/dev/null || true
    rm -rf "$prefix"
}
trap end_wine EXIT
echo "Making a Wine prefix in $WINEPREFIX"
WINEDEBUG=-all wineboot -i 2>/dev/null

ctest --preset windows "$@"
