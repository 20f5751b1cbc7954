#!/usr/bin/env bash
# Start-up time and memory of Scorrino against a bare Qt window, in one run:
#
#   bench/startup.sh BUILD_DIR [RUNS]
#
# For each program and each run: a fresh configuration folder, the program
# started under /usr/bin/time -v by misura_avvio, which reports the time from
# the launch to the first mapped window from the X server's own map event.
# Scorrino is then taken into a game ("Inizia gioco" in its dialog) before it
# is closed as a window manager would close it, so its peak resident memory
# covers a built and shuffled board. A bare window with one line of text is
# measured too, to tell the cost of Qt's fonts apart. The programs take
# turns, so that a slow patch of the machine falls on all. Prints the
# medians and whether the targets hold: first window within 1.3 times the
# bare window's, peak resident memory under 40 MB; exits 1 when one does not.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/comune.sh"

build=${1:?usage: startup.sh BUILD_DIR [RUNS]}
runs=${2:-15}
scorrino="$build/scorrino"
bare="$build/bench/bare_window"
misura="$build/bench/misura_avvio"
helper="$build/tests/e2e/tavola_x"
for f in "$scorrino" "$bare" "$misura" "$helper"; do
  [ -x "$f" ] || { echo "missing $f: build the scorrino, bare_window, misura_avvio and tavola_x targets" >&2; exit 2; }
done
need_tools
# The yardsticks: the bare window, and the same with one line of text.
program_of() {
  prog=("$bare") title='^Bare$'
  if [ "$1" = testo ]; then prog+=(--testo); fi
}

start_x
runs_in_turns "$runs" bare testo scorrino || exit 1

bare_ms=$(cut -d' ' -f1 "$work/bare.all" | median)
bare_kb=$(cut -d' ' -f2 "$work/bare.all" | median)
text_ms=$(cut -d' ' -f1 "$work/testo.all" | median)
text_kb=$(cut -d' ' -f2 "$work/testo.all" | median)
sc_ms=$(cut -d' ' -f1 "$work/scorrino.all" | median)
sc_kb=$(cut -d' ' -f2 "$work/scorrino.all" | median)
sc_kb_max=$(cut -d' ' -f2 "$work/scorrino.all" | sort -n | tail -n1)

awk -v runs="$runs" -v bm="$bare_ms" -v bk="$bare_kb" -v tm="$text_ms" -v tk="$text_kb" -v sm="$sc_ms" -v sk="$sc_kb" -v sx="$sc_kb_max" 'BEGIN {
  ratio = sm / bm
  printf "runs: %d of each, medians\n", runs
  printf "bare Qt window: first window %.1f ms, peak RSS %.1f MB\n", bm, bk / 1024
  printf "bare + one text: first window %.1f ms, peak RSS %.1f MB\n", tm, tk / 1024
  printf "Scorrino:       first window %.1f ms, peak RSS %.1f MB (largest %.1f MB)\n", sm, sk / 1024, sx / 1024
  printf "first window ratio %.2f to the bare window (target 1.30 or less): %s\n", ratio, ratio <= 1.3 ? "met" : "MISSED"
  printf "  (%.2f to the window with one text)\n", sm / tm
  printf "peak RSS %.1f MB (target under 40 MB): %s\n", sk / 1024, sk / 1024 < 40 ? "met" : "MISSED"
  exit !(ratio <= 1.3 && sk / 1024 < 40)
}'
