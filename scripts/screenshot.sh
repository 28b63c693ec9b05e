#!/usr/bin/env bash
# Takes the README's screenshots on a virtual display, as an operator would get there: starts
# the program with its simulated radio, picks the radio in the port list, connects and types an
# MMSI (docs/screenshot.png), then presses Set for the first question
# (docs/screenshot-confirm.png) and answers No, so nothing is written. Retake them after every
# visual change.
#   scripts/screenshot.sh            builds with the default preset, then takes them
#   scripts/screenshot.sh PROGRAM    takes them of an already built PELORA_MMSI
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${PELORA_SCREENSHOT_DISPLAY:-}" ]; then
    source scripts/packages.sh
    scripts/ensure-packages.sh "${BUILD_PACKAGES[@]}" "${RUN_PACKAGES[@]}" "${DOC_PACKAGES[@]}"
    program=${1:-}
    if [ -z "$program" ]; then
        cmake --preset default >/dev/null
        cmake --build --preset default --target PELORA_MMSI
        program=build/default/app/PELORA_MMSI
    fi
    exec env PELORA_SCREENSHOT_DISPLAY=1 xvfb-run --auto-servernum \
        --server-args="-screen 0 1024x768x24" "$0" "$(realpath "$program")"
fi

program=$1
readonly kTimeoutSeconds=30
readonly kExampleMmsi=431234560

# Where the controls are in the window (their fixed geometry, group box offset included),
# below the menu bar.
readonly kMenuBar=20
readonly kPortList=(169 $((207 + kMenuBar)))
readonly kConnect=(340 $((207 + kMenuBar)))
readonly kMmsiBox=(160 $((91 + kMenuBar)))
readonly kSet=(323 $((90 + kMenuBar)))

fail() {
    echo "screenshot: $*" >&2
    exit 1
}
# Runs "$@" until it succeeds, for at most kTimeoutSeconds.
poll() {
    local what=$1
    shift
    local deadline=$((SECONDS + kTimeoutSeconds))
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || fail "no $what within $kTimeoutSeconds s"
        sleep 0.2
    done
}
window_named() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1; }
has_window() { [ -n "$(window_named "$1")" ]; }
click_at() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
pixel_at() { import -window "$window" -crop "1x1+$1+$2" txt:- | grep -o '#[0-9A-F]\{6\}'; }
# The open list is a second window of the program's.
port_list_open() { [ "$(xdotool search --onlyvisible --class '^PELORA_MMSI$' | wc -l)" -ge 2 ]; }
# Clicks the list open; a click that comes before the window takes input is repeated.
open_port_list() { port_list_open || { click_at "${kPortList[@]}" && sleep 0.5 && port_list_open; }; }
no_window() { ! has_window "$1"; }
# Presses Set until it shows a warning: a press while a command runs is ignored, as the window
# runs one command at a time.
open_set_warning() { has_window "^Warning$" || { click_at "${kSet[@]}" && sleep 0.5 && has_window "^Warning$"; }; }
# An enabled box is white inside; it turns so once the radio's blank MMSI field has been read.
mmsi_box_enabled() { [ "$(pixel_at "$((kMmsiBox[0] + 60))" "${kMmsiBox[1]}")" = "#FFFFFF" ]; }

export QT_QPA_PLATFORM=xcb
# A record of its own, so that the pictures never show a same-MMSI question.
"$program" --simulate --record "$(mktemp -d)/record.sqlite" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

poll "window" has_window "PELORA MMSI Setup Tool"
window=$(window_named "PELORA MMSI Setup Tool")

poll "open port list" open_port_list
xdotool type --delay 50 "Radio Simulator"
xdotool key Return
click_at "${kConnect[@]}"
poll "connection to the simulated radio" mmsi_box_enabled
# The connect's second read-back may still run and would clear what is typed now. Set on the
# empty box answers, with its warning about the length, only once it is over.
poll "end of the connect" open_set_warning
xdotool key Escape
poll "warning to close" no_window "^Warning$"

click_at "${kMmsiBox[@]}"
xdotool type --delay 20 "$kExampleMmsi"
xdotool mousemove 1000 700
import -window "$window" docs/screenshot.png

poll "first confirmation" open_set_warning
xdotool mousemove 1000 700
import -window "$(window_named "^Warning$")" docs/screenshot-confirm.png
xdotool key Escape

echo "Saved docs/screenshot.png and docs/screenshot-confirm.png"
