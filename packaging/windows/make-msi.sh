#!/usr/bin/env bash
# Makes the Windows installer of a folder laid out as the Windows zip's, with wixl (msitools):
# every file of the folder, installed under Program Files, and what pelora-mmsi.wxs adds.
# This wixl has no Environment element nor component conditions: the folder goes on the system
# PATH, and the machine's record setting waits for its property, through rows that msibuild
# adds to the installer's tables or changes afterwards.
#   make-msi.sh FOLDER VERSION OUT.msi
set -euo pipefail
folder=$(realpath "$1")
version=$2
out=$(realpath -m "$3")
here=$(cd "$(dirname "$0")" && pwd)

if [ ! -f "$folder/PELORA_MMSI.exe" ]; then
    echo "make-msi: $folder holds no PELORA_MMSI.exe" >&2
    exit 1
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# One component for each file, in the folder the file is in. wixl finds the files from the
# folder it runs in.
cd "$folder"
find . -type f | LC_ALL=C sort |
    wixl-heat --prefix ./ --directory-ref INSTALLDIR --component-group ProgramFiles \
        --var var.SourceDir --win64 >"$scratch/files.wxs"
wixl --arch x64 --define Version="$version" --define SourceDir=. --define Win64=yes \
    --output "$out" "$here/pelora-mmsi.wxs" "$scratch/files.wxs"

# The PATH: appended on install ("=" set, "*" system-wide, "[~];" after what is there), taken
# out again on uninstall ("-"), by the component of the feature CommandLineOnPath.
sql() { msibuild "$out" -q "$1"; }
sql 'CREATE TABLE `Environment` (`Environment` CHAR(72) NOT NULL,
    `Name` CHAR(255) NOT NULL LOCALIZABLE, `Value` CHAR(255) LOCALIZABLE,
    `Component_` CHAR(72) NOT NULL PRIMARY KEY `Environment`)'
sql "INSERT INTO \`Environment\` (\`Environment\`, \`Name\`, \`Value\`, \`Component_\`)
    VALUES ('PathToInstallDir', '=-*PATH', '[~];[INSTALLDIR]', 'InstallDirOnPath')"
# Windows Installer's standard places for the two actions in the sequence.
for action in RemoveEnvironmentStrings:3300 WriteEnvironmentStrings:5200; do
    sql "INSERT INTO \`InstallExecuteSequence\` (\`Action\`, \`Sequence\`)
        VALUES ('${action%:*}', ${action#*:})"
done

# The machine's record setting: written only when PELORA_RECORD is given, and permanent (16,
# beside 64-bit 256 and a registry key path 4), so that an uninstall, or the removal of the
# older version in an upgrade, leaves the workshop's setting where it is.
sql "UPDATE \`Component\` SET \`Condition\` = 'PELORA_RECORD', \`Attributes\` = 276
    WHERE \`Component\` = 'MachineRecordSetting'"
