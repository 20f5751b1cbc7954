# What run.sh, ciclo.sh, due_copie.sh and wayland.sh share, sourced by each
# (and by tests/casa_propria.sh, for its home folder): it only defines
# functions, the poll rate and the board's variables. The functions use the caller's variables bin,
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

# --- what ciclo.sh and due_copie.sh share besides (prepara_corsa also)

# The state a run starts from: the scenario "setup" (scen) with its
# artifacts in art_base, the program's output nowhere yet (log), a work
# folder of its own (work), nothing started, and a home folder inside work.
# TRAP is the run's EXIT trap (cleanup, or a command that ends with it),
# set before anything can fail.
prepara_corsa() {
  scen=setup art=$art_base log=/dev/null
  work=$(mktemp -d)
  xvfb_pid= prog_pid= wm_pid=
  trap "$1" EXIT
  casa_propria || { echo "e2e FAILED: could not make a home folder in $work" >&2; exit 1; }
}

# The arguments SCORRINO ARTIFACTS TAVOLA_X [SCENARIO...] into bin,
# art_base, helper and scenari; the scenarios DEFAULTS (one word, blanks
# between them) where none is named.
leggi_argomenti() {
  local predefiniti=$1 uso
  shift
  uso="usage: $(basename "$0") SCORRINO ARTIFACTS TAVOLA_X [SCENARIO...]"
  bin=${1:?$uso} art_base=${2:?$uso} helper=${3:?$uso}
  shift 3
  scenari=("$@")
  [ "${#scenari[@]}" -gt 0 ] || read -ra scenari <<<"$predefiniti"
}

# The end of a failure, once the script's fail() has said what failed and
# shown the program's output: the settings file and the whole screen as they
# stood are kept in art, and the run ends.
conserva_e_esci() {
  [ -f "${ini:-}" ] && cp "$ini" "$art/Scorrino-al-fallimento.ini" 2>/dev/null
  local root
  root=$(xwininfo -root 2>/dev/null | awk '/Window id:/ { print $4 }')
  [ -n "$root" ] && "$helper" foto "$root" "$art/schermo-al-fallimento.png" 2>/dev/null
  echo "--- screenshots and settings in $art" >&2
  exit 1
}

