#!/usr/bin/env bash
# The Windows installer under Wine, as an IT department deploys it: a silent install, the
# installed programs answering from their folder and from the PATH, the Start-menu shortcut and
# the "Apps & features" entry, a silent uninstall that removes the program and keeps the user's
# record, the PATH feature left out on request, and an upgrade over an older version.
#   msi_under_wine.sh MSI ZIP VERSION
set -euo pipefail
msi=$(realpath "$1")
zip=$(realpath "$2")
version=$3
here=$(cd "$(dirname "$0")" && pwd)
: "${WINEPREFIX:?run the Windows tests with tests/windows/run.sh, which makes a Wine prefix}"
export WINEDEBUG=-all

readonly kProduct="PELORA MMSI Setup Tool"
readonly kInstallDir='C:\Program Files\PELORA MMSI'
readonly kUninstallKey='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
readonly kSystemEnvironmentKey='HKLM\System\CurrentControlSet\Control\Session Manager\Environment'
readonly kSettingKey='HKLM\Software\PELORA_MMSI'
# The record that the installed programs make by default, in the user's profile.
user_folder=$(find "$WINEPREFIX/drive_c/users" -mindepth 1 -maxdepth 1 -type d ! -name Public |
    head -n 1)
record="$user_folder/AppData/Local/PELORA_MMSI/record.sqlite"

source "$(dirname "$0")/check_steps.sh"
pass() { echo "PASS: $*"; }
check() {
    local what=$1
    shift
    if "$@"; then pass "$what"; else fail "$what"; fi
}

windows_path() { echo "Z:${1//\//\\}"; }
msiexec() { wine msiexec "$@" /qn; }
# The output of a Windows command without the CRs of its line ends.
run() { { "$@" 2>&1 || true; } | tr -d '\r'; }
installed_dir() { echo "$WINEPREFIX/drive_c/Program Files/PELORA MMSI"; }
# "NAME|VERSION|PUBLISHER" of each uninstall entry of the product.
uninstall_entries() {
    run wine reg query "$kUninstallKey" /s | awk -v product="$kProduct" '
        /^HKEY_/ { if (name == product) print name "|" version "|" publisher
                   name = version = publisher = "" }
        $1 == "DisplayName" { sub(/^ *DisplayName +REG_SZ +/, ""); name = $0 }
        $1 == "DisplayVersion" { version = $3 }
        $1 == "Publisher" { sub(/^ *Publisher +REG_SZ +/, ""); publisher = $0 }
        END { if (name == product) print name "|" version "|" publisher }'
}
system_path() { run wine reg query "$kSystemEnvironmentKey" /v PATH; }
on_path() { system_path | grep -qF "$kInstallDir"; }
# The record that the machine's setting names; empty where there is none.
machine_setting() {
    run wine reg query "$kSettingKey" /v Record | sed -n 's/^ *Record *REG_SZ *//p'
}
# Wine files a per-machine shortcut under the user's Start menu; Windows under All Users'.
shortcut() {
    find "$WINEPREFIX/drive_c" -path "*Start Menu/Programs/$kProduct.lnk" | head -n 1
}

check "silent install" msiexec /i "$(windows_path "$msi")"
expect_entries="$kProduct|$version|PELORA Marine Electronics"
[ "$(uninstall_entries)" = "$expect_entries" ] && pass "the uninstall entry" ||
    fail "uninstall entries: $(uninstall_entries) (expected $expect_entries)"
[ -z "$(machine_setting)" ] ||
    fail "installed without PELORA_RECORD, the machine's setting is there"
for file in sqldrivers/qsqlpsql.dll libpq.dll licenses/LGPL-3.txt; do
    [ -f "$(installed_dir)/$file" ] || fail "the installed folder lacks $file"
done

# The programs, from their installed folder and, for pelora-mmsi, from the PATH as a command
# prompt finds it. (Wine's uninstall leaves the PATH's separator behind, and its command prompt
# stops searching at an empty entry: so this comes before any uninstall in the prefix.)
# The window program answers --version in a message box, as Qt does on Windows when it is not
# started from a console; Wine traces the box. A DLL missing from the folder would end it first.
status=0
WINEDEBUG=+dialog wine "$kInstallDir\\PELORA_MMSI.exe" --version 2>"$scratch/trace" || status=$?
if [ "$status" -eq 0 ] && grep -q "Using message box font" "$scratch/trace"; then
    pass "installed PELORA_MMSI.exe --version"
else
    fail "installed PELORA_MMSI.exe --version: exit $status, $(grep -m 3 err: "$scratch/trace")"
