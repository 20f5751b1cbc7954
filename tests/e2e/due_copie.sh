#!/usr/bin/env bash
# The real program where a player's desktop differs from one copy in one
# locale, in a real X server, driven by real input events:
#
#   due_copie.sh SCORRINO ARTIFACTS TAVOLA_X [SCENARIO...]
#
# SCENARIO is one or both of (both, in this order, when none is named):
#   due     the game started twice on one settings folder: both copies open
#           their dialog on the same empty ranking and play a game to the
#           name prompt; the names are given one after the other. Both
#           results are stored, the second copy's dialog shows both, the
#           first copy's close undoes nothing of the second's, and section
#           "Form" is the last closer's;
#   locale  a ranking written under it_IT, the game started under LANG=C: a
#           date still reads as its day, the game entered writes it again in
#           the C form, and a date that reads in no form is written back as
#           it stands.
#
# One bare Xvfb of its own on a display it picks itself; each scenario has
# its own configuration folder. Screenshots of the windows met, the
# programs' output and the settings files go to ARTIFACTS/SCENARIO; on a
# failure, the whole screen too.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/comune.sh" || { echo "e2e FAILED: no comune.sh beside $0" >&2; exit 1; }

leggi_argomenti "due locale" "$@"

ini=
# The copies running, by the letter the scenario gives them.
declare -A pid=()
termina() {
  local p
  for p in "${pid[@]}"; do kill "$p" 2>/dev/null; done
  cleanup
}
prepara_corsa termina

fail() {
  echo "e2e $scen FAILED: $*" >&2
  local c
  for c in "${!pid[@]}"; do mostra_uscita "$art/scorrino-$c.log"; done
  conserva_e_esci
}

controlla_strumenti Xvfb xdotool xwininfo
poll_al_secondo=20
avvia_xvfb 1280x1024x24 "$work/xvfb.log" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
unset QT_QPA_PLATFORM

RE_DIALOGO='^Classifica dei primi 10$'
RE_PRONTA='^Il tempo parte alla prima mossa\.$'
RE_SCORRINO='^Scorrino$'

foto() { "$helper" foto "$1" "$art/$2.png" || echo "could not keep the screenshot $2" >&2; }

# --- the copies and their windows
# Starts copy C (a letter) of the program on the scenario's folder.
avvia() {
  "$bin" >>"$art/scorrino-$1.log" 2>&1 &
  pid[$1]=$!
}
trovata=
di() { trovata=$(xdotool search --all --pid "${pid[$1]}" --onlyvisible --name "$2" 2>/dev/null | head -n1); [ -n "$trovata" ]; }
# Waits for copy C's visible window titled REGEX and puts its id in VAR.
attendi_di() {
  local var=$1 c=$2 regex=$3 cosa=$4
  poll 30 di "$c" "$regex" || fail "copy $c shows no $cosa (a window titled $regex) within 30 s"
  printf -v "$var" %s "$trovata"
}
finita() { ! kill -0 "${pid[$1]}" 2>/dev/null; }
attendi_fine() {
  local c=$1 stato
  poll 20 finita "$c" || fail "copy $c did not end within 20 s of its \"Fine gioco\""
  wait "${pid[$c]}"
  stato=$?
  unset "pid[$c]"
  [ "$stato" -eq 0 ] || fail "copy $c ended with status $stato"
}

# Both copies stand at one place: a click goes to the window on top, so the
# window is raised first (inizia, fine_gioco, modo: comune.sh).
alza_prima=1

# How many rows of results the dialog's grid shows, once it is on top.
righe=
righe_sono() { righe=$("$helper" righe "$1") && [ "$righe" = "$2" ]; }
mostra_righe() {
  xdotool windowraise "$1" || fail "xdotool could not raise the dialog"
  poll 10 righe_sono "$1" "$2" || fail "$3 shows ${righe:-no} rows of results, not $2"
}

# Plays the game in window W of copy C to the solved board, one arrow key a
# move, each move seen on the board before the next; leaves the name prompt
# that the last move brings up in prompt.
prompt=''
gioca() {
  local c=$1 w=$2
  xdotool windowraise "$w" || fail "xdotool could not raise the game window of copy $c"
  leggi_tavola "$w" numeri "copy $c"
  premi_soluzione "$w" numeri "copy $c"
  attendi_di prompt "$c" "$RE_SCORRINO" "name prompt after the last of its $mosse_premute moves"
  echo "copy $c: board $tavola solved in $mosse_premute moves"
}
# Gives NAME in copy C's name prompt P.
rispondi() {
  local c=$1 p=$2 nome=$3
  xdotool windowfocus --sync "$p" key --clearmodifiers ctrl+a type --delay 5 "$nome" ||
    fail "xdotool could not type the name in copy $c's prompt"
  xdotool key Return || fail "xdotool could not press Enter"
  chiuso() { ! xdotool getwindowname "$p" >/dev/null 2>&1 || ! xwininfo -id "$p" 2>/dev/null | grep -q IsViewable; }
  poll 10 chiuso || fail "copy $c's name prompt is still open after Enter"
}

