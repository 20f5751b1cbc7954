#!/usr/bin/env bash
# Installs what is missing (the game's build and the test tools), builds
# Scorrino with its tests and runs the whole suite: once in a normal build
# (with the end-to-end run in a real X server), once in an AddressSanitizer +
# UndefinedBehaviorSanitizer build; then the fuzz targets run for a bounded
# time (FUZZ_SECONDS each, 60 by default).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --tests
jobs=$(nproc)

# A test that is not found fails the run, as one that fails.
ctest_tutto() { ctest --test-dir "$1" --output-on-failure --no-tests=error -j "$jobs" "${@:2}"; }

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSCORRINO_TESTS=ON -DSCORRINO_BENCH=ON
cmake --build build -j "$jobs"
ctest_tutto build

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSCORRINO_SANITIZE=ON -DSCORRINO_TESTS=ON -DSCORRINO_BENCH=OFF
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest_tutto build-asan -E '^e2e'

fuzz/run.sh "${FUZZ_SECONDS:-60}"
