#!/usr/bin/env bash
# Signs Windows programs and installers in place with an Authenticode code-signing certificate,
# with osslsigncode. The certificate's password comes from the environment variable
# PELORA_SIGN_PASSWORD (empty for a certificate without one), never from the command line,
# where other users of the machine could read it.
#   sign.sh CERT.pfx TIMESTAMP_URL FILE...     TIMESTAMP_URL may be "" for no time stamp
set -euo pipefail
certificate=$1
timestamp=$2
shift 2

[ -f "$certificate" ] || { echo "sign: no certificate $certificate" >&2; exit 1; }
if [ -z "${PELORA_SIGN_PASSWORD+set}" ]; then
    echo "sign: set PELORA_SIGN_PASSWORD to the password of $certificate" >&2
    exit 1
fi
# A time stamp keeps the signature valid after the certificate has expired.
timestamp_options=()
[ -z "$timestamp" ] || timestamp_options=(-ts "$timestamp")

for file in "$@"; do
    if ! printf '%s' "$PELORA_SIGN_PASSWORD" |
        osslsigncode sign -pkcs12 "$certificate" -readpass - -h sha256 \
            -n "PELORA MMSI Setup Tool" "${timestamp_options[@]}" \
            -in "$file" -out "$file.signed" >/dev/null; then
        rm -f "$file.signed"
        echo "sign: could not sign $file" >&2
        exit 1
    fi
    mv "$file.signed" "$file"
    echo "Signed $file"
done
