#!/usr/bin/env bash
# The real program in a Wayland session, as Debian 12's GNOME and KDE Plasma
# start one: a compositor (weston, headless) with Xwayland beside it.
#
#   wayland.sh SCORRINO ARTIFACTS TAVOLA_X
#
# - xcb: no platform asked for (QT_QPA_PLATFORM unset) in the Wayland session
#   with an X display at hand: the program runs on that X display, where it
#   places its own windows. Its dialog is an X window there; the placement
#   stored by a Wayland run (the place of Qt's own title bar, -45,-450) is
#   brought onto the screen, and the end of the session (SIGTERM) stores
#   that place.
# - wayland: QT_QPA_PLATFORM=wayland, which always wins: the program runs on
#   Wayland, where the compositor places every window. The dialog's client
#   area is its whole design size, 542x423, with Qt's own title bar round
#   it (the window's geometry in the protocol, WAYLAND_DEBUG), and no X
#   window shows; the end of the session leaves Left and Top as an earlier
#   run stored them, or missing.
#
# weston's headless output has neither keyboard nor pointer, so nothing is
# typed or clicked here: the game window's fitting and its close on Wayland
# are the runtime suite's. The run starts its own weston, on a socket and in
# a runtime folder of its own; Xwayland takes the first free X display.
# Screenshots (weston's own, and X windows' through TAVOLA_X), the
# program's output and the settings files go to ARTIFACTS/SCENARIO.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/comune.sh" || { echo "e2e FAILED: no comune.sh beside $0" >&2; exit 1; }

bin=${1:?usage: wayland.sh SCORRINO ARTIFACTS TAVOLA_X}
art_base=${2:?usage: wayland.sh SCORRINO ARTIFACTS TAVOLA_X}
helper=${3:?usage: wayland.sh SCORRINO ARTIFACTS TAVOLA_X}

scen=setup
art=$art_base
log=/dev/null
work=$(mktemp -d)
xvfb_pid=
prog_pid=
weston_pid=
trap '[ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null && wait "$weston_pid" 2>/dev/null; cleanup' EXIT

fail() {
  echo "e2e wayland $scen FAILED: $*" >&2
  mostra_uscita "$log"
  [ -f "${ini:-}" ] && cp "$ini" "$art/Scorrino-at-failure.ini" 2>/dev/null
  echo "--- weston's output:" >&2
  tail -n 15 "$work/weston.log" >&2
  echo "--- screenshots and settings in $art" >&2
  exit 1
}

controlla_strumenti weston Xwayland xdotool xwininfo
mkdir -p "$art_base"

# --- the session: weston on a socket of its own, Xwayland beside it
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
presa="scorrino-e2e-$$"
# --debug lets weston-screenshooter take the screen.
weston --backend=headless-backend.so --use-pixman --xwayland --socket="$presa" --width=1280 --height=1024 \
  --idle-time=0 --debug >"$work/weston.log" 2>&1 &
weston_pid=$!
x_pronto() { grep -q 'xserver listening on display :[0-9]*' "$work/weston.log" && [ -S "$XDG_RUNTIME_DIR/$presa" ]; }
poll 30 x_pronto || fail "weston did not start with Xwayland within 30 s"
unset QT_QPA_PLATFORM QT_SCALE_FACTOR WAYLAND_DEBUG
export WAYLAND_DISPLAY=$presa XDG_SESSION_TYPE=wayland
DISPLAY=$(grep -o 'xserver listening on display :[0-9]*' "$work/weston.log" | head -n1 | sed 's/.* //')
export DISPLAY
unset LC_ALL LC_NUMERIC LC_TIME LC_MESSAGES LANGUAGE
export LANG=it_IT.UTF-8
echo "weston on $WAYLAND_DISPLAY, Xwayland on $DISPLAY"

RE_DIALOGO='^Classifica dei primi 10$'
finestra_x() { xdotool search --onlyvisible --name "$RE_DIALOGO" 2>/dev/null | head -n1; }
dialogo=
dialogo_x() { dialogo=$(finestra_x); [ -n "$dialogo" ]; }
schermata() {
  command -v weston-screenshooter >/dev/null || return 0
  (cd "$work" && rm -f wayland-screenshot-*.png && timeout 10 weston-screenshooter >/dev/null 2>&1) &&
    mv "$work"/wayland-screenshot-*.png "$art/$1.png" 2>/dev/null || echo "could not keep weston's screenshot $1" >&2
}

