#!/usr/bin/env bash
# check.sh -- runs the real tilka in an X window (Xvfb) and checks that the window shows what the headless replay shows.
#
#   check.sh TILKA_BIN REPLAY_BIN SUITE_DIR WINDOWCHECK_BIN
#
# Both runs start from a copy of the suite's files. The window is driven with xdotool
# through the welcome box (Enter) into the Window drop-down (a click on the bar at screen
# pixel (10, 5)), then into the tile editor, where a pixel is drawn, stepped back with
# Ctrl+Z and forward with Ctrl+Y; at each of the seven stops the window's picture, read from the screen
# that Xvfb keeps as an XWD file, is sampled back to 320 x 200 and must equal the
# replay's dump shown through its DAC, but for the pixels of the program's pointer.
# Then the window is closed as by its close button: the program must end with status 0.
# Last, a home without "tilka.pal" must bring the fatal message into the window, and a
# key must end the program with status 1.
# Needs Xvfb and xdotool. Every wait has a limit, so a window that never appears or
# never shows the expected picture fails with a message instead of hanging.
set -u

if [ $# -ne 4 ]; then
  echo "usage: $0 TILKA_BIN REPLAY_BIN SUITE_DIR WINDOWCHECK_BIN" >&2
  exit 2
fi
TILKA=$(realpath "$1")
REPLAY=$(realpath "$2")
SUITE=$(realpath "$3")
WINDOWCHECK=$(realpath "$4")

# How long a picture may take to appear (seconds); generous for slow machines, only a
# bound on waiting: the check passes as soon as the picture is right.
STAGE_LIMIT=20
WINDOW_LIMIT=20
# Xvfb and tilka end by themselves after this long, even if this script is killed.
LIFE_LIMIT=280

WORK=$(mktemp -d "${TMPDIR:-/tmp}/tilka-window.XXXXXX")
XVFB_PID=""
TILKA_PID=""
FAILED=1
TILKA_LOG=""

cleanup() {
  if [ -n "$TILKA_PID" ] && kill -0 "$TILKA_PID" 2>/dev/null; then
    kill "$TILKA_PID" 2>/dev/null
    sleep 0.2
    kill -9 "$TILKA_PID" 2>/dev/null
  fi
  if [ -n "$XVFB_PID" ] && kill -0 "$XVFB_PID" 2>/dev/null; then
    kill "$XVFB_PID" 2>/dev/null
    sleep 0.2
    kill -9 "$XVFB_PID" 2>/dev/null
  fi
  wait 2>/dev/null
  if [ "$FAILED" = 0 ]; then
    rm -rf "$WORK"
  else
    echo "window check: files kept in $WORK" >&2
  fi
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

fail() {
  echo "window check FAILED: $*" >&2
  if [ -s "$TILKA_LOG" ]; then
    echo "--- tilka's output:" >&2
    tail -n 40 "$TILKA_LOG" >&2
  fi
  exit 1
}

for tool in Xvfb xdotool timeout python3; do
  command -v "$tool" >/dev/null 2>&1 || fail "$tool is not installed"
done

mkdir -p "$WORK/home-window" "$WORK/home-replay" "$WORK/home-fatal" "$WORK/fb" "$WORK/xdg" || fail "cannot make $WORK"
for h in window replay fatal; do
  cp -a "$SUITE/." "$WORK/home-$h/" || fail "cannot copy $SUITE"
done
rm -f "$WORK/home-fatal/tilka.pal"

# --- the replay: the same input on the headless backend ---------------------------------
# The same script drives the web page's check (tests/web/check.py).
# The window check goes on into the tile editor for Ctrl+Z and Ctrl+Y (history.txt).
cat "$(dirname "$0")/main-menu.txt" "$(dirname "$0")/history.txt" >"$WORK/script.txt" || fail "cannot copy the script"
# Both run in the same directory, one after the other (the tile editor shows its path):
# the replay's home is moved aside before the window's is put in its place.
mv "$WORK/home-window" "$WORK/home-window-copy" && mv "$WORK/home-replay" "$WORK/home-window" ||
  fail "cannot place the replay's home"
(cd "$WORK/home-window" && timeout 120 "$REPLAY" "$WORK/script.txt") >"$WORK/replay.log" 2>&1
status=$?
mv "$WORK/home-window" "$WORK/home-replay" && mv "$WORK/home-window-copy" "$WORK/home-window" ||
  fail "cannot place the window's home"
[ $status -eq 0 ] || fail "the replay ended with status $status: $(tail -n 5 "$WORK/replay.log")"
for d in welcome main menu editor drawn back forward; do
  [ -s "$WORK/home-replay/$d.dump" ] || fail "the replay wrote no $d.dump"
done

# --- Xvfb on a free display, its screen kept in $WORK/fb/Xvfb_screen0 ------------------
exec 3>"$WORK/display"
timeout --kill-after=5 "$LIFE_LIMIT" Xvfb -displayfd 3 -screen 0 1024x768x24 -fbdir "$WORK/fb" -nolisten tcp -noreset >"$WORK/xvfb.log" 2>&1 &
XVFB_PID=$!
exec 3>&-
display=""
for _ in $(seq 100); do
  display=$(tr -dc '0-9' <"$WORK/display")
  [ -n "$display" ] && break
  kill -0 "$XVFB_PID" 2>/dev/null || fail "Xvfb did not start: $(tail -n 5 "$WORK/xvfb.log")"
  sleep 0.1
done
[ -n "$display" ] || fail "Xvfb gave no display number within 10 s"
export DISPLAY=":$display"
SCREEN="$WORK/fb/Xvfb_screen0"
[ -f "$SCREEN" ] || fail "Xvfb keeps no screen file in $WORK/fb"

# --- the real program --------------------------------------------------------------------
TILKA_LOG="$WORK/tilka.log"

# Starts tilka in the home HOME_DIR and waits for its window; sets wid, X, Y, WIDTH, HEIGHT.
start_tilka() {
  TILKA_LOG="$WORK/tilka-$(basename "$1").log"
  (cd "$1" &&
    exec timeout --kill-after=5 "$LIFE_LIMIT" env HOME="$WORK/xdg" XDG_CONFIG_HOME="$WORK/xdg" \
      XDG_CACHE_HOME="$WORK/xdg" XDG_RUNTIME_DIR="$WORK/xdg" SDL_VIDEODRIVER=x11 "$TILKA") >"$TILKA_LOG" 2>&1 &
  TILKA_PID=$!
  wid=""
  for _ in $(seq $((WINDOW_LIMIT * 5))); do
    kill -0 "$TILKA_PID" 2>/dev/null || fail "tilka ended before its window appeared"
    wid=$(xdotool search --onlyvisible --name '^Tilka$' 2>/dev/null | head -n 1)
    [ -n "$wid" ] && break
    sleep 0.2
  done
  [ -n "$wid" ] || fail "no window named Tilka appeared within $WINDOW_LIMIT s"
  X="" Y="" WIDTH="" HEIGHT=""
  eval "$(xdotool getwindowgeometry --shell "$wid" | grep -E '^(X|Y|WIDTH|HEIGHT)=[0-9]+$')"
  if [ -z "$X" ] || [ -z "$Y" ] || [ -z "$WIDTH" ] || [ -z "$HEIGHT" ]; then
    fail "cannot read the window's geometry"
  fi
  echo "window $wid: ${WIDTH}x${HEIGHT} at ($X, $Y) on display $DISPLAY"
}

# Waits for tilka to end and checks its exit status.
expect_end() {
  local want=$1 what=$2 status
  for _ in $(seq $((STAGE_LIMIT * 10))); do
    kill -0 "$TILKA_PID" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$TILKA_PID" 2>/dev/null && fail "tilka did not end within $STAGE_LIMIT s after $what"
  wait "$TILKA_PID"
  status=$?
  TILKA_PID=""
  [ "$status" -eq "$want" ] || fail "tilka ended with status $status after $what, not $want"
  echo "tilka ended with status $status after $what"
}

# Moves the pointer to the centre of screen pixel (sx, sy) in the window.
move_to() {
  local p wx wy
  p=$("$WINDOWCHECK" point "$WIDTH" "$HEIGHT" "$1" "$2") || fail "windowcheck point failed"
  read -r wx wy <<<"$p"
  wx=$((X + wx)) wy=$((Y + wy))
  timeout 10 xdotool mousemove --sync "$wx" "$wy" || timeout 10 xdotool mousemove "$wx" "$wy" ||
    fail "xdotool cannot move the pointer"
}

# Waits until the window shows the replay's dump NAME; after the limit, tells how the
# last picture differed.
expect_picture() {
  local name=$1 deadline=$((SECONDS + STAGE_LIMIT)) said
  while [ $SECONDS -lt $deadline ]; do
    kill -0 "$TILKA_PID" 2>/dev/null || fail "tilka ended while the $name picture was awaited"
    if said=$("$WINDOWCHECK" compare "$SCREEN" "$X" "$Y" "$WIDTH" "$HEIGHT" "$WORK/home-replay/$name.dump" 2>&1); then
      echo "$name: $said"
      return 0
    fi
    sleep 0.25
  done
  "$WINDOWCHECK" compare "$SCREEN" "$X" "$Y" "$WIDTH" "$HEIGHT" "$WORK/home-replay/$name.dump" "$WORK/$name" >&2
  fail "the window did not show the replay's $name picture within $STAGE_LIMIT s" \
    "(the sampled window and the expected picture are in $WORK/$name-window.ppm and $name-expected.ppm)"
}

# The welcome box, the main screen and the Window drop-down.
start_tilka "$WORK/home-window"
# The pointer starts in the middle, where the program puts it, and keys go to the window.
move_to 160 100
timeout 10 xdotool windowfocus "$wid" >/dev/null 2>&1
expect_picture welcome
timeout 10 xdotool key Return || fail "xdotool cannot send a key"
expect_picture main
move_to 10 5
sleep 0.05
timeout 10 xdotool mousedown 1 || fail "xdotool cannot press a button"
sleep 0.2
timeout 10 xdotool mouseup 1 || fail "xdotool cannot release a button"
expect_picture menu

# The tile editor: a pixel drawn, then Ctrl+Z and Ctrl+Y as the keyboard gives them.
click_at() {
  move_to "$1" "$2"
  sleep 0.05
  timeout 10 xdotool mousedown 1 || fail "xdotool cannot press a button"
  sleep 0.2
  timeout 10 xdotool mouseup 1 || fail "xdotool cannot release a button"
}
click_at 10 15
expect_picture editor
click_at 17 25
expect_picture drawn
timeout 10 xdotool key ctrl+z || fail "xdotool cannot send Ctrl+Z"
expect_picture back
timeout 10 xdotool key ctrl+y || fail "xdotool cannot send Ctrl+Y"
expect_picture forward

# Closing the window ends the program at once.
timeout 10 python3 "$(dirname "$0")/close_window.py" "$wid" || fail "cannot ask the window to close"
expect_end 0 "its window was closed"

# The fatal message: light grey text in the window, on stderr too; a key ends with 1.
start_tilka "$WORK/home-fatal"
move_to 160 100
timeout 10 xdotool windowfocus "$wid" >/dev/null 2>&1
text=0
for _ in $(seq $((STAGE_LIMIT * 4))); do
  kill -0 "$TILKA_PID" 2>/dev/null || fail "tilka ended before a key on its fatal message"
  text=$("$WINDOWCHECK" count "$SCREEN" "$X" "$Y" "$WIDTH" "$HEIGHT" 170 170 170) || fail "windowcheck count failed"
  [ "$text" -gt 0 ] && break
  sleep 0.25
done
[ "$text" -gt 0 ] || fail "no light grey text appeared in the window for the missing palette"
grep -q "not found" "$TILKA_LOG" || fail "the fatal message is not on standard error"
echo "the fatal message is in the window ($text light grey pixels) and on standard error"
timeout 10 xdotool key space || fail "xdotool cannot send a key"
expect_end 1 "a key on its fatal message"

FAILED=0
echo "window check passed"
