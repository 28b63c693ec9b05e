#!/usr/bin/env bash
# Installs the Debian package on this machine with apt, as a technician would, and starts the
# installed program on a virtual display. This changes the machine, so it is not part of
# ./test.sh; ./package.sh --install-check runs it. `apt-get remove pelora-mmsi` undoes it.
# Usage: packaging/install-check.sh PACKAGE.deb
set -euo pipefail
deb=$(realpath "$1")
cd "$(dirname "$0")"

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q "$deb"

for file in /usr/bin/PELORA_MMSI /usr/bin/radio-sim; do
    [ -x "$file" ] || { echo "FAIL: $file is not installed" >&2; exit 1; }
done
./start-check.sh /usr/bin/PELORA_MMSI
