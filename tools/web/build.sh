#!/usr/bin/env bash
# build.sh -- builds the web page with Debian's Emscripten.
#
#   build.sh HOST_BUILD OUT_DIR
#
# HOST_BUILD is a native build of this tree (the page takes its suite/ and generated/);
# the site, static files only, goes to OUT_DIR/site; the converter's libraries are built
# once into OUT_DIR/deps (tools/web/deps.sh). TILKA_WEB_JOBS limits the jobs.
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "usage: $0 HOST_BUILD OUT_DIR" >&2
  exit 2
fi
src=$(cd "$(dirname "$0")/../.." && pwd)
host=$(realpath "$1")
out=$2
command -v emcmake >/dev/null || {
  echo "emcmake not found: the web page needs Debian's emscripten package" >&2
  exit 1
}
# Debian's Emscripten finds its JavaScript optimizer's modules only here.
export NODE_PATH=/usr/share/nodejs
# The converter's libraries: Debian's sources built once, kept in OUT_DIR/deps.
bash "$src/tools/web/deps.sh" "$out/deps"
deps=$(realpath "$out/deps/prefix")
if [ ! -f "$out/CMakeCache.txt" ] || ! grep -qx "TILKA_WEB_DEPS:PATH=$deps" "$out/CMakeCache.txt"; then
  emcmake cmake -S "$src" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTILKA_HOST_BUILD="$host" \
    -DTILKA_WEB_DEPS="$deps" >/dev/null
fi
cmake --build "$out" -j "${TILKA_WEB_JOBS:-$(nproc)}"
# The icons, the manifest and the service worker that caches the site by its content.
python3 "$src/tools/web/site.py" "$out/site" "$host/suite"
