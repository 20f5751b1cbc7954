#!/usr/bin/env bash
# Whole games of the real program in a real X server, played to the solved
# board by real input events, as a player meets them:
#
#   ciclo.sh SCORRINO ARTIFACTS TAVOLA_X [SCENARIO...]
#
# SCENARIO is one or more of (all of them, in this order, when none is named):
#   ciclo       a game from start to the name prompt, the result in the next
#               dialog, "Fine gioco" and what the close stored;
#   modi        a game with small tiles, then one with a picture the test made;
#   classifica  the ranking filling up: nine results written by hand, the
#               tenth game fills the table, the eleventh replaces the slowest;
#   opzioni     "Mouse molto sensibile" (a press alone moves a tile) and the
#               window fitting itself to the board once the switch is set;
#   riavvio     settings, placement and results surviving two restarts, and
#               a game that does not enter a full table;
#   elimina     "Elimina le impostazioni e record alla fine del gioco":
#               answered No, then Yes, which leaves nothing stored;
#   sessione    the end of the desktop session: SIGTERM from the dialog and
#               from a game, and a second one while the question of
#               "Elimina le impostazioni" waits; what each left stored;
#   tastiera    Enter and Tab at the dialog at start: with its bars shown
#               (framed by a window manager) the focus is on the vertical
#               bar and Enter starts the game; without them it is on "Fine
#               gioco";
#   gestore     under a window manager (openbox), as on a desktop: the fitted
#               window dragged by its title bar stays fitted, and its place
#               comes back at the next start;
#   scala       the scales desktops give (Xft.dpi 120, 144 and 192, and
#               QT_SCALE_FACTOR 1.25, 1.5 and 1.75): the first dialog at its
#               design size, and in every mode the game window fitted to the
#               whole board and its frame, with no scroll bar;
#   fuori       placements stored off the screen, above it (as a Wayland
#               session stored them) and beyond its right edge, come back
#               with the whole title bar and the window on the screen.
#
# With E2E_GESTORE=openbox the whole run is under openbox, as on a desktop:
# every window is framed, and each scenario checks the places and sizes it
# knows (the dialogs' frame place and client area, the fitted game window,
# the placement a restart brings back) with the frame counted.
#
# A run starts one bare Xvfb of its own, on a display it picks itself, and
# each scenario starts from its own configuration folder. TAVOLA_X (built
# beside the tests) reads the board straight from the X server against the
# stored tile pictures or the picture's pieces, solves it, and closes windows
# as a window manager would: but for the scenario gestore there is none.
# Screenshots of every window met, the program's output and the settings
# files go to ARTIFACTS/SCENARIO; on a failure, the whole screen too.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/comune.sh" || { echo "e2e FAILED: no comune.sh beside $0" >&2; exit 1; }

leggi_argomenti "ciclo modi classifica opzioni riavvio elimina sessione tastiera gestore scala fuori" "$@"

prepara_corsa cleanup

fail() {
  echo "e2e $scen FAILED: $*" >&2
  mostra_uscita "$log"
  conserva_e_esci
}

controlla_strumenti Xvfb xdotool xwininfo xprop

# Every wait looks again each 0.05 s: a game waits for the board after each
# of its moves.
poll_al_secondo=20

# --- the X server, large enough for the dialog and the centred game window
# to stand side by side, so that the board stays in sight while the dialog is
# open
avvia_xvfb 1920x1200x24 "$work/xvfb.log" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
schermo_w=1920 schermo_h=1200
unset QT_QPA_PLATFORM
# The players' locale: dates day first, the decimal comma. Qt takes it from
# LANG whether or not the C library has it installed.
unset LC_ALL LC_NUMERIC LC_TIME LC_MESSAGES LANGUAGE
export LANG=it_IT.UTF-8

# --- the window manager, for the whole run or for the scenario gestore
gestore_pronto() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
avvia_gestore() {
  command -v openbox >/dev/null || fail "openbox is not installed (scripts/setup.sh --tests installs it)"
  openbox >"$1" 2>&1 &
  wm_pid=$!
  poll 20 gestore_pronto || fail "openbox did not take the screen within 20 s: $(cat "$1")"
}
gestore_di_corsa=
case ${E2E_GESTORE:-} in
  '') ;;
  openbox)
    mkdir -p "$art_base"
    avvia_gestore "$art_base/openbox.log"
    gestore_di_corsa=$wm_pid
    echo "the whole run under openbox"
    ;;
  *) fail "E2E_GESTORE=$E2E_GESTORE: only openbox is known" ;;
esac

# --- windows
finestra() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1; }
# The visible windows, each with its place and size: [title XxY WxH].
visibili() {
  local w
  for w in $(xdotool search --onlyvisible --name . 2>/dev/null); do
    printf '[%s %s] ' "$(titolo "$w")" "$(xwininfo -id "$w" 2>/dev/null |
      awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 } /Width:/ { w = $2 } /Height:/ { h = $2 }
           END { printf "%sx%s %sx%s", x, y, w, h }')"
  done
}
trovata=
cerca() { trovata=$(finestra "$1"); [ -n "$trovata" ]; }
# Waits for a visible window whose title matches REGEX and puts its id in
# the variable VAR.
attendi_finestra() {
  local var=$1 regex=$2 secondi=$3 cosa=$4
  poll "$secondi" cerca "$regex"
  case $? in
    0)
      printf -v "$var" %s "$trovata"
      # Under a window manager a window takes clicks where it stands once the
      # manager has framed it.
      if [ -n "$wm_pid" ]; then
        poll 10 incorniciata "$trovata" || fail "the window manager did not frame $cosa (no _NET_FRAME_EXTENTS)"
      else
        margini="0 0 0 0"
      fi
      read -r fl fr ft fb <<<"$margini"
      ;;
    2) fail "the program ended while waiting for $cosa" ;;
    *) fail "no $cosa (a window titled $regex) within $secondi s; visible windows: $(visibili)" ;;
  esac
}
scomparsa() { [ -z "$(finestra "$1")" ]; }
# The frame a window manager put round window W, into margini: "L R T B",
# and into fl fr ft fb for the window last waited for (0 in a bare server).
margini="0 0 0 0" fl=0 fr=0 ft=0 fb=0
incorniciata() {
  margini=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null |
    sed -n 's/.* = \([0-9]*\), \([0-9]*\), \([0-9]*\), \([0-9]*\)$/\1 \2 \3 \4/p')
  [ -n "$margini" ]
}

RE_DIALOGO='^Classifica dei primi 10$'
RE_PRONTA='^Il tempo parte alla prima mossa\.$'
RE_IMMAGINE="^Fare clic sull'immagine per mischiare\.\$"
RE_SCORRINO='^Scorrino$'
RE_OROLOGIO='^Scorrino .{15} [0-9]+ Sec\.$'

