# xvfb.sh -- sourced by the window measuring scripts: a work folder removed at the end,
# and an Xvfb of their own whose screen is kept as a file, $WORK/fb/Xvfb_screen0.
#
#   start_xvfb NAME   makes WORK (tilka-NAME.XXXXXX), starts Xvfb and exports DISPLAY;
#                     at the end Xvfb and the program in TILKA_PID, if any, are stopped.

XVFB_PID="" TILKA_PID=""
cleanup() {
  [ -n "$TILKA_PID" ] && kill "$TILKA_PID" 2>/dev/null
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$WORK"
}

start_xvfb() {
  WORK=$(mktemp -d "${TMPDIR:-/tmp}/tilka-$1.XXXXXX")
  trap cleanup EXIT
  trap 'exit 1' INT TERM HUP
  mkdir -p "$WORK/xdg" "$WORK/fb" || exit 1
  exec 3>"$WORK/display"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -fbdir "$WORK/fb" -nolisten tcp -noreset >"$WORK/xvfb.log" 2>&1 &
  XVFB_PID=$!
  exec 3>&-
  for _ in $(seq 100); do
    [ -s "$WORK/display" ] && break
    sleep 0.1
  done
  [ -s "$WORK/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
  DISPLAY=":$(tr -dc '0-9' <"$WORK/display")"
  export DISPLAY
}