# Runs every scenario of scenari, each function scenario_NAME with art its
# own folder below art_base (emptied of earlier screenshots, settings files,
# pictures and output) and a folder of its own in work; the caller's
# prepara_scenario, when it has one, runs first. LABEL names the run in its
# last line.
esegui_scenari() {
  local etichetta=$1 inizio
  for scen in "${scenari[@]}"; do
    declare -F "scenario_$scen" >/dev/null || fail "no scenario $scen"
    art="$art_base/$scen"
    mkdir -p "$art" "$work/$scen"
    rm -f "$art"/*.png "$art"/*.ini "$art"/*.jpg "$art"/*.log
    if declare -F prepara_scenario >/dev/null; then prepara_scenario; fi
    inizio=$(date +%s.%N)
    "scenario_$scen"
    echo "$scen passed in $(awk -v a="$inizio" -v b="$(date +%s.%N)" 'BEGIN { printf "%.1f", b - a }') s"
  done
  scen=all
  echo "e2e $etichetta${etichetta:+ }${scenari[*]}: passed"
}

# --- the dialog's controls, clicked where their design places them (twips,
# 15 to a pixel) within FramePrincipale, which stands at 0,0. With
# alza_prima set the window is raised first: where two copies' windows stand
# at one place, a click goes to the one on top.
clic_in() {
  local w=$1 x=$2 y=$3
  if [ -n "${alza_prima:-}" ]; then xdotool windowraise "$w" || fail "xdotool could not raise $w"; fi
  xdotool mousemove --window "$w" "$x" "$y" click 1 || fail "xdotool could not click in $w"
}
# A click in the middle of a control at L,T of LARG by ALT.
clic_controllo() {
  local w=$1 l=$2 t=$3 larg=$4 alt=$5
  clic_in "$w" $(((l + larg / 2) / 15)) $(((t + alt / 2) / 15))
}
# Option buttons and check boxes are clicked on their mark, at their left.
clic_casella() {
  local w=$1 l=$2 t=$3 alt=$4
  clic_in "$w" $((l / 15 + 7)) $(((t + alt / 2) / 15))
}
inizia() { clic_controllo "$1" 120 3360 1000 375; }
# The client area of window W on the screen: "X Y W H".
client() {
  xwininfo -id "$1" 2>/dev/null | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
    /Width:/ { w = $2 } /Height:/ { h = $2 } END { print x + 0, y + 0, w + 0, h + 0 }'
}
# "Fine gioco" lies low in the dialog: framed by a window manager, the
# client area is lower than the content and the horizontal bar covers the
# button. The player then scrolls the content to its end first: a click on
# the vertical bar's track gives it the focus, End takes it to its Max,
# which the program works out from the client area (the dialog's content
# frame is 6255 twips tall). The frame's sides are fl and fr.
fine_gioco() {
  local w=$1 su=0 ch
  if [ -n "${wm_pid:-}" ]; then
    read -r _ _ _ ch <<<"$(client "$w")"
    xdotool mousemove --window "$w" $((542 - fl - fr - 8)) 60 click 1 || fail "xdotool could not click the dialog's bar"
    xdotool key End || fail "xdotool could not press End"
    su=$(awk -v h="$ch" 'BEGIN { m = (6255 - (h * 15 * 1.9 - 6255)) / 1.9; if (m < 0) m = 0; printf "%d", int(int(m + 0.5) / 15 + 0.5) }')
  fi
  clic_controllo "$w" 2280 $((5760 - su * 15)) 900 375
}
# The mode's option button: 0 numbers, 1 small numbers, 2 a picture.
modo() {
  case $2 in
    0) clic_casella "$1" 1200 3240 195 ;;
    1) clic_casella "$1" 1200 3480 255 ;;
    2) clic_casella "$1" 1200 3720 255 ;;
  esac
}

# --- the board
# Reads the board of window W with tiles of KIND into tavola, vicina (c r x
# y of a tile beside the empty cell), dopo (the board once that tile has
# moved) and sedici.
tavola='' vicina='' dopo='' sedici='' lettura=''
leggi_ora() {
  lettura=$("$helper" tavola "$2" "$1" 2>&1) || return 1
  tavola=$(sed -n 's/^tavola //p' <<<"$lettura")
  vicina=$(sed -n 's/^vicina //p' <<<"$lettura")
  dopo=$(sed -n 's/^dopo //p' <<<"$lettura")
  sedici=$(sed -n 's/^sedici //p' <<<"$lettura")
}
leggi_tavola() { poll 20 leggi_ora "$1" "$2" || fail "could not read the board of $3: $lettura"; }

# Waits until window W shows BOARD, no tile with a border (or BORDER) and tile
# 16 hidden (or SIXTEEN).
attendi_tavola() {
  local w=$1 tipo=$2 attesa=$3 cosa=$4 bordo_atteso=${5:--} sedici_atteso=${6:-vuota} esito
  esito=$("$helper" attendi "$tipo" "$w" "$attesa" 10 "$bordo_atteso" "$sedici_atteso" 2>&1) || fail "$cosa: $esito"
}

# Solves the board just read (tavola) in window W, tiles of KIND: gives the
# window the focus, notes the moment in inizio_mosse, and presses one arrow
# key a move, each move but the last seen on the board before the next key.
# After each of those it runs DOPO_MOSSA, when given, with W, the move's
# number and its key. The number of moves goes to mosse_premute.
mosse_premute=0 inizio_mosse=''
premi_soluzione() {
  local w=$1 tipo=$2 cosa=$3 dopo_mossa=${4:-} righe riga tasto attesa
  mapfile -t righe < <("$helper" risolvi "$tavola")
  [ "${#righe[@]}" -gt 0 ] || fail "$cosa: found no moves that solve $tavola"
  xdotool windowfocus --sync "$w" || fail "xdotool could not give the game window of $cosa the focus"
  inizio_mosse=$(date +%s.%N)
  mosse_premute=0
  for riga in "${righe[@]}"; do
    tasto=${riga%% *} attesa=${riga#* }
    mosse_premute=$((mosse_premute + 1))
    xdotool key "$tasto" || fail "xdotool could not press $tasto"
    [ "$mosse_premute" -eq "${#righe[@]}" ] && break
    attendi_tavola "$w" "$tipo" "$attesa" "$cosa, move $mosse_premute ($tasto)"
    if [ -n "$dopo_mossa" ]; then "$dopo_mossa" "$w" "$mosse_premute" "$tasto"; fi
  done
}
