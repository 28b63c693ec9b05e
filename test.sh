#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
scripts/ensure-packages.sh "${BUILD_PACKAGES[@]}" "${RUN_PACKAGES[@]}" "${TEST_PACKAGES[@]}"

# The Windows programs are built and run under Wine whenever there is a Windows Qt
# (cmake/windows-qt.cmake). CI sets PELORA_REQUIRE_WINDOWS=1: without one it fails rather than
# pass by skipping them.
windows=true
if ! cmake -P cmake/windows-qt.cmake >/dev/null 2>&1; then
    if [ "${PELORA_REQUIRE_WINDOWS:-0}" = 1 ]; then
        cmake -P cmake/windows-qt.cmake
        exit 1
    fi
    windows=false
fi

cmake --preset default
cmake --build --preset default
ctest --preset default

if $windows; then
    tests/windows/run.sh
else
    echo "No Windows Qt (README, Windows): the Windows programs are neither built nor tested."
fi

# The whole suite again under AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer.
cmake --preset asan
cmake --build --preset asan
ctest --preset asan

# The receive path under the fuzzer, briefly.
fuzz/run.sh 30
