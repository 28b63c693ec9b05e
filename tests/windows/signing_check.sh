#!/usr/bin/env bash
# The signed Windows packages, as ./package.sh --windows --sign makes them, with a throwaway
# self-signed code-signing certificate made here: both programs in the zip, the installer and
# the window program inside it carry signatures that osslsigncode verifies against that
# certificate, a changed byte breaks them, and without the certificate's password nothing is
# made.
#   signing_check.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
make_packages="$here/../../packaging/windows/make-packages.sh"

source "$(dirname "$0")/check_steps.sh"
verified() {
    osslsigncode verify -CAfile "$scratch/signer.crt" -in "$1" >"$scratch/verify.log" 2>&1
}

readonly kPassword="throwaway password"
openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj "/CN=PELORA test signer" \
    -addext extendedKeyUsage=codeSigning -keyout "$scratch/signer.key" -out "$scratch/signer.crt" \
    2>/dev/null
openssl pkcs12 -export -inkey "$scratch/signer.key" -in "$scratch/signer.crt" \
    -passout "pass:$kPassword" -out "$scratch/signer.pfx"

# No password given: refused before anything is made.
if env -u PELORA_SIGN_PASSWORD "$make_packages" "$build" "$scratch/unsigned" \
    --sign "$scratch/signer.pfx" >/dev/null 2>&1; then
    fail "packages were made without PELORA_SIGN_PASSWORD"
fi
[ -z "$(find "$scratch/unsigned" -name '*.zip' -o -name '*.msi' 2>/dev/null)" ] ||
    fail "without the password, packages were left behind"

PELORA_SIGN_PASSWORD=$kPassword "$make_packages" "$build" "$scratch/out" \
    --sign "$scratch/signer.pfx" >/dev/null
zip=$(ls "$scratch"/out/*.zip)
(cd "$scratch" && cmake -E tar xf "$zip")
folder="$scratch/$(basename "$zip" .zip)"
# The installer's own copies of the programs too.
msiextract --directory "$scratch/msi" "$scratch"/out/*.msi >/dev/null
for file in "$folder/PELORA_MMSI.exe" "$folder/pelora-mmsi.exe" "$scratch"/out/*.msi \
    "$(find "$scratch/msi" -name PELORA_MMSI.exe)"; do
    if verified "$file"; then
        echo "PASS: $(basename "$file") is signed"
    else
        fail "$(basename "$file") has no signature that verifies:"
        cat "$scratch/verify.log" >&2
    fi
done

# One byte of the program changed, far from its signature: the signature no longer holds.
cp "$folder/pelora-mmsi.exe" "$scratch/changed.exe"
printf 'X' | dd of="$scratch/changed.exe" bs=1 seek=4096 conv=notrunc status=none
verified "$scratch/changed.exe" && fail "a changed program still verifies" ||
    echo "PASS: a changed program fails verification"

[ "$failures" -eq 0 ]
