#!/usr/bin/env bash
# Makes the Windows zip and installer of a finished Windows build (the windows preset): the
# build is installed into a folder, its programs signed when a certificate is given, and that
# folder zipped and made into the MSI, which is signed too.
#   make-packages.sh BUILD_DIR OUT_DIR [--sign CERT.pfx [--timestamp URL]]
# The certificate's password comes from PELORA_SIGN_PASSWORD (sign.sh).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "$1")
out=$(realpath -m "$2")
shift 2
certificate=""
timestamp=""
while [ $# -gt 0 ]; do
    case "$1" in
        --sign) certificate=${2:?--sign needs a certificate}; shift ;;
        --timestamp) timestamp=${2:?--timestamp needs a URL}; shift ;;
        *) echo "usage: $0 BUILD_DIR OUT_DIR [--sign CERT.pfx [--timestamp URL]]" >&2; exit 2 ;;
    esac
    shift
done
[ -n "$certificate" ] || [ -z "$timestamp" ] || { echo "--timestamp goes with --sign" >&2; exit 2; }

# version, folder (the zip's top folder) and msi (the installer's file name), from CMake.
source "$build/windows-packages.env"
stage="$out/package"
rm -rf "$stage"
cmake --install "$build" --prefix "$stage/$folder" --strip >/dev/null

sign() { [ -z "$certificate" ] || "$here/sign.sh" "$certificate" "$timestamp" "$@"; }
sign "$stage/$folder/PELORA_MMSI.exe" "$stage/$folder/pelora-mmsi.exe"

rm -f "$out/$folder.zip" "$out/$msi"
(cd "$stage" && cmake -E tar cf "$out/$folder.zip" --format=zip "$folder")
"$here/make-msi.sh" "$stage/$folder" "$version" "$out/$msi"
sign "$out/$msi"
rm -rf "$stage"
echo "Zip: $out/$folder.zip"
echo "Installer: $out/$msi"
