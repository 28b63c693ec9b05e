#!/usr/bin/env bash
# Builds in Release and runs every benchmark, then prints one table of the results against
# their targets. Exits non-zero when a target is missed or a benchmark fails.
#
#   bench/run.sh                  build in build/release
#   BENCH_BUILD_DIR=DIR bench/run.sh   build in DIR instead
#   BENCH_RUNS=N bench/run.sh     runs of each timing (default 11)
#   BENCH_RECORD_SIZES=N,... bench/run.sh   rows of the large records (default 10^4, 10^5, 10^6)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
scripts/ensure-packages.sh "${BUILD_PACKAGES[@]}" "${RUN_PACKAGES[@]}"

build_dir=${BENCH_BUILD_DIR:-build/release}
cmake --preset release -B "$build_dir" >/dev/null
cmake --build "$build_dir" --target bench_protocol bench_session bench_orders bench_record radio-sim >/dev/null

export QT_QPA_PLATFORM=offscreen
log=$(mktemp)
trap 'rm -f "$log"' EXIT
lines=()
run() {
    echo "running: $*" >&2
    local output
    if ! output=$("$@" 2>>"$log"); then
        cat "$log" >&2
        echo "bench/run.sh: $1 failed" >&2
        exit 1
    fi
    mapfile -t -O "${#lines[@]}" lines <<<"$output"
}
run "$build_dir/bench/bench_session" timing --runs "${BENCH_RUNS:-11}"
run "$build_dir/bench/bench_session" cli --runs "${BENCH_RUNS:-11}"
run "$build_dir/bench/bench_session" cpu
run "$build_dir/bench/bench_session" memory
run "$build_dir/bench/bench_orders" --runs "${BENCH_RUNS:-11}"
run "$build_dir/bench/bench_record" --sizes "${BENCH_RECORD_SIZES:-10000,100000,1000000}"
run "$build_dir/bench/bench_protocol" --benchmark_repetitions=10 \
    --benchmark_report_aggregates_only=true

printf '%s\n' "${lines[@]}" | awk -F'\t' '
    function rule() { printf "|%s|%s|%s|%s|%s|%s|\n", dash(50), dash(20), dash(10), dash(7), dash(13), dash(8) }
    function dash(n,   s) { s = ""; while (n-- > 0) s = s "-"; return s }
    BEGIN {
        printf "| %-48s | %18s | %8s | %5s | %-11s | %-6s |\n", "measurement", "median", "floor", "ratio", "target", "result"
        rule()
    }
    $1 == "row" {
        printf "| %-48s | %18s | %8s | %5s | %-11s | %-6s |\n", $2, $3, $4, $5, $6, $7
        if ($7 != "pass") missed++
    }
    $1 == "note" { notes[++n] = $2 }
    END {
        print ""
        for (i = 1; i <= n; i++) print "- " notes[i]
        exit missed > 0
    }'
