# What run.sh, ciclo.sh, due_copie.sh and wayland.sh share, sourced by each
# (and by tests/casa_propria.sh, for its home folder): it only defines
# functions and the poll rate. The functions use the caller's variables bin,
# helper, work, prog_pid, xvfb_pid and, while a window manager runs, wm_pid;
# log, scen and ini where a script keeps a program's output, names its
# scenario and reads its settings file; and the caller's fail(), as each
# script reports a failure its own way.

source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh" || return 1

# Ends what the run started and removes its work folder: the scripts set it
# as their EXIT trap, so that nothing outlives a run that failed half way.
cleanup() {
  [ -n "$prog_pid" ] && kill "$prog_pid" 2>/dev/null
  [ -n "${wm_pid:-}" ] && kill "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}

# Points HOME and the XDG folders into the run's work folder, so that
# neither the program nor the tools around it (openbox, ImageMagick, Qt's
# caches) write into the home folder of whoever runs the suite. The scripts
# still give each run of the program a configuration folder of its own.
casa_propria() {
  export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime"
  export XDG_CONFIG_HOME="$HOME/.config" XDG_CACHE_HOME="$HOME/.cache"
  export XDG_DATA_HOME="$HOME/.local/share" XDG_STATE_HOME="$HOME/.local/state"
  mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME" "$XDG_STATE_HOME" &&
    mkdir -m 700 "$XDG_RUNTIME_DIR"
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
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/setup.sh --tests installs it)"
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

titolo() { xdotool getwindowname "$1" 2>/dev/null; }

# --- the program, its output to log
avvia() {
  echo "--- start" >>"$log"
  "$bin" >>"$log" 2>&1 &
  prog_pid=$!
}
finito() { ! kill -0 "$prog_pid" 2>/dev/null; }

# --- the settings file: a fresh configuration folder for the scenario, ini
# the file in it
nuova_configurazione() {
  export XDG_CONFIG_HOME="$work/$scen/config"
  rm -rf "$XDG_CONFIG_HOME"
  mkdir -p "$XDG_CONFIG_HOME/Nordavo"
  ini="$XDG_CONFIG_HOME/Nordavo/Scorrino.ini"
}
# The value of KEY in SECTION, or nothing with status 1 when it is missing.
valore() {
  [ -f "$ini" ] || return 1
  awk -v s="[$1]" -v k="$2" '
    /^\[/ { dentro = ($0 == s); next }
    dentro { i = index($0, "="); if (i && substr($0, 1, i - 1) == k) { print substr($0, i + 1); trovato = 1; exit } }
    END { exit !trovato }' "$ini"
}
# Fails unless KEY in SECTION is VALUE.
vale() {
  local v
  v=$(valore "$1" "$2") || fail "the settings file has no $2 in [$1]; it reads: $(tr '\n' ' ' <"$ini" 2>/dev/null)"
  [ "$v" = "$3" ] || fail "$2 in [$1] is \"$v\", not \"$3\""
}
