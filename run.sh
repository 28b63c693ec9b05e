#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program with its simulated radio. With
# --fleet, the simulator's radios are plugged and unplugged by typing in this terminal instead.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
scripts/ensure-packages.sh "${BUILD_PACKAGES[@]}" "${RUN_PACKAGES[@]}"

cmake --preset default >/dev/null
if [[ "${1:-}" != --fleet ]]; then
    cmake --build --preset default --target PELORA_MMSI
    exec build/default/app/PELORA_MMSI --simulate "$@"
fi
shift
cmake --build --preset default --target PELORA_MMSI pelora-mmsi radio-sim

port_file=$(mktemp)
sim_pid=
trap '[[ -z "$sim_pid" ]] || kill "$sim_pid" 2>/dev/null || true; rm -f "$port_file"' EXIT
# The simulator reads its commands from this terminal: a job started with & would get
# /dev/null as its standard input without the explicit <&0.
build/default/sim/radio-sim --fleet <&0 >"$port_file" &
sim_pid=$!
while [[ ! -s "$port_file" ]]; do
    kill -0 "$sim_pid" 2>/dev/null || exit 1
    sleep 0.1
done
port=$(head -n 1 "$port_file")
cat <<TEXT
Simulated radios on $port, none plugged yet. Type here, then Enter:
  plug              a new blank radio
  plug 431234560    a new radio that already holds this MMSI
  unplug            the radio leaves; nothing answers on $port
The window offers $port in its port list. From another terminal:
  build/default/cli/pelora-mmsi read --port $port
TEXT
build/default/app/PELORA_MMSI --port "$port" "$@"