# --- the settings file
# The value of KEY (as the file writes it: "1\Nome", "Modo"), or status 1.
valore() { awk -v k="$1=" 'index($0, k) == 1 { print substr($0, length(k) + 1); f = 1; exit } END { exit !f }' "$ini"; }
vale() {
  local v
  v=$(valore "$1") || fail "the settings file has no $1; it reads: $(tr '\n' ' ' <"$ini" 2>/dev/null)"
  [ "$v" = "$2" ] || fail "$1 is \"$v\", not \"$2\""
}
nomi() { sed -n 's/^[0-9]*\\Nome=//p' "$ini" 2>/dev/null | sort | tr '\n' ' '; }

configurazione() {
  export XDG_CONFIG_HOME="$work/$scen/config"
  mkdir -p "$XDG_CONFIG_HOME/Nordavo"
  ini="$XDG_CONFIG_HOME/Nordavo/Scorrino.ini"
}

# --- the scenarios

scenario_due() {
  configurazione
  export LANG=it_IT.UTF-8
  local da db ga gb pa pb
  avvia a
  attendi_di da a "$RE_DIALOGO" "dialog at start"
  avvia b
  attendi_di db b "$RE_DIALOGO" "dialog at start"
  # Both read the ranking when their dialog opened: it is empty.
  mostra_righe "$da" 0 "copy a's first dialog"
  mostra_righe "$db" 0 "copy b's first dialog"
  inizia "$da"
  attendi_di ga a "$RE_PRONTA" "game window"
  gioca a "$ga"
  pa=$prompt
  inizia "$db"
  attendi_di gb b "$RE_PRONTA" "game window"
  gioca b "$gb"
  pb=$prompt
  foto "$pb" prompt-b
  [ -z "$(nomi)" ] || fail "a result was stored before a name was given: $(nomi)"

  rispondi a "$pa" Anna
  attendi_di da a "$RE_DIALOGO" "dialog after its game"
  [ "$(nomi)" = "Anna " ] || fail "after copy a's name the store holds: $(nomi)"
  rispondi b "$pb" Bruno
  attendi_di db b "$RE_DIALOGO" "dialog after its game"
  cp "$ini" "$art/dopo-i-nomi.ini"
  [ "$(nomi)" = "Anna Bruno " ] || fail "copy b's result went over copy a's: the store holds $(nomi)"
  mostra_righe "$db" 2 "copy b's dialog after its game"
  foto "$db" dialogo-b
  mostra_righe "$da" 1 "copy a's dialog, shown before copy b's name"
  foto "$da" dialogo-a

  # Copy a ends first, copy b last, with the smaller tiles picked.
  fine_gioco "$da"
  attendi_fine a
  [ "$(nomi)" = "Anna Bruno " ] || fail "copy a's close undid copy b's result: the store holds $(nomi)"
  modo "$db" 1
  fine_gioco "$db"
  attendi_fine b
  cp "$ini" "$art/Scorrino.ini"
  [ "$(nomi)" = "Anna Bruno " ] || fail "after both closes the store holds $(nomi)"
  vale Modo 1
  vale Nome Bruno
}

scenario_locale() {
  configurazione
  # Written by runs under it_IT: a day above 12, and a date a hand edit broke.
  cat >"$ini" <<'EOF'
[Giocatori]
1\Nome=Anna
1\Mosse=80
1\Data=28/11/2025 02:21:57
1\Secondi=60
1\Decimi=0
2\Nome=Rotta
2\Mosse=90
2\Data=ieri sera
2\Secondi=70
2\Decimi=0
EOF
  export LANG=C
  unset LC_ALL LC_TIME
  local d g
  avvia a
  attendi_di d a "$RE_DIALOGO" "dialog at start"
  mostra_righe "$d" 2 "the dialog at start"
  foto "$d" dialogo-iniziale
  inizia "$d"
  attendi_di g a "$RE_PRONTA" "game window"
  gioca a "$g"
  rispondi a "$prompt" Carla
  attendi_di d a "$RE_DIALOGO" "dialog after the game"
  mostra_righe "$d" 3 "the dialog after the game"
  foto "$d" dialogo-con-risultato
  fine_gioco "$d"
  attendi_fine a
  cp "$ini" "$art/Scorrino.ini"
  vale '1\Data' "28 Nov 2025 02:21:57"
  vale '2\Data' "ieri sera"
  local oggi
  oggi=$(valore '3\Data') || fail "the new result has no date"
  [[ $oggi == "$(LC_ALL=C date +'%-d %b %Y') "[0-2][0-9]:[0-5][0-9]:[0-5][0-9] ]] ||
    [[ $oggi == "$(LC_ALL=C date -d '-1 min' +'%-d %b %Y') "* ]] ||
    fail "the new result is dated \"$oggi\", not today in the C form (d MMM yyyy HH:mm:ss)"
}

esegui_scenari due_copie
