#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program with its simulated radio.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
scripts/ensure-packages.sh "${BUILD_PACKAGES[@]}" "${RUN_PACKAGES[@]}"

cmake --preset default >/dev/null
cmake --build --preset default --target PELORA_MMSI
exec build/default/app/PELORA_MMSI --simulate "$@"
