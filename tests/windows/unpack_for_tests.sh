#!/usr/bin/env bash
# Unpacks the Windows zip into FOLDER (emptied first) and adds what only the tests need beside
# the programs: a test program, Qt Test, and the offscreen platform, since Wine here has no
# display for the windows platform.
#   unpack_for_tests.sh ZIP FOLDER TEST_PROGRAM QT_TEST_DLL OFFSCREEN_PLUGIN
set -euo pipefail
zip=$(realpath "$1")
folder=$2

rm -rf "$folder"
mkdir -p "$folder"
(cd "$folder" && cmake -E tar xf "$zip")
# The zip holds one folder; its contents go to FOLDER itself.
top="$folder/$(basename "$zip" .zip)"
mv "$top"/* "$folder"/
rmdir "$top"

cp "$3" "$4" "$folder"/
cp "$5" "$folder"/platforms/
