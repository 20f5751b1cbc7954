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

build=${1:?usage: startup.sh BUILD_DIR [RUNS]}
runs=${2:-15}
scorrino="$build/scorrino"
bare="$build/bench/bare_window"
misura="$build/bench/misura_avvio"
helper="$build/tests/e2e/tavola_x"
for f in "$scorrino" "$bare" "$misura" "$helper"; do
  [ -x "$f" ] || { echo "missing $f: build the scorrino, bare_window, misura_avvio and tavola_x targets" >&2; exit 2; }
done
for tool in Xvfb xdotool /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; exit 2; }
done

work=$(mktemp -d)
xvfb_pid=
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 300); do [ -s "$work/display" ] && break; sleep 0.01; done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 2; }
export DISPLAY=":$(head -n1 "$work/display")"
unset QT_QPA_PLATFORM

# Waits (polling every 10 ms, at most 20 s) until the command succeeds.
wait_until() {
  local n=2000
  until "$@"; do
    n=$((n - 1))
    [ "$n" -gt 0 ] || return 1
    sleep 0.01
  done
}
exists() { [ -s "$1" ]; }
window() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1; }
has_window() { [ -n "$(window "$1")" ]; }

# One run: prints "milliseconds kilobytes".
run_one() {
  local kind=$1
  local out="$work/$kind.$2"
  export XDG_CONFIG_HOME="$out.config"
  mkdir -p "$XDG_CONFIG_HOME"
  local prog=("$scorrino") title='^Classifica dei primi 10$'
  [ "$kind" = bare ] && prog=("$bare") title='^Bare$'
  [ "$kind" = testo ] && prog=("$bare" --testo) title='^Bare$'
  "$misura" "$out.ms" /usr/bin/time -v -o "$out.time" "${prog[@]}" >"$out.log" 2>&1 &
  local pid=$!
  wait_until exists "$out.ms" || { echo "$kind: no window within 20 s" >&2; kill "$pid"; return 1; }
  wait_until has_window "$title" || { echo "$kind: no window titled $title" >&2; kill "$pid"; return 1; }
  local w
  w=$(window "$title")
  if [ "$kind" = scorrino ]; then
    # "Inizia gioco", at its design place (Enter would press "Fine gioco",
    # which has the focus at start).
    xdotool mousemove --window "$w" 41 236 click 1
    wait_until has_window '^Il tempo parte alla prima mossa\.$' || { echo "scorrino: the game did not start" >&2; kill "$pid"; return 1; }
    w=$(window '^Il tempo parte alla prima mossa\.$')
  fi
  "$helper" chiudi "$w"
  wait "$pid" || { echo "$kind: ended with status $?" >&2; return 1; }
  local kb
  kb=$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$out.time")
  echo "$(cat "$out.ms") $kb"
}

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# One unmeasured run of each warms the file cache and the font cache.
kinds=(bare testo scorrino)
for k in "${kinds[@]}"; do run_one "$k" warm >/dev/null || exit 1; done

for k in "${kinds[@]}"; do : >"$work/$k.all"; done
for i in $(seq "$runs"); do
  for k in "${kinds[@]}"; do run_one "$k" "$i" >>"$work/$k.all" || exit 1; done
done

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
