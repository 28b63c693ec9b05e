# Sourced by the Windows tests: radio-sim ($RADIO_SIM, the Linux simulator) on a
# pseudo-terminal that the Wine prefix's COM5 points at.
#   start_radio_on_com5 LOG     starts it, with its --trace log in LOG; sets radio_pid
#   stop_radio                  ends it and removes COM5
: "${RADIO_SIM:?run the Windows tests with tests/windows/run.sh, which builds radio-sim}"
: "${WINEPREFIX:?run the Windows tests with tests/windows/run.sh, which makes a Wine prefix}"
radio_pid=""
readonly kRadioStartSeconds=10

start_radio_on_com5() {
    local log=$1
    local device_file="$log.device"
    "$RADIO_SIM" --trace >"$device_file" 2>"$log" &
    radio_pid=$!
    local deadline=$((SECONDS + kRadioStartSeconds))
    until [ -s "$device_file" ]; do
        if [ "$SECONDS" -ge "$deadline" ] || ! kill -0 "$radio_pid" 2>/dev/null; then
            echo "FAIL: radio-sim printed no device" >&2
            return 1
        fi
        sleep 0.1
    done
    ln -sfn "$(head -n 1 "$device_file")" "$WINEPREFIX/dosdevices/com5"
}

stop_radio() {
    if [ -n "$radio_pid" ]; then
        kill "$radio_pid" 2>/dev/null || true
        wait "$radio_pid" 2>/dev/null || true
        radio_pid=""
    fi
    rm -f "$WINEPREFIX/dosdevices/com5"
}
