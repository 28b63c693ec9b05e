#!/usr/bin/env bash
# Checks the Windows zip, so that a missing DLL is caught here and not on a customer's machine:
# it holds one folder with the programs, the plugins they load, the read-me and the licences,
# and every DLL that a program or DLL in it imports is either in the folder, exporting each
# function imported from it (a runtime of the wrong MinGW-w64 variant lacks some), or part of
# Windows.
#   check_zip.sh ZIP OBJDUMP
set -euo pipefail
zip=$(realpath "$1")
objdump=$2

# Loaded at run time rather than imported (pelora-mmsi's certificate module too), so the import
# check cannot find them missing; the PostgreSQL driver brings libpq and OpenSSL into that
# check. Then the licences of all of it.
readonly kRequired=(PELORA_MMSI.exe pelora-mmsi.exe pelora-mmsi-certificates.dll
    platforms/qwindows.dll styles/qwindowsvistastyle.dll
    sqldrivers/qsqlite.dll sqldrivers/qsqlpsql.dll README.txt
    licenses/{Qt-base-copyright,Qt-serialport-copyright,LGPL-3,GPL-3}.txt
    licenses/{MinGW-w64-GCC-runtime-copyright,MinGW-w64-winpthreads-copyright}.txt
    licenses/{PostgreSQL-COPYRIGHT,OpenSSL-LICENSE,libqrencode-COPYING,SQLite}.txt)
# DLLs that every 64-bit Windows 10 and 11 has; the API sets, api-ms-win-*, are part of it too.
readonly kWindowsDlls=(advapi32 authz cfgmgr32 comdlg32 d3d9 d3d11 dwmapi dwrite dxgi gdi32 imm32
    kernel32 mpr msvcrt netapi32 ole32 oleaut32 secur32 setupapi shcore shell32 shlwapi user32 userenv
    uxtheme version winmm ws2_32 wtsapi32)
# The print spooler's client, which Qt Print Support imports, is a .drv.
readonly kWindowsDrivers=(winspool.drv)

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

[ -f "$zip" ] || { echo "FAIL: no $zip; make it with ./package.sh --windows" >&2; exit 1; }
folder=$(basename "$zip" .zip)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

cmake -E tar tf "$zip" >"$scratch/listing"
while read -r stray; do
    fail "$stray is outside the folder $folder/"
done < <(grep -v "^$folder/" "$scratch/listing")
for file in "${kRequired[@]}"; do
    grep -qx "$folder/$file" "$scratch/listing" || fail "$file is not in the zip"
done

(cd "$scratch" && cmake -E tar xf "$zip")
cd "$scratch/$folder"

# The DLLs a program finds beside it, by lower-case name.
declare -A shipped
for dll in *.dll; do
    shipped[${dll,,}]=$dll
done

# objdump -p of each program and DLL, once: its format, imports and exports.
declare -A dump
count=0
while IFS= read -r -d '' binary; do
    binary=${binary#./}
    count=$((count + 1))
    dump[$binary]="$scratch/dump-$count"
    "$objdump" -p "$binary" >"${dump[$binary]}"
done < <(find . \( -iname '*.exe' -o -iname '*.dll' \) -print0)

# "DLL" for each DLL that $1 imports, and "DLL function" for each function imported by name.
imports_of() {
    awk '/^\tDLL Name: /{dll=tolower($3); print dll; next}
        dll && /^\t[0-9a-f]+\t/ && $3 != "" {print dll, $3; next}
        /^$/ {dll=""}' "${dump[$1]}" | sort -u
}
# The names of the functions that $1 exports.
exports_of() {
    awk '/^\[Ordinal\/Name Pointer\] Table/{inside=1; next}
        inside && /^\t\[/ {sub(/^\t\[ *[0-9]+\] /, ""); print; next}
        {inside=0}' "${dump[$1]}" | sort -u
}

declare -A windows
for dll in "${kWindowsDlls[@]}"; do
    windows[$dll.dll]=1
done
for driver in "${kWindowsDrivers[@]}"; do
    windows[$driver]=1
done

for binary in "${!dump[@]}"; do
    format=$(sed -n 's/.*file format //p' "${dump[$binary]}")
    [ "$format" = pei-x86-64 ] || fail "$binary is not a 64-bit Windows file ($format)"
    imports_of "$binary" >"$scratch/imports"
    for dll in $(awk 'NF == 1' "$scratch/imports"); do
        if [ -n "${shipped[$dll]:-}" ]; then
            missing=$(awk -v dll="$dll" '$1 == dll && NF == 2 {print $2}' "$scratch/imports" |
                comm -23 - <(exports_of "${shipped[$dll]}"))
            [ -z "$missing" ] ||
                fail "$binary imports from $dll what it does not export:" $missing
        elif [ -z "${windows[$dll]:-}" ] && [[ $dll != api-ms-win-* ]]; then
            fail "$binary imports $dll, which is neither in the zip nor part of Windows"
        fi
    done
done

[ "$failures" -eq 0 ] || exit 1
echo "$zip: $count programs and DLLs, every import found"
