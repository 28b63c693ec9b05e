#!/usr/bin/env bash
# Starts PROGRAM --simulate on a virtual display and checks that its window opens and that the
# program is still running once it has: a missing library, Qt plugin, resource or font setup
# shows here as a program that ends, or never shows its window.
# Usage: packaging/start-check.sh PROGRAM
set -euo pipefail

if [ -z "${PELORA_START_CHECK_DISPLAY:-}" ]; then
    exec env PELORA_START_CHECK_DISPLAY=1 xvfb-run --auto-servernum "$0" "$@"
fi

program=$1
readonly kTitle="PELORA MMSI Setup Tool"
readonly kTimeoutSeconds=30

# On the display, whatever platform the caller's environment asks for (tests use offscreen).
QT_QPA_PLATFORM=xcb "$program" --simulate &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

deadline=$((SECONDS + kTimeoutSeconds))
until xdotool search --onlyvisible --name "$kTitle" >/dev/null 2>&1; do
    if ! kill -0 "$pid" 2>/dev/null; then
        status=0
        wait "$pid" || status=$?
        echo "FAIL: $program ended with status $status before its window showed" >&2
        exit 1
    fi
    if [ "$SECONDS" -ge "$deadline" ]; then
        echo "FAIL: no window \"$kTitle\" within $kTimeoutSeconds s" >&2
        exit 1
    fi
    sleep 0.2
done

if ! kill -0 "$pid" 2>/dev/null; then
    echo "FAIL: $program ended after showing its window" >&2
    exit 1
fi
echo "OK: $program shows its window"
