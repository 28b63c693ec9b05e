# Sourced by the Windows checks: a scratch folder removed at exit, and fail(), which reports a
# failed step and counts it, so that a check runs every step and exits non-zero at the end.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
