#!/usr/bin/env bash
# Scorrino's figures side by side with the "fifteen" of Debian's sgt-puzzles,
# in one run, printed as one table:
#
#   bench/figure.sh BUILD_DIR [RUNS] [REPETITIONS]
#
# - Start-up to the first mapped window and peak resident memory of both
#   programs: RUNS runs of each (default 9), taking turns so that a slow patch
#   of the machine falls on both, each from a fresh configuration folder in a
#   bare Xvfb; medians. The time comes from misura_avvio (the X server's own
#   map event, as in startup.sh), the memory from /usr/bin/time -v. Scorrino
#   is taken into a game ("Inizia gioco" in its dialog) before it is closed,
#   so that its peak covers a built and shuffled board; fifteen opens on one.
#   Both are closed as a window manager would close them.
# - From the Google Benchmark binaries in BUILD_DIR/bench, run with
#   --benchmark_format=json and REPETITIONS repetitions (default 3), the
#   medians: the start of a game (start_partita), the solved board to the
#   dialog (dialogo_dopo_partita) and the build of a picture game from a
#   6000x4000 JPEG (costruzione_immagine). A binary that is missing is
#   skipped with a note, and so is fifteen when sgt-puzzles is not installed
#   (apt-get install sgt-puzzles).
#
# Needs: Xvfb, xdotool, /usr/bin/time, and the scorrino, misura_avvio and
# tavola_x targets built in BUILD_DIR.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/comune.sh"

build=${1:?usage: figure.sh BUILD_DIR [RUNS] [REPETITIONS]}
runs=${2:-9}
reps=${3:-3}
[ "$reps" -ge 2 ] || reps=2  # Google Benchmark gives medians from two repetitions on
scorrino="$build/scorrino"
misura="$build/bench/misura_avvio"
helper="$build/tests/e2e/tavola_x"
for f in "$scorrino" "$misura" "$helper"; do
  [ -x "$f" ] || { echo "missing $f: build the scorrino, misura_avvio and tavola_x targets" >&2; exit 2; }
done
need_tools
fifteen=
for f in "$(command -v sgt-fifteen 2>/dev/null)" /usr/games/sgt-fifteen /usr/games/fifteen; do
  [ -n "$f" ] && [ -x "$f" ] && { fifteen=$f; break; }
done

notes=()
program_of() { prog=("$fifteen") title='^Fifteen$'; }

start_x

kinds=(scorrino)
if [ -n "$fifteen" ]; then kinds+=(fifteen); else notes+=("fifteen: sgt-puzzles is not installed (apt-get install sgt-puzzles): its column is empty"); fi
echo "start-up: $runs runs of ${kinds[*]}, taking turns ..." >&2
runs_in_turns "$runs" "${kinds[@]}" || exit 1
declare -A ms kb
for k in "${kinds[@]}"; do
  ms[$k]=$(cut -d' ' -f1 "$work/$k.all" | median)
  kb[$k]=$(cut -d' ' -f2 "$work/$k.all" | median)
done

# --- the Google Benchmark figures
# Lines "NAME KEY VALUE" for every field of every benchmark in a JSON report
# (Google Benchmark writes one field a line).
fields() {
  sed -n 's/^ *"\([^"]*\)": *"\{0,1\}\([^"]*\)"\{0,1\},\{0,1\} *$/\1 \2/p' "$1" |
    awk '$1 == "name" { n = $2; next } n != "" { print n, $1, $2 }'
}
# The value of KEY in the median of the benchmark whose name begins with
# PREFIX, times in milliseconds.
median_of() {
  local file=$1 prefix=$2 key=$3
  awk -v p="$prefix" -v k="$key" '
    index($1, p) == 1 && $1 ~ /_median$/ {
      if ($2 == "time_unit") unit = $3
      if ($2 == k) v = $3
    }
    END {
      if (v == "") exit 1
      if (k ~ /_time$/) v = v * (unit == "ns" ? 1e-6 : unit == "us" ? 1e-3 : unit == "s" ? 1e3 : 1)
      printf "%.2f\n", v
    }' <(fields "$file")
}
error_of() { awk '$2 == "error_message" { $1 = ""; $2 = ""; print; exit }' <(fields "$1"); }

