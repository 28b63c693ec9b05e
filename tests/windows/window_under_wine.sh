#!/usr/bin/env bash
# Runs the window test program under Wine with COM5 pointed at radio-sim's pseudo-terminal.
#   window_under_wine.sh TEST_PROGRAM.exe
set -euo pipefail
here=$(dirname "$0")
source "$here/radio_on_com5.sh"

log=$(mktemp)
trap 'stop_radio; rm -f "$log" "$log.device"' EXIT
start_radio_on_com5 "$log"
# The window test reads the radio's trace through Wine's drive for the root folder.
PELORA_TEST_RADIO_TRACE="Z:$log" PELORA_TEST_PORT=COM5 "$here/wine.sh" "$1"
