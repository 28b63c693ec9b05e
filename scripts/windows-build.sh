#!/usr/bin/env bash
# Builds the Windows programs on this machine with MinGW-w64 and the Windows Qt (the windows
# preset; cmake/windows-qt.cmake says where the Qt comes from), installing what is missing.
#   scripts/windows-build.sh          the programs, in build/windows
#   scripts/windows-build.sh --all    the programs and the tests that run under Wine
#   scripts/windows-build.sh --zip    also the zip, build/windows/pelora-mmsi-VERSION-windows-x64.zip
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh

targets=(--target PELORA_MMSI pelora-mmsi)
zip=false
for argument in "$@"; do
    case "$argument" in
        --all) targets=() ;;
        --zip) zip=true ;;
        *) echo "usage: $0 [--all] [--zip]" >&2; exit 2 ;;
    esac
done

scripts/ensure-packages.sh "${BUILD_PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}"
cmake --preset windows >/dev/null
cmake --build --preset windows "${targets[@]}"
if $zip; then
    (cd build/windows && cpack -G ZIP >/dev/null)
    echo "Zip: $(ls -t build/windows/pelora-mmsi-*-windows-x64.zip | head -n 1)"
fi
