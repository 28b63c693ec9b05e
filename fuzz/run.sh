#!/usr/bin/env bash
# Builds the receive-path fuzzer and runs it for SECONDS (default 30) from the seed corpus in
# fuzz/corpus. The inputs it adds go to a temporary copy, so the corpus here stays small; an
# input that breaks the program is kept in build/fuzz/ and its name printed.
#   fuzz/run.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-30}"
source scripts/packages.sh
scripts/ensure-packages.sh "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

corpus="$(mktemp -d)"
trap 'rm -rf "$corpus"' EXIT
cp fuzz/corpus/* "$corpus/"
# -len_control=0: long lines (up to the line cap and past it) are tried from the start.
build/fuzz/fuzz/receive_path_fuzzer "$corpus" -max_total_time="$seconds" -max_len=8192 \
    -len_control=0 -print_final_stats=1 -artifact_prefix=build/fuzz/
