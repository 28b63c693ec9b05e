#!/usr/bin/env bash
# Installs what is missing, builds the release and makes the Debian package of it:
# build/release/pelora-mmsi_<version>_<arch>.deb; or the zip of the Windows programs.
#   ./package.sh                   builds the package
#   ./package.sh --install-check   also installs it on this machine (apt) and starts the
#                                  installed program on a virtual display
#   ./package.sh --windows         builds the Windows programs with MinGW-w64 and makes
#                                  build/windows/pelora-mmsi-<version>-windows-x64.zip and
#                                  the installer build/windows/pelora-mmsi-<version>-x64.msi
#   ./package.sh --windows --sign CERT.pfx [--timestamp URL]
#                                  signs the programs and the installer; the certificate's
#                                  password is taken from PELORA_SIGN_PASSWORD
set -euo pipefail

install_check=false
case "${1:-}" in
    "") ;;
    --install-check) install_check=true ;;
    --windows) shift; exec "$(dirname "$0")/scripts/windows-build.sh" --package "$@" ;;
    *)
        echo "usage: $0 [--install-check | --windows [--sign CERT.pfx [--timestamp URL]]]" >&2
        exit 2
        ;;
esac
cd "$(dirname "$0")"
source scripts/packages.sh

scripts/ensure-packages.sh "${BUILD_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}"
cmake --preset release >/dev/null
cmake --build --preset release --target PELORA_MMSI pelora-mmsi radio-sim debian_documents
(cd build/release && cpack -G DEB)
deb=$(ls -t build/release/pelora-mmsi_*.deb | head -n 1)
echo "Package: $deb"

if $install_check; then
    scripts/ensure-packages.sh "${DISPLAY_PACKAGES[@]}"
    packaging/install-check.sh "$deb"
fi
