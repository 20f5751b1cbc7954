#!/usr/bin/env bash
# Builds the fuzz targets with clang in a build folder of their own and runs
# each for a fixed number of inputs from a fixed seed, starting from the
# committed corpus alone, so that what a run tries does not hang on what the
# runs before it found. Any crash, sanitizer report, broken property, input
# that runs past the time limit or memory past the bound fails the run; the
# input that did it is left in the build folder as TARGET-crash-*, -timeout-*
# or -oom-*, and copied into the target's corpus (fuzz/corpus/TARGET/
# trovato-*), so that, committed with its fix, every later run tries it.
#
#   fuzz/run.sh
#   FUZZ_RUNS_TESTI=...      inputs of fuzz_testi (default 8000)
#   FUZZ_RUNS_IMMAGINI=...   inputs of fuzz_immagini (default 5000)
#   FUZZ_SEED=...            (default 1)
#   FUZZ_BUILD_DIR=...       (default build-fuzz)
#
# Both targets run side by side, each on one core; the defaults take about
# a minute and a quarter.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${FUZZ_BUILD_DIR:-build-fuzz}
seed=${FUZZ_SEED:-1}
declare -A runs=([testi]=${FUZZ_RUNS_TESTI:-8000} [immagini]=${FUZZ_RUNS_IMMAGINI:-5000})
# With libFuzzer's comparison-guided mutations, two runs of fuzz_testi from
# the same seed part ways within a few thousand inputs: operands that differ
# from run to run (the random names of its temporary folders, for one) steer
# them. Without them its runs try the same inputs. fuzz_immagini keeps one
# game window across its inputs, and its coverage follows memory and the
# event loop too, so that it cannot repeat exactly either way: it keeps them.
declare -A opzioni=([testi]="-use_cmp=0 -use_memmem=0" [immagini]="")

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

out="$build/fuzz"
rm -f "$out"/*-crash-* "$out"/*-oom-* "$out"/*-timeout-* "$out"/*-slow-unit-*
# One target: the inputs it makes go to a folder emptied first, so that
# what an earlier run found does not change what this one tries.
fuzz() {
  local nome=$1 nuovi="$out/corpus-$1"
  rm -rf "$nuovi"
  mkdir -p "$nuovi"
  # shellcheck disable=SC2086 # the options are words
  "$out/fuzz_$nome" -runs="${runs[$nome]}" -seed="$seed" ${opzioni[$nome]} -timeout=10 -rss_limit_mb=2048 \
    -max_len=16384 -detect_leaks=0 -print_final_stats=1 -artifact_prefix="$out/$nome-" "$nuovi" "fuzz/corpus/$nome"
}

declare -A pid
for nome in testi immagini; do
  echo "== fuzz_$nome: ${runs[$nome]} inputs from seed $seed"
  fuzz "$nome" >"$out/$nome.log" 2>&1 &
  pid[$nome]=$!
done
# Both run to their end even when one finds something; the run fails if
# either did.
esito=0
for nome in testi immagini; do
  if wait "${pid[$nome]}"; then
    echo "== fuzz_$nome: no finding"
    grep -E '^(stat::|Done )' "$out/$nome.log" || true
    continue
  fi
  esito=1
  tail -n 60 "$out/$nome.log" >&2
  shopt -s nullglob
  trovati=("$out/$nome"-crash-* "$out/$nome"-oom-* "$out/$nome"-timeout-*)
  shopt -u nullglob
  for f in "${trovati[@]}"; do
    cp "$f" "fuzz/corpus/$nome/trovato-$(sha1sum "$f" | cut -c1-12)"
  done
  echo "fuzz_$nome FAILED (whole output in $out/$nome.log): ${trovati[*]:-no input was left}" >&2
  [ "${#trovati[@]}" -eq 0 ] || echo "  copied into fuzz/corpus/$nome/ as trovato-*: commit it with the fix" >&2
done
exit "$esito"
