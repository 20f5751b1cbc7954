#!/usr/bin/env bash
# Builds the fuzz targets with clang in a build folder of their own and runs
# each for a bounded time, on the committed seeds plus what earlier runs in
# that folder found. Any crash, sanitizer report, broken property, input that
# runs past the time limit or memory past the bound fails the run; the input
# that did it is left in the build folder as crash-*, timeout-* or oom-*.
#
#   fuzz/run.sh [seconds per target]     (default 60; also FUZZ_SECONDS)
#   FUZZ_BUILD_DIR=...                   (default build-fuzz)
#   FUZZ_SEED=...                        (default 1: a run repeats the last one)
set -euo pipefail
cd "$(dirname "$0")/.."

secondi=${1:-${FUZZ_SECONDS:-60}}
build=${FUZZ_BUILD_DIR:-build-fuzz}

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSCORRINO_FUZZ=ON -DSCORRINO_TESTS=OFF -DSCORRINO_BENCH=OFF >/dev/null
cmake --build "$build" --target fuzz_testi fuzz_immagini

# Qt's own warnings about the broken files it is fed would bury the
# fuzzer's report.
export QT_QPA_PLATFORM=offscreen
export QT_LOGGING_RULES='*.debug=false;*.info=false;*.warning=false'
# Qt keeps caches for the life of the process; memory is bounded by
# -rss_limit_mb instead of leak checks. A smaller quarantine keeps the
# sanitizer's own share of that bound small next to a large picture's.
export ASAN_OPTIONS=detect_leaks=0:allocator_may_return_null=1:quarantine_size_mb=64
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# Both targets run even when the first finds something; the run fails if
# either did.
esito=0
for nome in testi immagini; do
  trovati="$build/fuzz/corpus-$nome"
  mkdir -p "$trovati"
  echo "== fuzz_$nome for $secondi s"
  if ! "$build/fuzz/fuzz_$nome" -max_total_time="$secondi" -timeout=10 -rss_limit_mb=2048 -max_len=16384 \
    -seed="${FUZZ_SEED:-1}" -detect_leaks=0 -print_final_stats=1 -artifact_prefix="$build/fuzz/" "$trovati" "fuzz/corpus/$nome"; then
    echo "fuzz_$nome: a finding is left in $build/fuzz/ (crash-*, oom-*, timeout-*)" >&2
    esito=1
  fi
done
exit "$esito"
