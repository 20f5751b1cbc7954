# What startup.sh and figure.sh share, sourced by both: a bare Xvfb of their
# own, and the launch of a program timed to its first mapped window, run
# after run with the programs taking turns.
#
# The sourcing script sets `scorrino`, `misura` (misura_avvio) and `helper`
# (tavola_x), and defines `program_of KIND` for every kind but scorrino: it
# sets `prog`, the command as an array, and `title`, a pattern of the first
# window's title (run_one's own locals, which bash lets a function it calls
# set).

source "$(dirname "${BASH_SOURCE[0]}")/../tests/e2e/xvfb.sh" || exit 2

need_tools() {
  local tool
  for tool in Xvfb xdotool /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; exit 2; }
  done
}

cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}

# Makes the scratch folder `work`, removed at exit with the server, and
# starts the server, which every program of the run then uses.
start_x() {
  work=$(mktemp -d)
  xvfb_pid=
  trap cleanup EXIT
  avvia_xvfb 1280x1024x24 /dev/null || { echo "Xvfb did not start" >&2; exit 2; }
  unset QT_QPA_PLATFORM
}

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

# One run of KIND, named TAG in the scratch folder: prints "milliseconds
# kilobytes".
run_one() {
  local kind=$1
  local out="$work/$kind.$2"
  export XDG_CONFIG_HOME="$out.config"
  mkdir -p "$XDG_CONFIG_HOME"
  local prog=("$scorrino") title='^Classifica dei primi 10$'
  [ "$kind" = scorrino ] || program_of "$kind"
  "$misura" "$out.ms" /usr/bin/time -v -o "$out.time" "${prog[@]}" >"$out.log" 2>&1 &
  local pid=$!
  wait_until exists "$out.ms" || { echo "$kind: no window within 20 s" >&2; kill "$pid"; return 1; }
  wait_until has_window "$title" || { echo "$kind: no window titled $title" >&2; kill "$pid"; return 1; }
  local w
  w=$(window "$title")
  if [ "$kind" = scorrino ]; then
    # "Inizia gioco", at its design place (120,3360 twips, 1000x375): Enter
    # would press "Fine gioco", which has the focus at start.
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

# RUNS runs of each KIND, taking turns so that a slow patch of the machine
# falls on all; the lines of run_one go to $work/KIND.all. Fails at the
# first run that fails, which has said why.
runs_in_turns() {
  local runs=$1 k i
  shift
  # One unmeasured run of each warms the file cache and the font cache.
  for k in "$@"; do run_one "$k" warm >/dev/null || return 1; done
  for k in "$@"; do : >"$work/$k.all"; done
  for i in $(seq "$runs"); do
    for k in "$@"; do run_one "$k" "$i" >>"$work/$k.all" || return 1; done
  done
}

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) print ""; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