# SIGTERM, as the end of the session sends it; the program saves and ends
# with status 0.
termina() {
  kill -TERM "$prog_pid" 2>/dev/null || fail "the program was gone before SIGTERM"
  poll 20 finito || fail "the program did not end within 20 s of SIGTERM"
  wait "$prog_pid"
  local status=$?
  prog_pid=
  [ "$status" -eq 0 ] || fail "the program ended with status $status after SIGTERM"
}

manca() {
  local v
  if v=$(valore Form "$1"); then fail "$1 was written as \"$v\": it should be left as it was, missing"; fi
}

scenario_xcb() {
  nuova_configurazione
  printf '[Form]\nVarie=0\nLeft=-45\nTop=-450\nWidth=7500\nHeight=6000\n' >"$ini"
  avvia
  poll 30 dialogo_x || fail "no dialog on the X display $DISPLAY within 30 s: the program did not choose it"
  "$helper" foto "$dialogo" "$art/dialogo.png" || echo "could not keep the dialog's screenshot" >&2
  schermata schermo
  termina
  # Gone from the screen too before the next scenario looks at it.
  senza_dialogo() { [ -z "$(finestra_x)" ]; }
  poll 10 senza_dialogo || fail "the dialog stayed on the X display after the program ended"
  cp "$ini" "$art/Scorrino.ini"
  # Brought onto the screen at start, and stored where it stood.
  vale Form Left 0
  vale Form Top 0
  vale Form Width 7500
  vale Form Height 6000
  vale Form Modo 0
}

scenario_wayland() {
  nuova_configurazione
  printf '[Form]\nNome=Wanda\n' >"$ini"
  local protocollo="$art/protocollo.log" toplevel superficie geometria w h
  echo "--- start" >>"$log"
  QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=1 "$bin" >>"$log" 2>"$protocollo" &
  prog_pid=$!
  # The dialog's toplevel, its surface and the window geometry it gives
  # the compositor last (the client area with Qt's title bar round it).
  geometria() {
    toplevel=$(grep -o 'xdg_toplevel@[0-9]*\.set_title("Classifica dei primi 10")' "$protocollo" | tail -n1 | sed 's/\..*//')
    [ -n "$toplevel" ] || return 1
    superficie=$(grep -o "xdg_surface@[0-9]*\.get_toplevel(new id $toplevel)" "$protocollo" | tail -n1 | sed 's/\..*//')
    [ -n "$superficie" ] || return 1
    read -r w h < <(grep -o "$superficie\.set_window_geometry([-0-9]*, [-0-9]*, [0-9]*, [0-9]*)" "$protocollo" |
      tail -n1 | sed 's/.*(\(.*\))/\1/; s/,//g' | awk '{ print $3, $4 }')
    [ -n "${w:-}" ]
  }
  poll 30 geometria || fail "no dialog on Wayland within 30 s: $(grep -c . "$protocollo") lines of protocol, $(tail -n 3 "$protocollo" | tr '\n' ' ')"
  # Qt draws its own title bar on weston, round the client area: the whole
  # window is larger than the dialog's design size.
  [ "$w" -gt 542 ] && [ "$h" -gt 423 ] ||
    fail "the dialog's window on Wayland is ${w}x$h: its title bar is inside its design size of 542x423"
  [ -z "$(finestra_x)" ] || fail "the dialog is an X window: QT_QPA_PLATFORM=wayland was not taken"
  echo "wayland: the dialog's window is ${w}x$h"
  schermata dialogo
  termina
  cp "$ini" "$art/Scorrino.ini"
  # The compositor places the windows: the place is left as it was.
  manca Left
  manca Top
  # The game window was never on the screen: its size is the one it had.
  vale Form Width 6300
  vale Form Height 6375
  vale Form Nome Wanda
  vale Form Varie 1
}

for scen in xcb wayland; do
  art="$art_base/$scen"
  mkdir -p "$art" "$work/$scen"
  rm -f "$art"/*.png "$art"/*.ini "$art"/*.log
  log="$art/scorrino.log"
  : >"$log"
  "scenario_$scen"
  echo "$scen passed"
done
scen=all
echo "e2e wayland: passed"
