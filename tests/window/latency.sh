#!/usr/bin/env bash
# latency.sh -- times the window program from input to picture, its start-up and its idle (a measurement, not a test).
#
#   latency.sh BUILD_DIR SUITE_DIR [N] [OTHER_TILKA...]
#
# Starts its own Xvfb (its screen kept as a file, read in place by tilka-latency) and, for
# BUILD_DIR/tilka and each OTHER_TILKA in turn (another build, to compare with):
#   - the start-up, N runs (at most 20) of each program taken in turn, against BUILD_DIR/tilka-firstframe
#     (the least SDL2 program that shows a picture in a window of the same size);
#   - in a fresh copy of SUITE_DIR: the welcome box passed, the tile editor opened, the
#     processor time over 10 s of waiting there, then N presses, keys and releases, and
#     N / 5 runs (at least one) of each effect and image operation on a 60 x 60 tile
#     (tilka-latency editor).
# Input is sent through XTest from tilka-latency itself. N is 20 unless given.
set -u
[ $# -ge 2 ] || { echo "usage: $0 BUILD_DIR SUITE_DIR [N] [OTHER_TILKA...]" >&2; exit 2; }
BUILD=$(realpath "$1")
SUITE=$(realpath "$2")
N=${3:-20}
shift $(($# >= 3 ? 3 : 2))
PROGRAMS=("$BUILD/tilka")
for p in "$@"; do PROGRAMS+=("$(realpath "$p")"); done
LATENCY="$BUILD/tilka-latency"
[ -x "$LATENCY" ] && [ -x "$BUILD/tilka-firstframe" ] || { echo "build tilka-latency and tilka-firstframe first" >&2; exit 1; }

source "$(dirname "$0")/xvfb.sh"
start_xvfb latency
export HOME="$WORK/xdg" XDG_CACHE_HOME="$WORK/xdg" XDG_CONFIG_HOME="$WORK/xdg" XDG_RUNTIME_DIR="$WORK/xdg"
FB="$WORK/fb/Xvfb_screen0"

echo "load: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
# tilka's window on this 1024 x 768 screen: the largest whole scale that fits, 3.
mkdir -p "$WORK/home" && cp -a "$SUITE/." "$WORK/home/" || exit 1
STARTS=$((N < 20 ? N : 20))
ROUNDS=$(((N + 4) / 5))
echo "--- start-up, to the first picture ($STARTS runs each, in turn)"
(cd "$WORK/home" && "$LATENCY" "$FB" startup "$STARTS" "${PROGRAMS[@]}" "$BUILD/tilka-firstframe 960 600") || exit 1

for p in "${PROGRAMS[@]}"; do
  echo "--- $p"
  rm -rf "$WORK/home" && mkdir -p "$WORK/home" && cp -a "$SUITE/." "$WORK/home/" || exit 1
  (cd "$WORK/home" && exec "$p") >"$WORK/tilka.log" 2>&1 &
  TILKA_PID=$!
  "$LATENCY" "$FB" open-editor || exit 1
  kill -0 "$TILKA_PID" 2>/dev/null || { echo "tilka ended" >&2; exit 1; }
  # The time on a processor, in nanoseconds, summed over the program's threads.
  cpu_ns() { cat /proc/"$TILKA_PID"/task/*/schedstat | awk '{ s += $1 } END { print s }'; }
  t0=$(cpu_ns)
  sleep 10
  t1=$(cpu_ns)
  awk -v a="$t0" -v b="$t1" 'BEGIN { printf "idle in the tile editor: %.3f%% of one core over 10 s\n", (b - a) / 1e9 * 10 }'
  echo "memory: $(awk '/VmRSS/ { print $2 / 1024 " MB resident" }' "/proc/$TILKA_PID/status")"
  "$LATENCY" "$FB" editor "$N" "$ROUNDS" || exit 1
  kill "$TILKA_PID" 2>/dev/null
  wait "$TILKA_PID" 2>/dev/null
  TILKA_PID=""
done
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
