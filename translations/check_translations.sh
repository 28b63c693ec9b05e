#!/usr/bin/env bash
# Fails when a text of the sources has no finished Japanese translation in the .ts file.
# Usage: check_translations.sh LUPDATE SOURCE_ROOT TS_FILE SOURCE...
# The sources include their headers by folder ("ui/form1.h"), from SOURCE_ROOT.
set -euo pipefail
lupdate=$1 root=$2 ts=$3
shift 3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$ts" "$work/check.ts"
"$lupdate" -silent -locations none -I "$root" "$@" -ts "$work/check.ts"
if grep -n 'type="unfinished"' "$work/check.ts"; then
    echo "These texts have no Japanese translation in $ts (run: cmake --build --target update_translations, then translate):" >&2
    grep -B3 'type="unfinished"' "$work/check.ts" | grep '<source>' >&2
    exit 1
fi
echo "every text has its Japanese translation"