fi
out=$(run "$here/wine.sh" "$kInstallDir\\pelora-mmsi.exe" --version)
[ "$out" = "pelora-mmsi $version" ] && pass "installed pelora-mmsi.exe --version" ||
    fail "installed pelora-mmsi.exe --version said: $out"
check "the install folder on the system PATH" on_path
out=$(cd "$scratch" && run "$here/wine.sh" cmd /c "pelora-mmsi --version")
[ "$out" = "pelora-mmsi $version" ] && pass "pelora-mmsi found on the PATH" ||
    fail "pelora-mmsi from the PATH said: $out"

link=$(shortcut)
if [ -n "$link" ] && strings "$link" | grep -qxF "$kInstallDir\\PELORA_MMSI.exe"; then
    pass "Start-menu shortcut to the window"
else
    fail "no Start-menu shortcut to PELORA_MMSI.exe (found '${link}')"
fi

# The user's record, made by the installed program, outlives the program.
run "$here/wine.sh" "$kInstallDir\\pelora-mmsi.exe" record require --none >/dev/null
[ -f "$record" ] || fail "the installed pelora-mmsi made no record at $record"
check "silent uninstall" msiexec /x "$(windows_path "$msi")"
[ ! -e "$(installed_dir)" ] && pass "the program's folder is gone" ||
    fail "left behind: $(find "$(installed_dir)" | head)"
[ -z "$(uninstall_entries)" ] || fail "the uninstall entry is still there"
[ -z "$(shortcut)" ] || fail "the Start-menu shortcut is still there"
on_path && fail "the install folder is still on the PATH" || true
[ -f "$record" ] && pass "the record survives the uninstall" || fail "the uninstall removed $record"

# Without the PATH feature, as a machine whose PATH IT keeps to itself.
msiexec /i "$(windows_path "$msi")" ADDLOCAL=Programs || fail "install without the PATH feature"
[ -f "$(installed_dir)/pelora-mmsi.exe" ] || fail "ADDLOCAL=Programs installed no programs"
on_path && fail "ADDLOCAL=Programs put the folder on the PATH" ||
    pass "the PATH feature left out"
msiexec /x "$(windows_path "$msi")" || fail "uninstall after the install without PATH"

# An older version of the same programs, then this one over it: one entry remains.
mkdir "$scratch/older"
(cd "$scratch/older" && cmake -E tar xf "$zip")
"$here/../../packaging/windows/make-msi.sh" "$scratch/older/$(basename "$zip" .zip)" 0.9.0 \
    "$scratch/older.msi" 2>/dev/null
msiexec /i "$(windows_path "$scratch/older.msi")" || fail "the older installer did not install"
[ "$(uninstall_entries)" = "$kProduct|0.9.0|PELORA Marine Electronics" ] ||
    fail "the older version has no entry of its own: $(uninstall_entries)"
msiexec /i "$(windows_path "$msi")" || fail "the install over 0.9.0"
[ "$(uninstall_entries)" = "$expect_entries" ] && pass "one entry after the upgrade from 0.9.0" ||
    fail "uninstall entries after the upgrade: $(uninstall_entries) (expected $expect_entries)"
msiexec /x "$(windows_path "$msi")" || fail "uninstall after the upgrade"

# PELORA_RECORD on the command line: the machine's setting, which the installed programs keep.
# It outlives the uninstall, as a workshop's rule that only its administrator lifts.
readonly kRequired=postgresql://bench_1@records.workshop.lan/pelora_record
msiexec /i "$(windows_path "$msi")" PELORA_RECORD=$kRequired || fail "install with PELORA_RECORD"
[ "$(machine_setting)" = "$kRequired" ] && pass "PELORA_RECORD makes the machine's setting" ||
    fail "after PELORA_RECORD=$kRequired the machine's setting is '$(machine_setting)'"
out=$(run "$here/wine.sh" "$kInstallDir\\pelora-mmsi.exe" history --no-record)
expected="Record: $kRequired
Problem: this machine's setting in HKEY_LOCAL_MACHINE\\SOFTWARE\\PELORA_MMSI\\Record, made by BUILTIN\\Administrators, requires this record: --no-record, and another record in --record or PELORA_RECORD, are refused."
[ "$out" = "$expected" ] && pass "the installed pelora-mmsi.exe refuses --no-record" ||
    fail "the installed pelora-mmsi.exe --no-record said: $out"
msiexec /x "$(windows_path "$msi")" || fail "uninstall after the install with PELORA_RECORD"
[ "$(machine_setting)" = "$kRequired" ] && pass "the machine's setting survives the uninstall" ||
    fail "the uninstall took the machine's setting"
wine reg delete "$kSettingKey" /f >/dev/null 2>&1

[ "$failures" -eq 0 ]
