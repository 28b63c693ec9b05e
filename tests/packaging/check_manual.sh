#!/usr/bin/env bash
# The manual pages as built: man renders each without a complaint, and pelora-mmsi's lists
# every exit status the program has (cli/exit_codes.h), one entry each, and carries the
# sections added to its help (environment, files, examples).
# Usage: check_manual.sh PAGES_DIR EXIT_CODES_HEADER
set -euo pipefail
pages=$1
exit_codes_header=$2
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

for program in PELORA_MMSI pelora-mmsi radio-sim; do
    page="$pages/$program.1.gz"
    [ -f "$page" ] || { fail "no manual page $page"; continue; }
    complaints=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null) ||
        fail "man cannot render $page"
    [ -z "$complaints" ] || fail "man complains about $page: $complaints"
done

# Each exit status is a tagged paragraph of its own: ".TP", then the number alone.
source=$(zcat "$pages/pelora-mmsi.1.gz")
listed=$(awk 'tagged { print } { tagged = ($0 == ".TP") }' <<<"$source" | grep -xE '[0-9]+' | xargs)
defined=$(sed -nE 's/^ *k[A-Za-z]+ = ([0-9]+),.*/\1/p' "$exit_codes_header" | xargs)
[ -n "$defined" ] || fail "no exit codes found in $exit_codes_header"
[ "$listed" = "$defined" ] ||
    fail "pelora-mmsi's page lists the exit statuses [$listed], the program has [$defined]"

for section in ENVIRONMENT FILES EXAMPLES; do
    grep -qx ".SH $section" <<<"$source" || fail "pelora-mmsi's page has no $section section"
done

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
echo "The manual pages are complete"
