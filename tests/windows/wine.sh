#!/usr/bin/env bash
# Runs a Windows program of the build under Wine: CTest's emulator for the windows preset.
#   wine.sh PROGRAM.exe [ARGUMENTS...]
# The Wine prefix is the one tests/windows/run.sh made for this run; the folders in
# PELORA_WINE_DLL_DIRS (colon-separated) are where the program's DLLs are.
set -euo pipefail
: "${WINEPREFIX:?run the Windows tests with tests/windows/run.sh, which makes a Wine prefix for them}"

# Wine drops QT_* variables and passes WINE-prefixed ones on without the prefix. This Wine has
# no display: Qt's offscreen platform, with the style that its windows platform would choose.
export WINEQT_QPA_PLATFORM=offscreen
export WINEQT_QPA_FONTDIR='Z:\usr\share\fonts\truetype\dejavu'
export WINEQT_STYLE_OVERRIDE=windowsvista
# Qt's messages and test results go to the standard streams, not to the Windows debugger.
export WINEQT_FORCE_STDERR_LOGGING=1
export WINEDEBUG=-all

if [ -n "${PELORA_WINE_DLL_DIRS:-}" ]; then
    path=""
    IFS=: read -ra dirs <<<"$PELORA_WINE_DLL_DIRS"
    for dir in "${dirs[@]}"; do
        path+="Z:${dir//\//\\};"
    done
    export WINEPATH="$path${WINEPATH:-}"
fi
exec wine "$@"
