#!/usr/bin/env bash
# Starts a windowed program under Wine on the offscreen platform and checks that it comes up:
# it loads the platform and the style from its folder and keeps running in its event loop,
# until this script ends it. What the window then shows is tst_windows_window's part.
#   program_starts.sh PROGRAM.exe
set -euo pipefail
program=$1
here=$(dirname "$0")
readonly kTimeoutSeconds=60

log=$(mktemp)
# Qt reports each plugin it loads.
WINEQT_DEBUG_PLUGINS=1 "$here/wine.sh" "$program" 2>"$log" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; rm -f "$log"' EXIT

loaded() { grep -q "/$1\" loaded library" "$log"; }
deadline=$((SECONDS + kTimeoutSeconds))
until loaded platforms/qoffscreen.dll && loaded styles/qwindowsvistastyle.dll; do
    if ! kill -0 "$pid" 2>/dev/null; then
        wait "$pid" && status=0 || status=$?
        echo "FAIL: $program ended (exit $status) before its window was up" >&2
        grep -v '^ ' "$log" >&2
        exit 1
    fi
    if [ "$SECONDS" -ge "$deadline" ]; then
        echo "FAIL: $program did not load its platform and style within $kTimeoutSeconds s" >&2
        grep -v '^ ' "$log" >&2
        exit 1
    fi
    sleep 0.2
done
kill -0 "$pid" 2>/dev/null || { echo "FAIL: $program ended right after starting" >&2; exit 1; }
echo "$program started, with its platform and style loaded from its folder"