declare -A figure
run_bench() {
  local name=$1 bin="$build/bench/$1"
  if [ ! -x "$bin" ]; then
    notes+=("$name: no binary at $bin (build the $name target): skipped")
    return 1
  fi
  echo "$name: $reps repetitions ..." >&2
  if ! "$bin" --benchmark_format=json --benchmark_repetitions="$reps" --benchmark_report_aggregates_only=true \
    >"$work/$name.json" 2>"$work/$name.err"; then
    notes+=("$name: ended with an error: $(tail -n 3 "$work/$name.err" | tr '\n' ' ')")
    return 1
  fi
  local e
  e=$(error_of "$work/$name.json")
  [ -n "$e" ] && notes+=("$name reported:$e")
  return 0
}
get() { median_of "$work/$1.json" "$2" "$3" 2>/dev/null || echo "?"; }

if run_bench start_partita; then
  figure[shuffle0]=$(get start_partita BM_IniziaPartita/0 real_time)
  figure[shuffle1]=$(get start_partita BM_IniziaPartita/1 real_time)
  figure[build0]=$(get start_partita BM_CostruisciCaselle/0 real_time)
  figure[build1]=$(get start_partita BM_CostruisciCaselle/1 real_time)
fi
if run_bench dialogo_dopo_partita; then
  figure[dialog0]=$(get dialogo_dopo_partita BM_DialogoDopoPartita/0 real_time)
  figure[dialog1]=$(get dialogo_dopo_partita BM_DialogoDopoPartita/1 real_time)
fi
if run_bench costruzione_immagine; then
  figure[picture]=$(get costruzione_immagine BM_CostruzioneImmagine real_time)
  figure[decode]=$(get costruzione_immagine BM_CostruzioneImmagine decodifica_ms)
  figure[picture_ratio]=$(get costruzione_immagine BM_CostruzioneImmagine rapporto_tempo)
  figure[picture_mb]=$(get costruzione_immagine BM_CostruzioneImmagine picco_MB)
  figure[picture_mem_ratio]=$(get costruzione_immagine BM_CostruzioneImmagine rapporto_memoria)
fi

# --- the table
cell() { [ -n "${1:-}" ] && printf '%s %s' "$1" "$2" || printf -- '-'; }
mb() { [ -n "${1:-}" ] && awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }
pair() { if [ -n "${1:-}" ] || [ -n "${2:-}" ]; then printf '%s / %s ms' "${1:-?}" "${2:-?}"; else printf -- '-'; fi; }
fifteen_name=fifteen
[ -n "$fifteen" ] && fifteen_name="fifteen ($(basename "$fifteen"), sgt-puzzles $(dpkg-query -W -f='${Version}' sgt-puzzles 2>/dev/null))"

echo
echo "| Figure (medians) | Scorrino | $fifteen_name |"
echo "|---|---|---|"
printf '| Start-up to the first mapped window (%s runs) | %s | %s |\n' "$runs" \
  "$(cell "${ms[scorrino]:-}" ms)" "$(cell "${ms[fifteen]:-}" ms)"
printf '| Peak resident memory (Scorrino: into a game) | %s | %s |\n' \
  "$(cell "$(mb "${kb[scorrino]:-}")" MB)" "$(cell "$(mb "${kb[fifteen]:-}")" MB)"
printf '| Start of a game: the 800-move shuffle, large / small tiles | %s | - |\n' \
  "$(pair "${figure[shuffle0]:-}" "${figure[shuffle1]:-}")"
printf '| Building the tiles, large / small | %s | - |\n' "$(pair "${figure[build0]:-}" "${figure[build1]:-}")"
printf '| Solved board to the dialog: message box / name entered and stored | %s | - |\n' \
  "$(pair "${figure[dialog0]:-}" "${figure[dialog1]:-}")"
if [ -n "${figure[picture]:-}" ]; then
  printf '| Picture game from a 6000x4000 JPEG: build (Qt decode alone; ratio) | %s ms (%s ms; %s) | - |\n' \
    "${figure[picture]}" "${figure[decode]}" "${figure[picture_ratio]}"
  printf '| Picture game build: peak memory growth (to the decoded picture) | %s MB (%s) | - |\n' \
    "${figure[picture_mb]}" "${figure[picture_mem_ratio]}"
else
  echo "| Picture game from a 6000x4000 JPEG | - | - |"
fi
echo
echo "Benchmarks: $reps repetitions each; host load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)."
for n in "${notes[@]}"; do echo "Note: $n"; done
