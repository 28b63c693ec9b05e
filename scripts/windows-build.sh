#!/usr/bin/env bash
# Builds the Windows programs on this machine with MinGW-w64 and the Windows Qt (the windows
# preset; cmake/windows-qt.cmake says where the Qt comes from), installing what is missing.
#   scripts/windows-build.sh          the programs, in build/windows
#   scripts/windows-build.sh --all    the programs and the tests that run under Wine
#   scripts/windows-build.sh --package   also the zip and the installer, in build/windows:
#                                         pelora-mmsi-VERSION-windows-x64.zip and
#                                         pelora-mmsi-VERSION-x64.msi
#   ... --package --sign CERT.pfx [--timestamp URL]
#                                         with the programs and the installer signed; the
#                                         certificate's password in PELORA_SIGN_PASSWORD
set -euo pipefail

usage() {
    echo "usage: $0 [--all] [--package [--sign CERT.pfx [--timestamp URL]]]" >&2
    exit 2
}
targets=(--target PELORA_MMSI pelora-mmsi)
package=false
signing=()
while [ $# -gt 0 ]; do
    case "$1" in
        --all) targets=() ;;
        --package) package=true ;;
        --sign) [ $# -ge 2 ] || usage; signing+=(--sign "$(realpath "$2")"); shift ;;
        --timestamp) [ $# -ge 2 ] || usage; signing+=(--timestamp "$2"); shift ;;
        *) usage ;;
    esac
    shift
done
# Signing goes with packaging, and a time stamp with a certificate.
[ ${#signing[@]} -eq 0 ] || $package || usage
[[ " ${signing[*]} " != *" --timestamp "* || " ${signing[*]} " == *" --sign "* ]] || usage

cd "$(dirname "$0")/.."
source scripts/packages.sh

scripts/ensure-packages.sh "${BUILD_PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}"
if $package; then scripts/ensure-packages.sh "${WINDOWS_INSTALLER_PACKAGES[@]}"; fi
cmake --preset windows >/dev/null
cmake --build --preset windows "${targets[@]}"
if $package; then
    packaging/windows/make-packages.sh build/windows build/windows "${signing[@]}"
fi
