# What run.sh and ciclo.sh share, sourced by both: it only defines
# functions and the poll rate. The functions use the caller's variables bin,
# helper, work, prog_pid, xvfb_pid and, while a window manager runs, wm_pid;
# and the caller's fail(), as each script reports a failure its own way.

# Ends what the run started and removes its work folder: the scripts set it
# as their EXIT trap, so that nothing outlives a run that failed half way.
cleanup() {
  [ -n "$prog_pid" ] && kill "$prog_pid" 2>/dev/null
  [ -n "${wm_pid:-}" ] && kill "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}

# The last lines the program wrote to LOG, for the report of a failure.
mostra_uscita() {
  if [ -s "$1" ]; then
    echo "--- program output:" >&2
    tail -n 30 "$1" >&2
  fi
}

# Fails unless the TOOLs, the program and the helper are there, before any
# of them is needed.
controlla_strumenti() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/setup.sh installs it)"
  done
  [ -x "$bin" ] || fail "no program at $bin"
  [ -x "$helper" ] || fail "no helper at $helper (build the tavola_x target)"
}

# Polls COMMAND poll_al_secondo times a second (more than once) until it
# succeeds, for at most SECONDS; gives 2 at once when the program has ended
# meanwhile, unless COMMAND holds once more: a state reached just as the
# program ended is still reached.
poll_al_secondo=10
poll() {
  local seconds=$1
  shift
  local tries=$((seconds * poll_al_secondo)) pausa
  printf -v pausa '0.%03d' $((1000 / poll_al_secondo))
  while [ "$tries" -gt 0 ]; do
    if "$@"; then return 0; fi
    if [ -n "$prog_pid" ] && ! kill -0 "$prog_pid" 2>/dev/null; then "$@" && return 0; return 2; fi
    sleep "$pausa"
    tries=$((tries - 1))
  done
  return 1
}

# Starts a bare Xvfb with a screen of SIZE (WxHxDEPTH) on a display it picks
# itself, so that runs side by side never meet, its output to LOG; exports
# DISPLAY. Gives 1 when no display came within 30 s. The server keeps its
# resources (xrdb's Xft.dpi) when its last client leaves.
display_ready() { [ -s "$work/display" ]; }
avvia_xvfb() {
  Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp -noreset 3>"$work/display" 2>"$2" &
  xvfb_pid=$!
  poll 30 display_ready || return 1
  DISPLAY=":$(head -n1 "$work/display")"
  export DISPLAY
}

titolo() { xdotool getwindowname "$1" 2>/dev/null; }
