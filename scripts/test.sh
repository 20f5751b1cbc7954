#!/usr/bin/env bash
# Installs what is missing (the game's build and the test tools), builds
# Scorrino with its tests and runs the whole suite:
#   0. every C++ file laid out as .clang-format says;
#   1. a normal build: every suite, the end-to-end runs of the real program
#      in an X server, and every benchmark once at its smallest time;
#   2. an AddressSanitizer + UndefinedBehaviorSanitizer build with leak
#      checks: every suite and the end-to-end runs again;
#   3. the fuzz targets, a fixed number of inputs each from a fixed seed
#      (fuzz/run.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --tests
jobs=$(nproc)

# Runs COMMAND with HOME and the XDG folders pointing into an empty guard
# folder, and fails if anything appeared there: nothing the suite runs may
# write below the home folder it was given.
guardia=$(mktemp -d)
trap 'rm -rf "$guardia"' EXIT
sotto_guardia() {
  HOME="$guardia" XDG_CONFIG_HOME="$guardia/.config" XDG_CACHE_HOME="$guardia/.cache" \
    XDG_DATA_HOME="$guardia/.local/share" XDG_STATE_HOME="$guardia/.local/state" XDG_RUNTIME_DIR= "$@"
  local scritto
  scritto=$(find "$guardia" -mindepth 1)
  if [ -n "$scritto" ]; then
    echo "FAILED: $* wrote into the home folder it was given:" >&2
    echo "$scritto" >&2
    return 1
  fi
}

# One style: every C++ file of the repository, not only those a change
# touched, which after the commit that applied the style is the same set
# and asks no history of the clone.
cpp_files() {
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -z '*.cpp' '*.h'
  else
    find src tests bench fuzz tools \( -name '*.cpp' -o -name '*.h' \) -print0
  fi
}
cpp_files | xargs -0 clang-format --dry-run --Werror

# A test that is not found fails the run, as one that fails.
ctest_tutto() { ctest --test-dir "$1" --output-on-failure --no-tests=error -j "$jobs"; }

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSCORRINO_TESTS=ON -DSCORRINO_BENCH=ON
cmake --build build -j "$jobs"
sotto_guardia ctest_tutto build

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSCORRINO_SANITIZE=ON -DSCORRINO_TESTS=ON -DSCORRINO_BENCH=OFF
cmake --build build-asan -j "$jobs"
# A leak fails a test as any other fault; the suppressions name only system
# libraries that never call back into the program. The leak check does not
# follow __tls_get_addr: Debian 12's sanitizer runtime (GCC 12) can record a
# thread-local block there with bounds that glibc 2.36 never gave, and the
# check then crashes reading it ("Tracer caught signal 11", "DTLS ... at
# 0x8e6"), as it did at the end of a file dialog test.
ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0 LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp" \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 sotto_guardia ctest_tutto build-asan

sotto_guardia fuzz/run.sh
