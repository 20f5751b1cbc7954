#!/usr/bin/env bash
# The real program in a real X server, driven by real input events.
#
#   run.sh SCORRINO ARTIFACTS [TAVOLA_X]
#
# Starts a bare Xvfb on a free display with a fresh configuration folder,
# starts the game from its dialog, moves one tile by a mouse click and one by
# an arrow key, waits for the clock in the title, closes the window as a
# window manager would and checks what the close wrote to the settings file.
# Screenshots and the program's output go to ARTIFACTS. TAVOLA_X is the
# helper built beside the tests (default: tests/e2e/tavola_x next to the
# program).
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/comune.sh" || { echo "e2e FAILED: no comune.sh beside $0" >&2; exit 1; }

bin=${1:?usage: run.sh SCORRINO ARTIFACTS [TAVOLA_X]}
art=${2:?usage: run.sh SCORRINO ARTIFACTS [TAVOLA_X]}
helper=${3:-$(dirname "$bin")/tests/e2e/tavola_x}
mkdir -p "$art"
rm -f "$art"/*.png "$art"/*.log "$art"/*.ini

work=$(mktemp -d)
xvfb_pid=
prog_pid=
trap cleanup EXIT
casa_propria || { echo "e2e FAILED: could not make a home folder in $work" >&2; exit 1; }

fail() {
  echo "e2e FAILED: $*" >&2
  mostra_uscita "$art/scorrino.log"
  exit 1
}

controlla_strumenti Xvfb xdotool import xwininfo

# Every wait looks again each 0.1 s.
poll_al_secondo=10

# --- a bare X server
avvia_xvfb 1280x1024x24 "$art/xvfb.log" || fail "Xvfb did not start (see $art/xvfb.log)"
echo "Xvfb on $DISPLAY"

export XDG_CONFIG_HOME="$work/config"
mkdir -p "$XDG_CONFIG_HOME"
unset QT_QPA_PLATFORM
ini="$XDG_CONFIG_HOME/Nordavo/Scorrino.ini"

started=$(date +%s.%N)
"$bin" >"$art/scorrino.log" 2>&1 &
prog_pid=$!

finestra() { xdotool search --name "$1" 2>/dev/null | head -n1; }
scatta() { import -window "$1" "$art/$2.png" 2>>"$art/import.log" || echo "could not take the screenshot $2" >&2; }

# --- the dialog at start: a click on "Inizia gioco" (at its design place,
# 120,3360 twips, 1000x375: its middle is 41,236 pixels). Enter would not do:
# at start the focus is on "Fine gioco", the first button in the tab order.
inizia_x=41 inizia_y=236
dialog=
game=
first_window() {
  dialog=$(finestra '^Classifica dei primi 10$')
  game=$(finestra '^Il tempo parte alla prima mossa\.$')
  [ -n "$dialog" ] || [ -n "$game" ]
}
poll 30 first_window || fail "neither the dialog nor the game window appeared within 30 s"
if [ -n "$dialog" ]; then
  scatta "$dialog" 0-dialogo
  xdotool mousemove --window "$dialog" "$inizia_x" "$inizia_y" click 1 || fail "could not click in the dialog"
fi

ready_window() { game=$(finestra '^Il tempo parte alla prima mossa\.$'); [ -n "$game" ]; }
poll 30 ready_window || fail "no window titled \"Il tempo parte alla prima mossa.\" within 30 s; windows: $(xdotool search --name . 2>/dev/null | while read -r w; do printf '[%s] ' "$(titolo "$w")"; done)"
mapped() { xwininfo -id "$game" 2>/dev/null | grep -q 'IsViewable'; }
poll 10 mapped || fail "the game window is not mapped"
awk -v a="$started" -v b="$(date +%s.%N)" 'BEGIN { printf "game window up %.2f s after launch\n", b - a }'

# Reads the board off a fresh screenshot into: c r nc nr x y
leggi() {
  scatta "$game" "$1"
  board=($("$helper" leggi "$art/$1.png")) || return 1
  [ "${#board[@]}" -eq 6 ]
}

leggi 1-pronta || fail "could not read the board off the screenshot"
echo "empty cell ${board[0]},${board[1]}; clicking the tile at ${board[2]},${board[3]}"
want_c=${board[2]} want_r=${board[3]}

# --- a real click on a tile that borders the empty cell
xdotool mousemove --window "$game" "${board[4]}" "${board[5]}" click 1 || fail "xdotool could not click"
base_re='^Scorrino .{15} '
clock_zero() { titolo "$game" | grep -Eq "${base_re}0 Sec\.$"; }
poll 10 clock_zero || fail "the click did not start the game: the title is \"$(titolo "$game")\""
echo "title after the first move: $(titolo "$game")"
moved_to() { leggi "$1" && [ "${board[0]}" = "$2" ] && [ "${board[1]}" = "$3" ]; }
poll 10 moved_to 2-dopo-clic "$want_c" "$want_r" ||
  fail "after the click the empty cell is ${board[0]:-?},${board[1]:-?}, not $want_c,$want_r"

# --- a real arrow key that can move: Left moves the tile right of the empty
# cell, Right the one left of it
if [ "${board[0]}" -lt 4 ]; then key=Left want_c=$((board[0] + 1)); else key=Right want_c=$((board[0] - 1)); fi
want_r=${board[1]}
xdotool windowfocus --sync "$game" && xdotool key "$key" || fail "xdotool could not press $key"
poll 10 moved_to 3-dopo-tasto "$want_c" "$want_r" ||
  fail "after the $key key the empty cell is ${board[0]:-?},${board[1]:-?}, not $want_c,$want_r"
echo "$key moved the empty cell to $want_c,$want_r"

# --- the clock in the title
running() { titolo "$game" | grep -Eq "${base_re}[1-9][0-9]* Sec\.$"; }
poll 30 running || fail "the title did not show the running seconds within 30 s: \"$(titolo "$game")\""
echo "title with the clock: $(titolo "$game")"
scatta "$game" 4-orologio

# --- the player closes the window: the close request saves the settings
"$helper" chiudi "$game" || fail "could not ask the game window to close"
ended() { ! kill -0 "$prog_pid" 2>/dev/null; }
poll 20 ended || fail "the program did not end within 20 s of the close"
wait "$prog_pid"
status=$?
prog_pid=
[ "$status" -eq 0 ] || fail "the program ended with status $status"

[ -f "$ini" ] || fail "no settings file at $ini; the configuration folder holds: $(find "$XDG_CONFIG_HOME" | tr '\n' ' ')"
cp "$ini" "$art/Scorrino.ini"
form=$(awk '/^\[/{s=($0=="[Form]")} s' "$ini")
missing=()
for line in '^Modo=0$' '^Varie=1$' '^Left=-?[0-9]+$' '^Top=-?[0-9]+$' '^Width=[0-9]+$' '^Height=[0-9]+$' \
            '^Nome=$' '^File=$' '^Colore%20Sfondo=3972085$' '^Colore%20Bordo=9541184$'; do
  grep -Eq "$line" <<<"$form" || missing+=("$line")
done
[ "${#missing[@]}" -eq 0 ] || fail "section [Form] lacks ${missing[*]}; it reads: $(tr '\n' ' ' <<<"$form")"
echo "settings written: $(tr '\n' ' ' <<<"$form")"
echo "e2e passed"
