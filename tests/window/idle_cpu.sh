#!/usr/bin/env bash
# idle_cpu.sh -- measures the processor time tilka takes while it waits on the main screen (a measurement, not a test).
#
#   idle_cpu.sh TILKA_BIN SUITE_DIR [SECONDS] [editor]
#
# (latency.sh times presses, keys and effects, with input sent from inside its tool.)
#
# Starts tilka under its own Xvfb in a copy of the suite's files, passes the welcome box,
# waits for the main screen (with "editor": opens Window > Tile Editor and waits in the
# tile editor instead), then reads the process's user and system time from
# /proc/PID/stat over SECONDS (default 10) and prints the share of one core.
set -u
[ $# -ge 2 ] || { echo "usage: $0 TILKA_BIN SUITE_DIR [SECONDS] [editor]" >&2; exit 2; }
TILKA=$(realpath "$1")
SUITE=$(realpath "$2")
SPAN=${3:-10}
WHERE=${4:-main}
source "$(dirname "$0")/xvfb.sh"
start_xvfb idle
mkdir -p "$WORK/home" && cp -a "$SUITE/." "$WORK/home/" || exit 1

(cd "$WORK/home" && exec env HOME="$WORK/xdg" XDG_CACHE_HOME="$WORK/xdg" XDG_RUNTIME_DIR="$WORK/xdg" "$TILKA") \
  >"$WORK/tilka.log" 2>&1 &
TILKA_PID=$!
wid=""
for _ in $(seq 150); do
  wid=$(xdotool search --onlyvisible --name '^Tilka$' 2>/dev/null | head -n 1)
  [ -n "$wid" ] && break
  sleep 0.2
done
[ -n "$wid" ] || { echo "no window appeared" >&2; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$wid" | grep -E '^(X|Y|WIDTH|HEIGHT)=[0-9]+$')"
timeout 10 xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
sleep 1
timeout 10 xdotool key Return
sleep 4  # the fades and the main screen

# A click at a point of the 320 x 200 picture, which is scaled to fit the window with
# black bars.
click_at() {
  awk -v w="$WIDTH" -v h="$HEIGHT" -v px="$1" -v py="$2" 'BEGIN {
    s = w / 320; if (h / 200 < s) s = h / 200
    printf "%d %d\n", (w - 320 * s) / 2 + (px + 0.5) * s, (h - 200 * s) / 2 + (py + 0.5) * s }' |
    { read -r cx cy; timeout 10 xdotool mousemove $((X + cx)) $((Y + cy)) click 1; }
  sleep 0.5
}
if [ "$WHERE" != main ]; then
  click_at 10 5    # Window
  click_at 10 15   # Tile Editor
  sleep 4          # the box, the fades and the editor
fi

ticks() { awk '{ print $14 + $15 }' "/proc/$TILKA_PID/stat"; }
kill -0 "$TILKA_PID" 2>/dev/null || { echo "tilka ended" >&2; exit 1; }
hz=$(getconf CLK_TCK)
t0=$(ticks)
sleep "$SPAN"
t1=$(ticks)
awk -v a="$t0" -v b="$t1" -v hz="$hz" -v s="$SPAN" -v where="$([ "$WHERE" = editor ] && echo "tile editor" || echo "main screen")" \
  'BEGIN { printf "idle on the " where ": %.2f%% of one core (%d ticks of 1/%d s in %d s)\n", (b - a) * 100 / (hz * s), b - a, hz, s }'
if [ "$WHERE" = editor ]; then
  # Esc in the editor goes back to the main screen; on the main screen it would open the
  # closing screen, which the next key ends: so the program still running shows that
  # the editor was open.
  timeout 10 xdotool key Escape
  sleep 3
  timeout 10 xdotool key space
  sleep 2
  kill -0 "$TILKA_PID" 2>/dev/null || { echo "the tile editor was not open" >&2; exit 1; }
fi
