#!/usr/bin/env bash
# Builds the Debian package from a finished build and runs Debian's own checker on it: lintian
# must report no error and no warning. Informational tags are shown, not failed on.
# Usage: check_lintian.sh BUILD_DIR
set -euo pipefail
build_dir=$1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if ! (cd "$build_dir" && cpack -G DEB -B "$work/out") >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log" >&2
    echo "FAIL: cpack could not build the package" >&2
    exit 1
fi
debs=("$work"/out/*.deb)
[ ${#debs[@]} -eq 1 ] || { echo "FAIL: expected one package, found: ${debs[*]}" >&2; exit 1; }

echo "lintian $(lintian --print-version) on $(basename "${debs[0]}"):"
if ! lintian --fail-on error,warning --display-info --info "${debs[0]}"; then
    echo "FAIL: lintian reports errors or warnings on the package" >&2
    exit 1
fi
echo "lintian reports no error and no warning"
