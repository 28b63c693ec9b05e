#!/usr/bin/env bash
# Fails when a text of the sources has no finished Japanese translation in the .ts file.
# Usage: check_translations.sh LUPDATE TS_FILE SOURCE...
set -euo pipefail
lupdate=$1 ts=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$ts" "$work/check.ts"
"$lupdate" -silent -locations none "$@" -ts "$work/check.ts"
if grep -n 'type="unfinished"' "$work/check.ts"; then
    echo "These texts have no Japanese translation in $ts (run: cmake --build --target update_translations, then translate):" >&2
    grep -B3 'type="unfinished"' "$work/check.ts" | grep '<source>' >&2
    exit 1
fi
echo "every text has its Japanese translation"