n_foto=0
foto() {
  local nome=${2// /-}
  n_foto=$((n_foto + 1))
  "$helper" foto "$1" "$art/$(printf %02d "$n_foto")-$nome.png" || echo "could not keep the screenshot $nome" >&2
}

ridimensiona() { clic_casella "$1" 120 3960 495; }
elimina() { clic_casella "$1" 120 4440 495; }
sensibile() { clic_casella "$1" 120 4920 300; }
# TxtFile lies in FrameFile (3360,3240) at 120,240, 3375x285.
scrivi_file() {
  local w=$1 file=$2
  clic_controllo "$w" $((3360 + 120)) $((3240 + 240)) 3375 285
  xdotool windowfocus --sync "$w" || fail "xdotool could not give the dialog the focus"
  xdotool key --clearmodifiers ctrl+a || fail "xdotool could not select the path box's text"
  xdotool type --delay 5 "$file" || fail "xdotool could not type the picture's path"
}

# Half of A - B, a half going to the even neighbour, as the program centres
# a window in twips.
meta() {
  local d=$(($1 - $2))
  if [ $((d % 2)) -eq 0 ]; then echo $((d / 2)); elif [ $(((d - 1) / 2 % 2)) -eq 0 ]; then echo $(((d - 1) / 2)); else echo $(((d + 1) / 2)); fi
}
# Fails unless window W's frame stands at X,Y (pixels) and is OW by OH
# outside: its client area is what the frame leaves, inside it.
posto_esterno() {
  local w=$1 x=$2 y=$3 ow=$4 oh=$5 cosa=$6 c
  c=$(client "$w")
  [ "$c" = "$((x + fl)) $((y + ft)) $((ow - fl - fr)) $((oh - ft - fb))" ] ||
    fail "$cosa: the client area is \"$c\" (x y w h), not that of a frame at $x,$y of ${ow}x$oh round which the window manager puts $fl $fr $ft $fb (l r t b)"
}
# The dialog: its design place 510,330 twips, 8130 (the grid's columns and
# the margins) by 6345 twips, frame included.
controlla_dialogo() { posto_esterno "$1" 34 22 542 423 "$2"; }
# Fails unless the message box or prompt W shows LINES lines of text, the
# text box as BOX (assente, vuoto or pieno), BUTTONS buttons and no icon.
controlla_finestrella() {
  local w=$1 righe=$2 campo=$3 pulsanti=$4 cosa=$5 letto
  letto=$("$helper" finestrella "$w" 2>&1) || fail "could not read $cosa: $letto"
  letto=$(tr '\n' ' ' <<<"$letto")
  [ "$letto" = "righe $righe campo $campo pulsanti $pulsanti icona no " ] ||
    fail "$cosa shows $letto, not $righe lines of text, text box $campo, $pulsanti buttons and no icon"
}

# --- the program (avvia and finito: comune.sh)
attendi_fine() {
  poll 20 finito || fail "the program did not end within 20 s of $1; visible windows: $(visibili)"
  wait "$prog_pid"
  local status=$?
  prog_pid=
  [ "$status" -eq 0 ] || fail "the program ended with status $status after $1"
}

# --- the settings file (valore and vale: comune.sh)
sezione() { awk -v s="[$1]" '/^\[/ { dentro = ($0 == s); next } dentro && NF' "$ini" 2>/dev/null | sort; }
# A result by hand, as the program writes one.
risultato() { printf '%s\\Nome=%s\n%s\\Mosse=%s\n%s\\Data=%s\n%s\\Secondi=%s\n%s\\Decimi=%s\n' \
  "$1" "$2" "$1" "$3" "$1" "$4" "$1" "$5" "$1" "$6"; }

# --- the board (leggi_tavola, attendi_tavola, premi_soluzione: comune.sh)
# Plays the game in window W (tiles of KIND) to the solved board: one arrow
# key per move, each move checked on the board before the next key. The last
# move solves the board and brings up the prompt or the message box, whose id
# it leaves in esito_finestra; the moves go to mosse, the seconds from the
# first key to the solved board to durata, the title at the end to titolo_fine.
# With GIA (moves already made, by the mouse) the clock runs already: the
# caller set inizio_partita before that first move.
mosse=0 durata=0 esito_finestra='' titolo_fine='' inizio_partita=''
gioca() {
  local w=$1 tipo=$2 cosa=$3 gia=${4:-0}
  leggi_tavola "$w" "$tipo" "$cosa"
  [ "$sedici" = vuota ] || fail "$cosa: tile 16 shows before the game"
  if [ "$gia" -eq 0 ]; then
    [ "$(titolo "$w")" = "Il tempo parte alla prima mossa." ] ||
      fail "$cosa: before the first move the title is \"$(titolo "$w")\""
  fi
  premi_soluzione "$w" "$tipo" "$cosa" durante_la_partita
  [ "$gia" -eq 0 ] && inizio_partita=$inizio_mosse
  echo "$cosa: board $tavola, solved in $mosse_premute moves"
  attendi_finestra esito_finestra "$RE_SCORRINO" 10 "name prompt or message box after the last move of $cosa"
  durata=$(awk -v a="$inizio_partita" -v b="$(date +%s.%N)" 'BEGIN { printf "%.1f", b - a }')
  mosse=$((mosse_premute + gia))
  titolo_fine=$(titolo "$w")
  echo "$titolo_fine" | grep -Eq "$RE_OROLOGIO" || fail "$cosa: once solved the title is \"$titolo_fine\""
  foto "$esito_finestra" "$cosa-risolto"
}
# After move I of gioca's game in window W: the clock shows from the first
# move on, and the tenth move is kept as a screenshot.
durante_la_partita() {
  local w=$1 i=$2
  if [ "$i" -eq 1 ]; then
    titolo "$w" | grep -Eq "$RE_OROLOGIO" || fail "$cosa: after the first move the title is \"$(titolo "$w")\""
  fi
  if [ "$i" -eq 10 ]; then foto "$w" "$cosa-in-gioco"; fi
}

# Answers the name prompt with NAME (empty: takes the name it offers).
rispondi_nome() {
  local w=$1 nome=$2
  xdotool windowfocus --sync "$w" || fail "xdotool could not give the name prompt the focus"
  if [ -n "$nome" ]; then
    xdotool key --clearmodifiers ctrl+a || fail "xdotool could not select the offered name"
    xdotool type --delay 5 "$nome" || fail "xdotool could not type the name"
  fi
  xdotool key Return || fail "xdotool could not press Enter"
  poll 10 scomparsa "$RE_SCORRINO" || fail "the name prompt is still open after Enter"
}

# The game window after a solved game, with the dialog open beside it: the
# solved board with the sixteenth tile showing.
risolta_con_sedici() {
  attendi_tavola "$1" "$2" "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16" "$3: the board behind the dialog" - visibile
}

# Checks that result SLOT holds NAME and MOVES, a date and time of today in
# the Italian form and a time of at least 1 s and at most SECONDS.
controlla_risultato() {
  local slot=$1 nome=$2 m=$3 massimo=$4 data secondi decimi
  vale Giocatori "$slot\\Nome" "$nome"
  vale Giocatori "$slot\\Mosse" "$m"
  data=$(valore Giocatori "$slot\\Data") || fail "result $slot has no date"
  [[ $data == "$(date +%d/%m/%Y) "[0-2][0-9]:[0-5][0-9]:[0-5][0-9] ]] || [[ $data == "$(date -d '-1 min' +%d/%m/%Y) "* ]] ||
    fail "result $slot is dated \"$data\", not today as dd/mm/yyyy hh:mm:ss"
  secondi=$(valore Giocatori "$slot\\Secondi") || fail "result $slot has no Secondi"
  decimi=$(valore Giocatori "$slot\\Decimi") || fail "result $slot has no Decimi"
  [[ $secondi =~ ^[0-9]+$ && $decimi =~ ^[0-9]$ ]] || fail "result $slot has the time \"$secondi\" s \"$decimi\" tenths"
  awk -v s="$secondi" -v d="$decimi" -v m="$massimo" 'BEGIN { t = s + d / 10; exit !(t >= 1 && t <= m + 1) }' ||
    fail "result $slot took $secondi.$decimi s by the program's clock, the test's clock says $massimo s"
}

# How many rows of the dialog's ranking grid hold a result.
righe_griglia() { "$helper" righe "$1"; }
righe_viste=
righe_sono() { righe_viste=$(righe_griglia "$1") && [ "$righe_viste" = "$2" ]; }
controlla_griglia() {
  poll 10 righe_sono "$1" "$2" || fail "the dialog's grid shows ${righe_viste:-no} rows of results, not $2"
}

# --- the scenarios

scenario_ciclo() {
  nuova_configurazione
  avvia
  local d g
  attendi_finestra d "$RE_DIALOGO" 30 "dialog at start"
  foto "$d" dialogo-iniziale
  controlla_dialogo "$d" "the dialog at start"
  controlla_griglia "$d" 0
  inizia "$d"
  attendi_finestra g "$RE_PRONTA" 30 "game window"
  poll 10 scomparsa "$RE_DIALOGO" || fail "the dialog stayed open after \"Inizia gioco\""
  foto "$g" pronta
  finestra_e_cornice "$g" 422 422
  gioca "$g" numeri "game"
  # The name prompt: the text and its two lines, each on a line of its own,
  # the name offered (none yet), OK and Annulla, no icon.
  controlla_finestrella "$esito_finestra" 3 vuoto 2 "the name prompt"
  # A result that enters the table cannot be declined: Esc (Annulla) brings
  # the prompt back, and nothing is stored meanwhile.
  xdotool windowfocus --sync "$esito_finestra" && xdotool key Escape || fail "xdotool could not press Esc in the prompt"
  local primo=$esito_finestra
  di_nuovo() { cerca "$RE_SCORRINO" && [ "$trovata" != "$primo" ]; }
  poll 10 di_nuovo || fail "after Esc the name prompt did not come back; visible windows: $(visibili)"
  [ -z "$(finestra "$RE_DIALOGO")" ] || fail "Esc in the name prompt declined the result: the dialog is open"
  [ -z "$(sezione Giocatori)" ] || fail "a result was stored before a name was given: $(sezione Giocatori | tr '\n' ' ')"
  attendi_finestra esito_finestra "$RE_SCORRINO" 10 "name prompt after Esc"
  # Its close box gives the empty answer too: the prompt comes back.
  primo=$esito_finestra
  "$helper" chiudi "$esito_finestra" || fail "could not close the name prompt"
  poll 10 di_nuovo || fail "after its close box the name prompt did not come back; visible windows: $(visibili)"
  [ -z "$(finestra "$RE_DIALOGO")" ] || fail "the close box of the name prompt declined the result: the dialog is open"
  attendi_finestra esito_finestra "$RE_SCORRINO" 10 "name prompt after its close box"
  controlla_finestrella "$esito_finestra" 3 vuoto 2 "the name prompt asked again"
  rispondi_nome "$esito_finestra" Anna
  attendi_finestra d "$RE_DIALOGO" 10 "dialog after the game"
  # After a game the dialog stands where it stood at start, as large.
  controlla_dialogo "$d" "the dialog after the game"
  risolta_con_sedici "$g" numeri "game"
  foto "$d" dialogo-con-risultato
  foto "$g" risolta
  controlla_griglia "$d" 1
  controlla_risultato 1 Anna "$mosse" "$durata"
  # The title showed the whole seconds when the board was solved.
  local sec
  sec=$(valore Giocatori '1\Secondi')
  [[ $titolo_fine == *" $sec Sec." || ($sec == 1 && $titolo_fine == *" 0 Sec.") ]] ||
    fail "the title said \"$titolo_fine\" at the end, the result holds $sec s"
  [ "$(sezione Giocatori | grep -c .)" -eq 5 ] || fail "more than result 1 stored: $(sezione Giocatori | tr '\n' ' ')"
  cp "$ini" "$art/dopo-partita.ini"
  fine_gioco "$d"
  attendi_fine "\"Fine gioco\""
  cp "$ini" "$art/Scorrino.ini"
  # What the close stored: the window as it was fitted and centred (422x422
  # pixels: the four tiles, the board's border and the frame), the options.
  vale Form Nome Anna
  vale Form Modo 0
  vale Form Varie 1
  vale Form File ""
  vale Form 'Colore%20Sfondo' 3972085
  vale Form 'Colore%20Bordo' 9541184
  posto_centrato 422 422
  controlla_risultato 1 Anna "$mosse" "$durata"
  echo "ciclo: solved in $mosse moves and $durata s, stored as $(valore Giocatori '1\Secondi'),$(valore Giocatori '1\Decimi') s"
}

scenario_modi() {
  nuova_configurazione
  local d g picture="$work/modi/foto vacanze.jpg"
  "$helper" immagine "$picture" 403 301 || fail "could not make the picture"
  cp "$picture" "$art/immagine.jpg"
  avvia
  attendi_finestra d "$RE_DIALOGO" 30 "dialog at start"
  modo "$d" 1
  foto "$d" dialogo-numeri-piccoli
  inizia "$d"
  attendi_finestra g "$RE_PRONTA" 30 "game window with small tiles"
  # Four tiles of 80 pixels, the board's border and the frame: 342x342.
  finestra_e_cornice "$g" 342 342
  gioca "$g" piccoli "small tiles"
  rispondi_nome "$esito_finestra" Bianca
  attendi_finestra d "$RE_DIALOGO" 10 "dialog after the game with small tiles"
  risolta_con_sedici "$g" piccoli "small tiles"
  foto "$g" piccole-risolta
  controlla_risultato 1 Bianca "$mosse" "$durata"

  # The picture: 403x301 pixels give tiles of 100x75; the last three columns
  # and the last row of pixels are on no tile.
  modo "$d" 2
  scrivi_file "$d" "$picture"
  foto "$d" dialogo-immagine
  inizia "$d"
  poll 10 scomparsa "$RE_DIALOGO" || fail "the dialog stayed open after \"Inizia gioco\" with the picture $picture"
  attendi_finestra g "$RE_IMMAGINE" 30 "game window waiting for the click on the picture"
  local esito
  esito=$("$helper" intera "$g" "$picture" 10 2>&1) || fail "before the click: $esito"
  finestra_e_cornice "$g" 422 322
  foto "$g" immagine-intera
  [ "$(titolo "$g")" = "Fare clic sull'immagine per mischiare." ] || fail "the title changed before the click"
  xdotool mousemove --window "$g" 200 150 click 1 || fail "xdotool could not click the picture"
  poll 30 cerca "$RE_PRONTA" || fail "the click on the picture did not start the game: the title is \"$(titolo "$g")\""
  gioca "$g" "immagine=$picture" "picture"
  foto "$esito_finestra" prompt-immagine
  rispondi_nome "$esito_finestra" ""
  attendi_finestra d "$RE_DIALOGO" 10 "dialog after the picture game"
  risolta_con_sedici "$g" "immagine=$picture" "picture"
  foto "$g" immagine-risolta
  controlla_griglia "$d" 2
  # The name prompt offered the last name entered.
  controlla_risultato 2 Bianca "$mosse" "$durata"
  fine_gioco "$d"
  attendi_fine "\"Fine gioco\""
  cp "$ini" "$art/Scorrino.ini"
  vale Form Modo 2
  vale Form File "$picture"
  vale Form Nome Bianca
}

# Fails unless window W is fitted to its frame: inner size = frame = WxH,
# centred on the screen by its outer rectangle, the window manager's frame
# included (to the pixel, as the halves of twips round).
finestra_e_cornice() {
  local w=$1 larg=$2 alt=$3 out f c x y fw fh cx cy
  out=$("$helper" cornice "$w" 2>&1) || fail "could not measure the game window: $out"
  f=$(sed -n 's/^finestra //p' <<<"$out")
  c=$(sed -n 's/^cornice //p' <<<"$out")
  [ "$c" = "0 0 $larg $alt" ] || fail "the board's frame is \"$c\", not 0 0 $larg $alt (window: $f)"
  read -r x y fw fh <<<"$f"
  cx=$(($(meta $((schermo_w * 15)) $(((larg + fl + fr) * 15))) / 15 + fl))
  cy=$(($(meta $((schermo_h * 15)) $(((alt + ft + fb) * 15))) / 15 + ft))
  [ "$fw $fh" = "$larg $alt" ] && [ $((x - cx)) -ge -1 ] && [ $((x - cx)) -le 1 ] && [ $((y - cy)) -ge -1 ] && [ $((y - cy)) -le 1 ] ||
    fail "the game window is \"$f\" (x y w h), not fitted to its ${larg}x$alt frame and centred (client at $cx,$cy in a frame of $fl $fr $ft $fb)"
}
# Fails unless the stored placement is that of a game window fitted to a
# frame of WxH pixels and centred.
posto_centrato() {
  local larg=$1 alt=$2 ow oh
  ow=$(((larg + fl + fr) * 15)) oh=$(((alt + ft + fb) * 15))
  vale Form Width "$ow"
  vale Form Height "$oh"
  # The window takes its place in whole pixels.
  vale Form Left "$(in_pixel "$(meta $((schermo_w * 15)) "$ow")")"
  vale Form Top "$(in_pixel "$(meta $((schermo_h * 15)) "$oh")")"
}
# TWIPS as the window holds them, in whole pixels (15 twips each).
in_pixel() { awk -v t="$1" 'BEGIN { p = t / 15; r = int(p + 0.5); if (r - p == 0.5 && r % 2) r--; print r * 15 }'; }

scenario_classifica() {
  nuova_configurazione
  local d g n prima
  # Nine results; the slowest, 900.0 s, in slot 5. The tenth game fills the
  # table, the eleventh then takes the slot of the longest time.
  {
    echo "[Form]"
    echo "Nome=Zeno"
    echo "[Giocatori]"
    risultato 1 Primo 210 "01/12/2024 10:00:00" 120 5
    risultato 2 Secondo 190 "02/12/2024 11:15:30" 95 0
    risultato 3 Terzo 260 "03/12/2024 09:05:00" 300 2
    risultato 4 Quarto 180 "04/12/2024 18:45:10" 450 9
    risultato 5 Lento 400 "05/12/2024 20:00:00" 900 0
    risultato 6 Sesto 150 "06/12/2024 08:30:00" 88 8
    risultato 7 Settimo 305 "07/12/2024 12:00:00" 512 1
    risultato 8 Ottavo 222 "08/12/2024 13:13:13" 640 4
    risultato 9 Nono 199 "09/12/2024 23:59:59" 777 7
  } >"$ini"
  cp "$ini" "$art/a-mano.ini"
  prima=$(sezione Giocatori)
  avvia
  attendi_finestra d "$RE_DIALOGO" 30 "dialog at start"
  controlla_griglia "$d" 9
  foto "$d" dialogo-nove
  inizia "$d"
  attendi_finestra g "$RE_PRONTA" 30 "game window"
  gioca "$g" numeri "tenth game"
  rispondi_nome "$esito_finestra" Decimo
  attendi_finestra d "$RE_DIALOGO" 10 "dialog after the tenth game"
  controlla_griglia "$d" 10
  foto "$d" dialogo-dieci
  controlla_risultato 10 Decimo "$mosse" "$durata"
  # The nine written by hand are written back as they stood.
  [ "$(sezione Giocatori | grep -v '^10\\')" = "$prima" ] ||
    fail "the nine results changed when the tenth was stored: $(diff <(echo "$prima") <(sezione Giocatori | grep -v '^10\\') | tr '\n' ' ')"
  local decimo
  decimo=$(sezione Giocatori | grep '^10\\')
  inizia "$d"
  attendi_finestra g "$RE_PRONTA" 30 "game window for the eleventh game"
  gioca "$g" numeri "eleventh game"
  # The prompt offers the name entered last: Enter takes it.
  rispondi_nome "$esito_finestra" ""
  attendi_finestra d "$RE_DIALOGO" 10 "dialog after the eleventh game"
  controlla_griglia "$d" 10
  foto "$d" dialogo-undicesima
  controlla_risultato 5 Decimo "$mosse" "$durata"
  [ "$(sezione Giocatori | grep '^10\\')" = "$decimo" ] || fail "the tenth result changed: $(sezione Giocatori | grep '^10\\' | tr '\n' ' ')"
  [ "$(sezione Giocatori | grep -Ev '^(5|10)\\')" = "$(grep -v '^5\\' <<<"$prima")" ] ||
    fail "results other than the slowest changed: $(diff <(grep -v '^5\\' <<<"$prima") <(sezione Giocatori | grep -Ev '^(5|10)\\') | tr '\n' ' ')"
  n=$(sezione Giocatori | grep -c 'Nome=Lento$')
  [ "$n" -eq 0 ] || fail "the slowest result (Lento, 900 s) is still stored"
  fine_gioco "$d"
  attendi_fine "\"Fine gioco\""
  cp "$ini" "$art/Scorrino.ini"
  vale Form Nome Decimo
}

scenario_opzioni() {
  nuova_configurazione
  local d g out c r x y
  # "Mouse molto sensibile" on, the fitting off, a window of 600x600 pixels
  # at 100,100.
  printf '[Form]\nVarie=8\nLeft=1500\nTop=1500\nWidth=9000\nHeight=9000\n' >"$ini"
  avvia
  attendi_finestra d "$RE_DIALOGO" 30 "dialog at start"
  foto "$d" dialogo-sensibile
  inizia "$d"
  attendi_finestra g "$RE_PRONTA" 30 "game window"
  out=$("$helper" cornice "$g" 2>&1) || fail "could not measure the game window: $out"
  posto_esterno "$g" 100 100 600 600 "without the fitting the window should keep its stored place"
  grep -qx 'cornice 0 0 422 422' <<<"$out" || fail "the board's frame is not 422x422 at 0,0: $out"
  leggi_tavola "$g" numeri "the game with a sensitive mouse"
  read -r c r x y <<<"$vicina"
  # The press alone moves the tile, while the button is still down.
  inizio_partita=$(date +%s.%N)
  xdotool mousemove --window "$g" "$x" "$y" mousedown 1 || fail "xdotool could not press the button"
  attendi_tavola "$g" numeri "$dopo" "a press on the tile at $c,$r with \"Mouse molto sensibile\""
  foto "$g" premuto-sensibile
  xdotool mouseup 1 || fail "xdotool could not release the button"
  local dopo_pressione=$dopo
  poll 10 cerca "$RE_OROLOGIO" || fail "the move by a press did not start the clock: \"$(titolo "$g")\""
  attendi_tavola "$g" numeri "$dopo_pressione" "the release after the press"
  # The rest by keys; the press counted as a move.
  gioca "$g" numeri "the game with a sensitive mouse" 1
  rispondi_nome "$esito_finestra" Otto
  attendi_finestra d "$RE_DIALOGO" 10 "dialog after the game"
  controlla_risultato 1 Otto "$mosse" "$durata"
  # Switch 8 off, switch 1 on, and small tiles, so that the board is built
  # anew and the fitting takes effect.
  sensibile "$d"
  ridimensiona "$d"
  modo "$d" 1
  foto "$d" dialogo-ridimensiona
  inizia "$d"
  attendi_finestra g "$RE_PRONTA" 30 "game window with small tiles"
  finestra_e_cornice "$g" 342 342
  foto "$g" adattata
  leggi_tavola "$g" piccoli "the fitted game"
  read -r c r x y <<<"$vicina"
  local prima=$tavola
  # Without the switch a press only shows the tile's border; the release
  # takes it away and the click makes the move.
  xdotool mousemove --window "$g" "$x" "$y" mousedown 1 || fail "xdotool could not press the button"
  attendi_tavola "$g" piccoli "$prima" "a press on the tile at $c,$r without \"Mouse molto sensibile\"" "$c,$r"
  foto "$g" premuto
  xdotool mouseup 1 || fail "xdotool could not release the button"
  attendi_tavola "$g" piccoli "$dopo" "the click (press and release) on the tile at $c,$r"
  "$helper" chiudi "$g" || fail "could not ask the game window to close"
  attendi_fine "the close of the game window"
  cp "$ini" "$art/Scorrino.ini"
  vale Form Varie 1
  vale Form Modo 1
  vale Form Nome Otto
  posto_centrato 342 342
}

scenario_riavvio() {
  nuova_configurazione
  local d g out primo
  # Run 1: small tiles, no fitting; the player moves and sizes the window.
  avvia
  attendi_finestra d "$RE_DIALOGO" 30 "dialog at start"
  modo "$d" 1
  ridimensiona "$d"
  inizia "$d"
  attendi_finestra g "$RE_PRONTA" 30 "game window"
  # The design placement: 405,750 twips, 6300x6375.
  posto_esterno "$g" 27 50 420 425 "without the fitting the window should keep its design placement"
  # The player puts the window's client area at 300,200 and makes it
  # 480x460.
  xdotool windowmove "$g" 300 200 windowsize "$g" 480 460 || fail "xdotool could not move the window"
  placed() { "$helper" cornice "$g" 2>/dev/null | grep -qx 'finestra 300 200 480 460'; }
  poll 10 placed || fail "the window did not take its new place: $("$helper" cornice "$g" 2>&1 | tr '\n' ' ')"
  gioca "$g" piccoli "first run"
  rispondi_nome "$esito_finestra" Bruno
  attendi_finestra d "$RE_DIALOGO" 10 "dialog after the game"
  fine_gioco "$d"
  attendi_fine "\"Fine gioco\""
  cp "$ini" "$art/dopo-primo.ini"
  vale Form Modo 1
  vale Form Varie 0
  vale Form Nome Bruno
  # Stored with its frame, where the frame stood.
  vale Form Left $(((300 - fl) * 15))
  vale Form Top $(((200 - ft) * 15))
  vale Form Width $(((480 + fl + fr) * 15))
  vale Form Height $(((460 + ft + fb) * 15))
  controlla_risultato 1 Bruno "$mosse" "$durata"
  primo=$(sezione Giocatori)

  # Run 2: the same options, place and result are back.
  avvia
  attendi_finestra d "$RE_DIALOGO" 30 "dialog at the second start"
  controlla_griglia "$d" 1
  foto "$d" dialogo-riavvio
  inizia "$d"
  attendi_finestra g "$RE_PRONTA" 30 "game window at the second start"
  out=$("$helper" cornice "$g" 2>&1) || fail "could not measure the game window: $out"
  grep -qx 'finestra 300 200 480 460' <<<"$out" || fail "the window did not come back where the player left it: $out"
  gioca "$g" piccoli "second run"
  rispondi_nome "$esito_finestra" ""
  attendi_finestra d "$RE_DIALOGO" 10 "dialog after the second game"
  controlla_griglia "$d" 2
  controlla_risultato 2 Bruno "$mosse" "$durata"
  [ "$(sezione Giocatori | grep '^1\\')" = "$primo" ] || fail "the first run's result changed: $(sezione Giocatori | tr '\n' ' ')"
  fine_gioco "$d"
  attendi_fine "\"Fine gioco\""
  cp "$ini" "$art/dopo-secondo.ini"

  # Run 3: a full table of results that no real game can beat (1.0 s with
  # 3 moves): the result is only shown, in a message box, and not stored.
  {
    grep -v '^[0-9]*\\' "$ini" | sed '/^\[Giocatori\]$/d'
    echo "[Giocatori]"
    for n in 1 2 3 4 5 6 7 8 9 10; do risultato "$n" "Lampo$n" 3 "$(printf %02d "$n")/11/2024 10:00:00" 1 0; done
  } >"$work/pieno.ini"
  mv "$work/pieno.ini" "$ini"
  local pieno
  pieno=$(sezione Giocatori)
  avvia
  attendi_finestra d "$RE_DIALOGO" 30 "dialog at the third start"
  controlla_griglia "$d" 10
  inizia "$d"
  attendi_finestra g "$RE_PRONTA" 30 "game window at the third start"
  gioca "$g" piccoli "third run"
  foto "$esito_finestra" messaggio
  # A message box: its text alone, one OK button, no icon.
  controlla_finestrella "$esito_finestra" 1 assente 1 "the message box of a result that does not enter the table"
  # The box's Enter is its OK; had it been the name prompt, Enter would take
  # the offered name "Bruno" and store a result.
  rispondi_nome "$esito_finestra" ""
  attendi_finestra d "$RE_DIALOGO" 10 "dialog after the third game"
  [ "$(sezione Giocatori)" = "$pieno" ] || fail "a result that does not enter the table was stored: $(sezione Giocatori | tr '\n' ' ')"
  fine_gioco "$d"
  attendi_fine "\"Fine gioco\""
  cp "$ini" "$art/Scorrino.ini"
  [ "$(sezione Giocatori)" = "$pieno" ] || fail "the full table changed at the close"
  vale Form Nome Bruno
}

scenario_elimina() {
  nuova_configurazione
  local d g q
  {
    echo "[Form]"
    echo "Nome=Carla"
    echo "Varie=1"
    echo "[Giocatori]"
    risultato 1 Carla 180 "10/12/2024 10:00:00" 75 3
  } >"$ini"
  # Run 1: ticked, and No at the question: everything stays, and "Varie" is
  # written without the switch.
  avvia
  attendi_finestra d "$RE_DIALOGO" 30 "dialog at start"
  elimina "$d"
  foto "$d" dialogo-elimina
  fine_gioco "$d"
  attendi_finestra q "$RE_SCORRINO" 10 "question \"Eliminare le impostazioni ?\""
  foto "$q" domanda
  controlla_finestrella "$q" 1 assente 2 "the question \"Eliminare le impostazioni ?\""
  xdotool windowfocus --sync "$q" && xdotool key Escape || fail "xdotool could not answer No"
  attendi_fine "the answer No"
  [ -f "$ini" ] || fail "the answer No deleted the settings"
  vale Form Varie 1
  vale Form Nome Carla
  vale Giocatori '1\Nome' Carla
  cp "$ini" "$art/dopo-no.ini"

  # Run 2: ticked, a game, and Yes at the question: nothing is left.
  avvia
  attendi_finestra d "$RE_DIALOGO" 30 "dialog at the second start"
  elimina "$d"
  inizia "$d"
  attendi_finestra g "$RE_PRONTA" 30 "game window"
  gioca "$g" numeri "game before the deletion"
  rispondi_nome "$esito_finestra" Elena
  attendi_finestra d "$RE_DIALOGO" 10 "dialog after the game"
  controlla_risultato 2 Elena "$mosse" "$durata"
  fine_gioco "$d"
  attendi_finestra q "$RE_SCORRINO" 10 "question \"Eliminare le impostazioni ?\" after a game"
  xdotool windowfocus --sync "$q" && xdotool key Return || fail "xdotool could not answer Yes"
  attendi_fine "the answer Yes"
  [ ! -e "$ini" ] || { cp "$ini" "$art/rimasto.ini"; fail "the answer Yes left $ini"; }
  [ ! -e "$XDG_CONFIG_HOME/Nordavo" ] || fail "the answer Yes left the folder $XDG_CONFIG_HOME/Nordavo: $(find "$XDG_CONFIG_HOME/Nordavo" | tr '\n' ' ')"

  # Run 3: the next start finds the defaults and an empty table.
  avvia
  attendi_finestra d "$RE_DIALOGO" 30 "dialog after the deletion"
  controlla_griglia "$d" 0
  fine_gioco "$d"
  attendi_fine "\"Fine gioco\" after the deletion"
  cp "$ini" "$art/Scorrino.ini"
  vale Form Nome ""
  vale Form Varie 1
  vale Form Modo 0
  # Nothing was built, so the window kept its design placement.
  vale Form Left 405
  vale Form Top 750
  vale Form Width 6300
  vale Form Height 6375
  [ -z "$(sezione Giocatori)" ] || fail "results came back after the deletion: $(sezione Giocatori | tr '\n' ' ')"
}

# The end of the desktop session: SIGTERM, as a logout or a shutdown sends
# it, closes the windows as the session ending; the game window's close
# request saves everything, and the program ends with status 0.
termina() {
  kill -TERM "$prog_pid" 2>/dev/null || fail "the program was gone before SIGTERM ($1)"
  attendi_fine "SIGTERM $1"
}
scenario_sessione() {
  nuova_configurazione
  local d g q
  # From the dialog at start: the choices made there are saved, no game
  # starts, the window keeps its design placement.
  avvia
  attendi_finestra d "$RE_DIALOGO" 30 "dialog at start"
  modo "$d" 1
  sensibile "$d"
  termina "from the dialog"
  cp "$ini" "$art/dopo-dialogo.ini"
  vale Form Modo 1
  vale Form Varie 9
  vale Form Nome ""
  vale Form Left 405
  vale Form Top 750
  vale Form Width 6300
  vale Form Height 6375
  [ -z "$(sezione Giocatori)" ] || fail "a result appeared: $(sezione Giocatori | tr '\n' ' ')"

  # From a game: the fitted window's placement and the options.
  avvia
  attendi_finestra d "$RE_DIALOGO" 30 "dialog at the second start"
  sensibile "$d"
  inizia "$d"
  attendi_finestra g "$RE_PRONTA" 30 "game window with small tiles"
  finestra_e_cornice "$g" 342 342
  termina "from a game"
  cp "$ini" "$art/dopo-partita.ini"
  vale Form Modo 1
  vale Form Varie 1
  posto_centrato 342 342

  # With "Elimina le impostazioni e record alla fine del gioco" the question
  # follows the save, as at any close; a second SIGTERM while it waits ends
  # the program with everything saved and nothing deleted.
  avvia
  attendi_finestra d "$RE_DIALOGO" 30 "dialog at the third start"
  elimina "$d"
  modo "$d" 0
  inizia "$d"
  attendi_finestra g "$RE_PRONTA" 30 "game window at the third start"
  local del_gioco=$margini
  kill -TERM "$prog_pid" 2>/dev/null || fail "the program was gone before SIGTERM"
  attendi_finestra q "$RE_SCORRINO" 10 "question \"Eliminare le impostazioni ?\" at the end of the session"
  foto "$q" domanda-fine-sessione
  controlla_finestrella "$q" 1 assente 2 "the question at the end of the session"
  vale Form Modo 0
  vale Form Varie 1
  termina "while the question waits"
  cp "$ini" "$art/Scorrino.ini"
  vale Form Modo 0
  vale Form Varie 1
  read -r fl fr ft fb <<<"$del_gioco"
  posto_centrato 422 422
}

# Enter and Tab at the dialog at start. Framed by a window manager its
# client area is lower than its content and shows both bars: the focus is on
# the vertical bar, the first tab stop, so Enter presses the default button
# "Inizia gioco"; Tab goes to the horizontal bar, then past the greyed
# picture group to "Fine gioco". In a bare server the dialog shows no bars,
# and the focus is on "Fine gioco" at once.
scenario_tastiera() {
  nuova_configurazione
  local d g
  avvia
  attendi_finestra d "$RE_DIALOGO" 30 "dialog at start"
  foto "$d" dialogo-tastiera
  xdotool windowfocus --sync "$d" || fail "xdotool could not give the dialog the focus"
  if [ -n "$wm_pid" ]; then
    xdotool key Return || fail "xdotool could not press Enter"
    attendi_finestra g "$RE_PRONTA" 30 "game window after Enter at a dialog with its bars"
    poll 10 scomparsa "$RE_DIALOGO" || fail "Enter at the dialog with its bars left it open"
    "$helper" chiudi "$g" || fail "could not ask the game window to close"
    attendi_fine "the close of the game window"
    avvia
    attendi_finestra d "$RE_DIALOGO" 30 "dialog at the second start"
    xdotool windowfocus --sync "$d" || fail "xdotool could not give the dialog the focus"
    xdotool key Tab Tab Return || fail "xdotool could not press Tab, Tab and Enter"
  else
    xdotool key Return || fail "xdotool could not press Enter"
  fi
  # "Fine gioco": the program ends without a game.
  attendi_fine "Enter on \"Fine gioco\""
  [ -z "$(finestra "$RE_PRONTA")" ] || fail "a game started"
  vale Form Modo 0
}

# Under a window manager, as on a desktop: the window comes framed, and the
# frame is known to the program only once the window is on the screen.
scenario_gestore() {
  [ -n "$wm_pid" ] || avvia_gestore "$art/openbox.log"
  nuova_configurazione
  local d g out l r t b x y
  avvia
  attendi_finestra d "$RE_DIALOGO" 30 "dialog at start"
  # The dialog stands at its design place, 510,330 twips, its title bar on
  # the screen; being the first window, its frame comes only on the screen.
  read -r l r t b <<<"$margini"
  read -r x y < <(xwininfo -id "$d" 2>/dev/null | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 } END { print x + 0, y + 0 }')
  [ "$((x - l))" -ge 0 ] && [ "$((y - t))" -ge 0 ] && [ "$x" -le 35 ] && [ "$y" -le $((22 + t)) ] ||
    fail "the dialog's client area stands at $x,$y with a frame of $l,$t: not at 34,22 with its title bar on the screen"
  inizia "$d"
  attendi_finestra g "$RE_PRONTA" 30 "game window"
  read -r l r t b <<<"$margini"
  foto "$g" con-gestore
  out=$("$helper" cornice "$g" 2>&1) || fail "could not measure the game window: $out"
  read -r _ x y _ <<<"$(head -n1 <<<"$out")"
  grep -qx "finestra $x $y 422 422" <<<"$out" && grep -qx 'cornice 0 0 422 422' <<<"$out" ||
    fail "under the window manager the fitted window's client area is not its 422x422 frame: $(tr '\n' ' ' <<<"$out")"
  # Centred by its outer rectangle, frame included (to the pixel, as the
  # halves of twips round).
  local cx=$(((schermo_w - 422 - l - r) / 2)) cy=$(((schermo_h - 422 - t - b) / 2))
  [ $((x - l - cx)) -ge -1 ] && [ $((x - l - cx)) -le 1 ] && [ $((y - t - cy)) -ge -1 ] && [ $((y - t - cy)) -le 1 ] ||
    fail "the fitted window's frame stands at $((x - l)),$((y - t)), not centred at $cx,$cy"
  # The player drags the window by its title bar, 100 to the right and 60
  # down, moving the pointer on until the window follows it.
  xdotool mousemove $((x + 100)) $((y - t / 2)) mousedown 1 || fail "xdotool could not press on the title bar"
  spostata() {
    xdotool mousemove $((x + 201)) $((y - t / 2 + 61)) mousemove $((x + 200)) $((y - t / 2 + 60))
    out=$("$helper" cornice "$g" 2>&1) && grep -qx "finestra $((x + 100)) $((y + 60)) .*" <<<"$out"
  }
  poll 10 spostata || { xdotool mouseup 1; fail "the drag did not move the window by 100,60 from $x,$y: $(tr '\n' ' ' <<<"$out")"; }
  xdotool mouseup 1 || fail "xdotool could not release the button"
  poll 10 spostata || fail "after the drag the window is not at $((x + 100)),$((y + 60)): $(tr '\n' ' ' <<<"$out")"
  foto "$g" trascinata
  grep -qx "finestra $((x + 100)) $((y + 60)) 422 422" <<<"$out" && grep -qx 'cornice 0 0 422 422' <<<"$out" ||
    fail "once dragged the window is no longer fitted to its frame: $(tr '\n' ' ' <<<"$out")"
  x=$((x + 100)) y=$((y + 60))
  gioca "$g" numeri "game under a window manager"
  rispondi_nome "$esito_finestra" Gino
  attendi_finestra d "$RE_DIALOGO" 10 "dialog after the game"
  foto "$d" dialogo-con-gestore
  # Framed, the dialog's client area is lower than its content, which it
  # scrolls: "Fine gioco" lies below the bottom edge. Its close box ends the
  # program as well.
  "$helper" chiudi "$d" || fail "could not close the dialog"
  attendi_fine "the close of the dialog"
  cp "$ini" "$art/dopo-primo.ini"
  # The placement stored is the window's outer rectangle, frame included.
  posto_salvato() {
    vale Form Width $(((422 + l + r) * 15))
    vale Form Height $(((422 + t + b) * 15))
    vale Form Left $(((x - l) * 15))
    vale Form Top $(((y - t) * 15))
  }
  posto_salvato
  # Without the fitting the next start puts the window back as it was: the
  # same client area, in the same place, and stores the same placement.
  avvia
  attendi_finestra d "$RE_DIALOGO" 30 "dialog at the second start"
  ridimensiona "$d"
  inizia "$d"
  attendi_finestra g "$RE_PRONTA" 30 "game window at the second start"
  tornata() { out=$("$helper" cornice "$g" 2>&1) && grep -qx "finestra $x $y 422 422" <<<"$out"; }
  poll 10 tornata || fail "at the second start the window is not back at $x,$y with 422x422: $(tr '\n' ' ' <<<"$out")"
  "$helper" chiudi "$g" || fail "could not ask the game window to close"
  attendi_fine "the close of the game window"
  cp "$ini" "$art/Scorrino.ini"
  posto_salvato
  if [ -z "$gestore_di_corsa" ]; then
    kill "$wm_pid" 2>/dev/null
    wait "$wm_pid" 2>/dev/null
    wm_pid=
  fi
}

# A length of L of the program's pixels on the screen at scale S, as Qt
# rounds it (a half away from zero), and a frame's side of N screen pixels
# in the program's pixels.
in_scala() { awk -v l="$1" -v s="$2" 'BEGIN { printf "%d", int(l * s + 0.5) }'; }
da_scala() { awk -v n="$1" -v s="$2" 'BEGIN { printf "%d", int(n / s + 0.5) }'; }

# Every scale, every mode: a fresh start with the mode and the fitting
# stored, the dialog measured, "Inizia gioco", the fitted window measured,
# its close box, and the size the close stored. An X server keeps its
# resources (Xft.dpi) while a client is connected, and avvia_xvfb starts it
# with -noreset, so they hold between the runs.
scenario_scala() {
  command -v xrdb >/dev/null || fail "xrdb is not installed (scripts/setup.sh installs it)"
  local picture="$work/scala/foto.jpg" scala s modo d g out lw lh w h fw fh
  "$helper" immagine "$picture" 403 301 || fail "could not make the picture"
  for scala in dpi=120 dpi=144 dpi=192 fattore=1.25 fattore=1.5 fattore=1.75; do
    case $scala in
      dpi=*)
        unset QT_SCALE_FACTOR
        xrdb -merge <<<"Xft.dpi: ${scala#dpi=}" || fail "xrdb could not set Xft.dpi"
        s=$(awk -v d="${scala#dpi=}" 'BEGIN { print d / 96 }')
        ;;
      fattore=*)
        xrdb -remove || fail "xrdb could not take Xft.dpi away"
        s=${scala#fattore=}
        export QT_SCALE_FACTOR=$s
        ;;
    esac
    for modo in 0 1 2; do
      local caso="$scala, mode $modo"
      nuova_configurazione
      { echo "[Form]"; echo "Modo=$modo"; echo "Varie=1"; [ "$modo" -eq 2 ] && echo "File=$picture"; } >"$ini"
      avvia
      attendi_finestra d "$RE_DIALOGO" 30 "dialog at start ($caso)"
      # The dialog's design size, 542x423, less the frame, in the program's
      # pixels: on the screen, each scaled.
      read -r _ _ w h <<<"$(client "$d")"
      lw=$((542 - $(da_scala "$fl" "$s") - $(da_scala "$fr" "$s"))) lh=$((423 - $(da_scala "$ft" "$s") - $(da_scala "$fb" "$s")))
      [ "$w $h" = "$(in_scala $lw "$s") $(in_scala $lh "$s")" ] ||
        fail "$caso: the dialog's client area is ${w}x$h, not ${lw}x$lh pixels at the scale of $s (a frame of $fl $fr $ft $fb)"
      [ "$modo" -eq 0 ] && foto "$d" "dialogo-$scala"
      xdotool mousemove --window "$d" "$(in_scala 41 "$s")" "$(in_scala 236 "$s")" click 1 ||
        fail "xdotool could not click \"Inizia gioco\""
      attendi_finestra g "^(Il tempo parte alla prima mossa\.|Fare clic sull'immagine per mischiare\.)\$" 30 "game window ($caso)"
      case $modo in 0) lw=422 lh=422 ;; 1) lw=342 lh=342 ;; 2) lw=422 lh=322 ;; esac
      fw=$(in_scala $lw "$s") fh=$(in_scala $lh "$s")
      out=$("$helper" cornice "$g" 2>&1) || fail "could not measure the game window ($caso): $out"
      read -r _ _ _ w h <<<"$(grep '^finestra ' <<<"$out")"
      [ "$w $h" = "$fw $fh" ] && grep -qx "cornice 0 0 $fw $fh" <<<"$out" ||
        fail "$caso: the game window is not fitted to its whole ${lw}x$lh frame (${fw}x$fh on the screen): $(tr '\n' ' ' <<<"$out")"
      foto "$g" "$scala-modo-$modo"
      "$helper" chiudi "$g" || fail "could not ask the game window to close ($caso)"
      attendi_fine "the close of the game window ($caso)"
      # The window the program sees: the frame's pixels and its own.
      vale Form Width $(((lw + $(da_scala "$fl" "$s") + $(da_scala "$fr" "$s")) * 15))
      vale Form Height $(((lh + $(da_scala "$ft" "$s") + $(da_scala "$fb" "$s")) * 15))
    done
  done
  xrdb -remove
  unset QT_SCALE_FACTOR
}

