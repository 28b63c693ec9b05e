#!/bin/sh
# Writes the project's CHANGELOG.md as a Debian changelog, compressed: each entry
# "## VERSION (YYYY-MM-DD)" becomes "PACKAGE (VERSION) stable; urgency=medium", its "- " items
# become "  * " items with their continuation lines, and the entry is signed by MAINTAINER on
# its date. Fails, writing nothing, on a line it cannot read.
# Usage: debian-changelog.sh CHANGELOG.md PACKAGE MAINTAINER OUTPUT.gz
set -eu
[ $# -eq 4 ] || { echo "usage: $0 CHANGELOG.md PACKAGE MAINTAINER OUTPUT.gz" >&2; exit 2; }
output=$4
text=$(mktemp)
trap 'rm -f "$text"' EXIT

awk -v package="$2" -v maintainer="$3" '
    function fail(message) {
        printf "%s:%d: %s\n", FILENAME, FNR, message > "/dev/stderr"
        failed = 1
        exit 1
    }
    function sign() {
        if (version != "") printf "\n -- %s  %s\n", maintainer, stamp
    }
    /^## / {
        sign()
        if (!match($0, /^## [0-9][0-9.]* \([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]\)$/))
            fail("not an entry heading \"## VERSION (YYYY-MM-DD)\": " $0)
        version = $2
        date = substr($3, 2, 10)
        stamp = ""
        command = "date -u -R -d " date
        if ((command | getline stamp) <= 0 || stamp == "")
            fail("not a date: " date)
        close(command)
        if (entries++) print ""
        printf "%s (%s) stable; urgency=medium\n\n", package, version
        next
    }
    version == "" { next }              # the file'"'"'s introduction
    /^- /   { print "  * " substr($0, 3); next }
    /^  [^ ]/ { print "    " substr($0, 3); next }
    /^$/    { next }
    { fail("neither an item nor its continuation: " $0) }
    END { if (!failed) sign() }
' "$1" >"$text"
# -n leaves out the file's name and time, so the same text always gives the same file.
gzip -9n <"$text" >"$output"
