# Starts a bare Xvfb: sourced by the end-to-end scripts (through comune.sh)
# and by the benchmarks' start-up measurement. It only defines functions and
# uses the caller's variable work, a scratch folder, and sets xvfb_pid.

# avvia_xvfb SIZE LOG starts a bare Xvfb with a screen of SIZE (WxHxDEPTH)
# on a free display, its output to LOG, and exports DISPLAY. Gives 1 when no
# display came within 30 s. The server keeps its resources (xrdb's Xft.dpi)
# when its last client leaves. The display is one of 100 and up, tried in
# turn from a place the run's process number gives, so that runs side by
# side never meet: servers that take the first free display (weston's
# Xwayland, a desktop's own :0) stay below, and one starting there at the
# same moment can never race the run for its display.
avvia_xvfb() {
  local n=$((100 + $$ % 800)) tentativi=40 attese
  while [ "$tentativi" -gt 0 ]; do
    : >"$work/display"
    Xvfb ":$n" -displayfd 3 -screen 0 "$1" -nolisten tcp -noreset 3>"$work/display" 2>"$2" &
    xvfb_pid=$!
    # A display another server holds ends this one at once.
    attese=300
    until [ -s "$work/display" ] || ! kill -0 "$xvfb_pid" 2>/dev/null; do
      attese=$((attese - 1))
      [ "$attese" -gt 0 ] || return 1
      sleep 0.1
    done
    if [ -s "$work/display" ]; then
      DISPLAY=":$(head -n1 "$work/display")"
      export DISPLAY
      return 0
    fi
    wait "$xvfb_pid" 2>/dev/null
    n=$((n + 1))
    tentativi=$((tentativi - 1))
  done
  return 1
}