# A placement stored off the screen, with the fitting off: above it, as a
# Wayland session stored the place of Qt's own title bar, and beyond its
# right edge. The window comes at the least distance with its title bar on
# the screen, and the close stores where it came.
scenario_fuori() {
  local d g posto x y attesi
  for posto in "-45 -450 0 0" "$(((schermo_w + 100) * 15)) 4500 $((schermo_w - 420)) 300"; do
    read -r x y attesi <<<"$posto"
    nuova_configurazione
    printf '[Form]\nVarie=0\nLeft=%s\nTop=%s\n' "$x" "$y" >"$ini"
    avvia
    attendi_finestra d "$RE_DIALOGO" 30 "dialog at start (placement $x,$y)"
    inizia "$d"
    attendi_finestra g "$RE_PRONTA" 30 "game window (placement $x,$y)"
    foto "$g" "da-$x-$y"
    read -r x y <<<"$attesi"
    # The design size, 420x425 with the frame.
    posto_esterno "$g" "$x" "$y" 420 425 "a window stored off the screen should come onto it"
    "$helper" chiudi "$g" || fail "could not ask the game window to close"
    attendi_fine "the close of the game window"
    vale Form Left $((x * 15))
    vale Form Top $((y * 15))
  done
}

prepara_scenario() {
  log="$art/scorrino.log"
  : >"$log"
  n_foto=0
}
esegui_scenari ""
